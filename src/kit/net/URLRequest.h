#pragma once
// An address to load, with the method ("GET" or "POST") and the data to send: URLVariables (sent
// form-encoded: in the query for GET, as the body for POST) or a text sent as it is.

#include <string>

#include "rt/Runtime.h"

namespace kit {

class URLRequest : public rt::Object {
    RT_CLASS(URLRequest)
public:
    explicit URLRequest(std::string url = {}) : url(std::move(url)) {}

    std::string url;
    std::string method = "GET";
    rt::Value data;
    std::string contentType = "application/x-www-form-urlencoded";

    std::string toString() const override { return url; }
};

using URLRequestRef = std::shared_ptr<URLRequest>;

}  // namespace kit
