/*
 * String constants for the two request methods, GET and POST.
 */
#pragma once

#include <string>

namespace kit {

class URLRequestMethod {
public:
    static inline const std::string GET = "GET";
    static inline const std::string POST = "POST";
};

}  // namespace kit
