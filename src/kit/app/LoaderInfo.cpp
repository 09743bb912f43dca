/*
 * Exposes LoaderInfo to the runtime with a text constructor and its url field.
 */
#include "kit/app/LoaderInfo.h"

namespace kit {

RT_DEFINE_CLASS(LoaderInfo, "kit.LoaderInfo", rt::Object) {
    c.ctor<std::string>();
    c.field("url", &LoaderInfo::url);
}

}  // namespace kit
