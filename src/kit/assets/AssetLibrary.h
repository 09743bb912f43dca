#pragma once
// A source of assets for the registry. Subclasses answer which ids they hold (`exists`, `list`)
// and load them synchronously (`get…`) or asynchronously (`load…`, the handler receiving the
// result). The base holds nothing: every getter answers null and every asynchronous load calls its
// handler with null at once.
//
// `eventCallback` is set by the registry when the library is registered; a library calls it with
// (itself, "change") after its content changed, so that the registry drops what it cached.

#include <string>

#include "kit/assets/ByteArray.h"
#include "kit/assets/Font.h"
#include "kit/display/BitmapData.h"
#include "kit/sound/Sound.h"

namespace kit {

class AssetLibrary : public rt::Object {
    RT_CLASS(AssetLibrary)
public:
    AssetLibrary() = default;

    rt::FunctionRef eventCallback;

    // `type` is an AssetType name, or empty for any kind.
    virtual bool exists(const std::string& id, const std::string& type) { return false; }
    virtual BitmapDataRef getBitmapData(const std::string& id) { return nullptr; }
    virtual ByteArrayRef getBytes(const std::string& id) { return nullptr; }
    virtual FontRef getFont(const std::string& id) { return nullptr; }
    virtual SoundRef getMusic(const std::string& id) { return nullptr; }
    virtual rt::Value getPath(const std::string& id) { return {}; }
    virtual SoundRef getSound(const std::string& id) { return nullptr; }
    // The bytes of `getBytes` as text; null when there are none.
    virtual rt::Value getText(const std::string& id);
    virtual bool isLocal(const std::string& id, const std::string& type) { return true; }
    virtual rt::ListRef list(const std::string& type) { return rt::List::make(); }
    virtual void loadBitmapData(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }
    virtual void loadBytes(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }
    virtual void loadFont(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }
    virtual void loadMusic(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }
    virtual void loadSound(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }
    virtual void loadText(const std::string& id, const rt::FunctionRef& handler) {
        answerNull(handler);
    }

protected:
    static void answerNull(const rt::FunctionRef& handler) {
        if (handler) handler->call({rt::Value()});
    }
};

using AssetLibraryRef = std::shared_ptr<AssetLibrary>;

}  // namespace kit
