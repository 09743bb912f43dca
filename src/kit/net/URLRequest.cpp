/*
 * Registers URLRequest with the runtime: a constructor taking the address, and its four fields by
 * name.
 */
#include "kit/net/URLRequest.h"

namespace kit {

RT_DEFINE_CLASS(URLRequest, "kit.URLRequest", rt::Object) {
    c.ctor<std::string>();
    c.field("url", &URLRequest::url);
    c.field("method", &URLRequest::method);
    c.field("data", &URLRequest::data);
    c.field("contentType", &URLRequest::contentType);
}

}  // namespace kit
