/*
 * Gives the base asset library its one shared getter, text built from bytes. It also registers the
 * class with the runtime, together with its eventCallback field and every getter and loader by
 * name.
 */
#include "kit/assets/AssetLibrary.h"

namespace kit {

// Builds on whatever getBytes a subclass provides, so a subclass that overrides only getBytes also
// answers text. When there are no bytes the answer is null, not an empty string.
rt::Value AssetLibrary::getText(const std::string& id) {
    ByteArrayRef bytes = getBytes(id);
    if (!bytes) return {};
    return bytes->toString();
}

RT_DEFINE_CLASS(AssetLibrary, "kit.AssetLibrary", rt::Object) {
    c.ctor<>();
    c.field("eventCallback", &AssetLibrary::eventCallback);
    c.method("exists", &AssetLibrary::exists);
    c.method("getBitmapData", &AssetLibrary::getBitmapData);
    c.method("getBytes", &AssetLibrary::getBytes);
    c.method("getFont", &AssetLibrary::getFont);
    c.method("getMusic", &AssetLibrary::getMusic);
    c.method("getPath", &AssetLibrary::getPath);
    c.method("getSound", &AssetLibrary::getSound);
    c.method("getText", &AssetLibrary::getText);
    c.method("isLocal", &AssetLibrary::isLocal);
    c.method("list", &AssetLibrary::list);
    c.method("loadBitmapData", &AssetLibrary::loadBitmapData);
    c.method("loadBytes", &AssetLibrary::loadBytes);
    c.method("loadFont", &AssetLibrary::loadFont);
    c.method("loadMusic", &AssetLibrary::loadMusic);
    c.method("loadSound", &AssetLibrary::loadSound);
    c.method("loadText", &AssetLibrary::loadText);
}

}  // namespace kit
