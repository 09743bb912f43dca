/*
 * Keeps one store object per key for the whole run, in a registry shared by every call. getLocal
 * builds the key and returns the registered object, or makes one whose file path is fixed from the
 * current folder and the encoded key, then loads and registers it. flush writes the data map whole
 * as JSON; clear empties it and deletes the file. Changing the folder empties the registry, so
 * later opens read the new folder while objects already handed out keep their old paths.
 */
#include "kit/store/SharedObject.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "kit/app/Lib.h"
#include "kit/store/AtomicFile.h"
#include "kit/store/JsonValue.h"

namespace kit {

namespace {
struct Registry {
    std::string folder;  // empty: the default folder
    // Keyed by the full store key (local path, slash, name). It holds the objects by shared_ptr,
    // so a store stays open with its unflushed values for the rest of the run.
    std::map<std::string, SharedObjectRef> open;
};
Registry& registry() {
    static Registry r;
    return r;
}

// The application's own folder name: its registered file name in lower case (so that the folder
// of earlier runs, made before any identity was registered, stays the same).
std::string applicationFolder() {
    std::string name = Lib::package().file;
    if (name.empty()) return "clattermoor";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string defaultFolder() {
    if (const char* dir = std::getenv("CLATTER_STORE_DIR"); dir && *dir) return dir;
    std::string app = applicationFolder();
    // Only an absolute XDG_DATA_HOME is used; a relative one falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + app;
    // With no usable variable, this is a folder relative to the working directory.
    return app + "-data";
}

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

SharedObject::SharedObject(std::string name, std::string path)
    : data(rt::StrMap::make()), name_(std::move(name)), path_(std::move(path)) {}

std::string SharedObject::storeFolder() {
    const Registry& r = registry();
    return r.folder.empty() ? defaultFolder() : r.folder;
}

void SharedObject::setStoreFolder(const std::string& folder) {
    registry().folder = folder;
    registry().open.clear();
}

std::string SharedObject::fileNameFor(const std::string& key) {
    std::string enc = rt::percentEncode(key, "_-");
    // Keep within the file systems' name limit: long names keep a prefix and a hash of the rest.
    if (enc.size() > 180) {
        char tail[24];
        std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(fnv1a(key)));
        enc = enc.substr(0, 150) + tail;
    }
    return enc + ".json";
}

SharedObjectRef SharedObject::getLocal(const std::string& name,
                                       const std::optional<std::string>& localPath, bool) {
    if (name.empty()) throw rt::TextError("Invalid shared object name: empty");
    // Name "b" with path "a" and name "a/b" with no path give the same key, and so the same store.
    std::string key = localPath && !localPath->empty() ? *localPath + "/" + name : name;
    Registry& r = registry();
    auto it = r.open.find(key);
    if (it != r.open.end()) return it->second;
    auto so = std::make_shared<SharedObject>(name, storeFolder() + "/" + fileNameFor(key));
    so->load();
    r.open.emplace(key, so);
    return so;
}

void SharedObject::load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // a new store is empty
    std::string text;
    if (!AtomicFile::read(path_, text, MAX_FILE_BYTES)) {
        rt::trace("SharedObject", 0, "Could not read local store \"" + name_ + "\"; it is empty");
        damaged_ = true;
        return;
    }
    try {
        rt::Value v = JsonValue::parse(text);
        auto map = v.as<rt::StrMap>();
        if (!map) throw rt::TextError("not a map of values");
        // The data map is replaced only by a parse that yields a map; otherwise it stays the empty
        // map from the constructor.
        data = map;
    } catch (const rt::TextError& e) {
        rt::trace("SharedObject", 0,
                  "Local store \"" + name_ + "\" is damaged (" + e.text() + "); it is empty");
        damaged_ = true;
    }
}

int32_t SharedObject::flush(int32_t) {
    // Scripts can set the data field to null; that is written as an empty map.
    if (!data) data = rt::StrMap::make();
    std::string text = JsonValue::write(rt::Value(data), 1);
    AtomicFile::write(path_, text);
    // Reached only after the write has returned, so a write that throws leaves damaged as it was.
    damaged_ = false;
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    data->clear();
    std::error_code ec;
    // A missing file or a failed removal is ignored, since the error code is dropped; the store is
    // empty in memory either way.
    std::filesystem::remove(path_, ec);
}

RT_DEFINE_CLASS(SharedObject, "kit.SharedObject", rt::Object) {
    c.field("data", &SharedObject::data);
    c.method("flush", &SharedObject::flush);
    c.method("clear", &SharedObject::clear);
    c.staticMethod("getLocal", &SharedObject::getLocal);
}

}  // namespace kit
