#pragma once
// Where the application was loaded from. Only its presence matters.

#include <string>

#include "rt/Runtime.h"

namespace kit {

class LoaderInfo : public rt::Object {
    RT_CLASS(LoaderInfo)
public:
    explicit LoaderInfo(std::string url = "") : url(std::move(url)) {}
    static std::shared_ptr<LoaderInfo> create(const rt::Value& url) {
        return std::make_shared<LoaderInfo>(url.isText() ? url.asText() : "");
    }
    std::string url;
};

}  // namespace kit
