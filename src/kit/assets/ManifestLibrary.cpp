/*
 * Answers asset requests from two string maps that loadManifest fills: id to path and id to kind.
 * Every get method turns the id into a path through pathOf and returns null for an unknown id.
 * Each load method calls the matching get method and hands its result to the handler straight
 * away. exists decides which kinds an id may be asked for, and list reuses it so that listings
 * agree with lookups.
 */
#include "kit/assets/ManifestLibrary.h"

#include "kit/assets/AssetManifest.h"
#include "kit/assets/AssetType.h"

namespace kit {

namespace {
// A null handler only drops the result; the asset has already been loaded by the time this runs.
void give(const rt::FunctionRef& handler, rt::Value v) {
    if (handler) handler->call({std::move(v)});
}
bool isSoundKind(const std::string& k) {
    return k == AssetType::SOUND || k == AssetType::MUSIC;
}
}  // namespace

void ManifestLibrary::loadManifest(const std::string& file) {
    std::vector<uint8_t> bytes;
    // An unreadable file and an empty one get the same warning, and both leave the maps untouched.
    if (!ByteArray::readFileBytes(file, bytes) || bytes.empty()) {
        rt::trace("DefaultAssetLibrary", 872,
                  "Warning: Could not load asset manifest (bytes was null)");
        return;
    }
    try {
        // parse either returns every entry or throws, so a damaged manifest adds none of its
        // entries.
        auto entries = AssetManifest::parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        for (auto& e : entries) {
            path->set(e.id, e.path);
            type->set(e.id, e.type);
        }
    } catch (const rt::TextError& e) {
        rt::trace("DefaultAssetLibrary", 878,
                  "Warning: Could not load asset manifest (" + e.text() + ")");
    }
}

std::string ManifestLibrary::pathOf(const std::string& id) const {
    rt::Value p = path->get(id);
    return p.isText() ? p.asText() : std::string();
}

bool ManifestLibrary::exists(const std::string& id, const std::string& kind) {
    rt::Value stored = type->get(id);
    if (!stored.isText()) return false;
    const std::string& s = stored.asText();
    // Stored "MUSIC" answers a "SOUND" request, stored "BINARY" answers "TEXT", and any stored
    // kind answers "BINARY" or an empty request.
    return s == kind || (isSoundKind(s) && isSoundKind(kind)) || kind == AssetType::BINARY ||
           kind.empty() || (s == AssetType::BINARY && kind == AssetType::TEXT);
}

BitmapDataRef ManifestLibrary::getBitmapData(const std::string& id) {
    std::string p = pathOf(id);
    if (p.empty()) return nullptr;
    try {
        return BitmapData::load(p);
    } catch (const rt::TextError& e) {
        rt::trace("Assets", 0, e.text());  // a missing or damaged image answers null
        return nullptr;
    }
}

ByteArrayRef ManifestLibrary::getBytes(const std::string& id) {
    std::string p = pathOf(id);
    return p.empty() ? nullptr : ByteArray::readFile(p);
}

FontRef ManifestLibrary::getFont(const std::string& id) {
    std::string p = pathOf(id);
    return p.empty() ? nullptr : std::make_shared<Font>(p);
}

SoundRef ManifestLibrary::getMusic(const std::string& id) {
    std::string p = pathOf(id);
    // Loaded as music whatever kind the manifest gives the id.
    return p.empty() ? nullptr : Sound::fromFile(p, true);
}

rt::Value ManifestLibrary::getPath(const std::string& id) {
    return path->get(id);
}

SoundRef ManifestLibrary::getSound(const std::string& id) {
    std::string p = pathOf(id);
    if (p.empty()) return nullptr;
    rt::Value kind = type->get(id);
    // Only an id stored as "MUSIC" opens as music; "SOUND" and every other kind do not.
    return Sound::fromFile(p, kind.isText() && kind.asText() == AssetType::MUSIC);
}

rt::ListRef ManifestLibrary::list(const std::string& kind) {
    auto out = rt::List::make();
    // Walks type rather than path, so the list follows type's entry order, and an empty kind lists
    // every id whose kind is text.
    for (const auto& [id, t] : type->entries())
        if (exists(id, kind)) out->push(id);
    return out;
}

void ManifestLibrary::loadBitmapData(const std::string& id, const rt::FunctionRef& h) {
    give(h, getBitmapData(id));
}
void ManifestLibrary::loadBytes(const std::string& id, const rt::FunctionRef& h) {
    give(h, getBytes(id));
}
void ManifestLibrary::loadFont(const std::string& id, const rt::FunctionRef& h) {
    give(h, getFont(id));
}
void ManifestLibrary::loadMusic(const std::string& id, const rt::FunctionRef& h) {
    give(h, getMusic(id));
}
void ManifestLibrary::loadSound(const std::string& id, const rt::FunctionRef& h) {
    give(h, getSound(id));
}
void ManifestLibrary::loadText(const std::string& id, const rt::FunctionRef& h) {
    give(h, getText(id));
}

RT_DEFINE_CLASS(ManifestLibrary, "kit.ManifestLibrary", AssetLibrary) {
    c.ctor<>();
    c.field("path", &ManifestLibrary::path);
    c.field("type", &ManifestLibrary::type);
    c.method("loadManifest", &ManifestLibrary::loadManifest);
}

}  // namespace kit
