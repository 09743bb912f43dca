#pragma once
// An asset library filled from the asset manifest file: each id maps to a path (relative to the
// working folder) and a kind. It answers the registry's synchronous requests by loading the file
// at once; asynchronous requests are answered at once too (a subclass may queue them instead).
//
// `exists(id, kind)` holds when the id is known and: the kinds are equal; or both are sound kinds
// ("SOUND", "MUSIC"); or the asked kind is "BINARY" or empty; or the stored kind is "BINARY" and
// "TEXT" is asked.

#include <string>

#include "kit/assets/AssetLibrary.h"

namespace kit {

class ManifestLibrary : public AssetLibrary {
    RT_CLASS(ManifestLibrary)
public:
    ManifestLibrary() = default;

    // id -> path and id -> kind, in the order ids were first read.
    rt::StrMapRef path = rt::StrMap::make();
    rt::StrMapRef type = rt::StrMap::make();

    // (Re)fills `path` and `type` from the manifest file. A later entry with the same id replaces
    // the earlier one; ids missing from the file keep their old entries. A missing or empty file
    // is traced as "Warning: Could not load asset manifest (bytes was null)"; a damaged one as
    // "Warning: Could not load asset manifest (<why>)", keeping what was read before.
    void loadManifest(const std::string& file = "manifest");

    bool exists(const std::string& id, const std::string& kind) override;
    BitmapDataRef getBitmapData(const std::string& id) override;
    ByteArrayRef getBytes(const std::string& id) override;
    FontRef getFont(const std::string& id) override;
    SoundRef getMusic(const std::string& id) override;
    rt::Value getPath(const std::string& id) override;
    SoundRef getSound(const std::string& id) override;
    bool isLocal(const std::string& id, const std::string& kind) override { return true; }
    rt::ListRef list(const std::string& kind) override;
    void loadBitmapData(const std::string& id, const rt::FunctionRef& handler) override;
    void loadBytes(const std::string& id, const rt::FunctionRef& handler) override;
    void loadFont(const std::string& id, const rt::FunctionRef& handler) override;
    void loadMusic(const std::string& id, const rt::FunctionRef& handler) override;
    void loadSound(const std::string& id, const rt::FunctionRef& handler) override;
    void loadText(const std::string& id, const rt::FunctionRef& handler) override;

protected:
    // The path of an id, or empty when unknown.
    std::string pathOf(const std::string& id) const;
};

using ManifestLibraryRef = std::shared_ptr<ManifestLibrary>;

}  // namespace kit
