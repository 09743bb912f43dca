/*
 * Implements the asset registry as one process-wide Registry reached through reg(). It holds
 * libraries by name, four caches by id and the default-library factory. Every request resolves its
 * id to a library and an inner id. Getters and loads go through holder, which checks the stop
 * signal, existence and locality; exists and getPath skip those checks. Images, sounds, music and
 * fonts pass through fetch and its cache for that kind; text and bytes are never cached.
 * Registering a library hooks its eventCallback so that "change" clears every cache.
 */
#include "kit/assets/Assets.h"

#include <map>
#include <unordered_map>

#include "kit/app/Lib.h"
#include "kit/assets/AssetType.h"

namespace kit {

namespace {
struct Registry {
    // Ordered by name. An id's prefix before its first colon is looked up here.
    std::map<std::string, AssetLibraryRef> libraries;
    // The caches are keyed by the full id, prefix included, and hold only non-null answers.
    std::unordered_map<std::string, BitmapDataRef> images;
    std::unordered_map<std::string, SoundRef> sounds;
    std::unordered_map<std::string, SoundRef> music;  // streamed: kept apart from effects
    std::unordered_map<std::string, FontRef> fonts;
    std::function<AssetLibraryRef()> makeDefault;
    bool makingDefault = false;  // the factory is running: no second library meanwhile
};
// A function-local static, so the registry is built on first use whatever the static
// initialization order across files.
Registry& reg() {
    static Registry r;
    return r;
}

// The registered library of that name; the "default" one is made by the factory when missing.
AssetLibraryRef library(const std::string& name) {
    Registry& r = reg();
    auto it = r.libraries.find(name);
    if (it != r.libraries.end()) return it->second;
    // Only "default" is ever made. While the factory runs, a nested request for "default" answers
    // null instead of calling the factory again.
    if (name != "default" || !r.makeDefault || r.makingDefault) return nullptr;
    r.makingDefault = true;
    AssetLibraryRef made;
    // The flag is reset on both paths, so a factory that threw can be tried again on the next
    // request.
    try {
        made = r.makeDefault();
    } catch (...) {
        r.makingDefault = false;
        throw;
    }
    r.makingDefault = false;
    // A factory answering null registers nothing, so it is called again on the next request.
    if (made) Assets::registerLibrary(name, made);
    return made;
}

// The library an id belongs to and the id within it.
std::pair<AssetLibraryRef, std::string> resolve(const std::string& id) {
    // Only the first colon splits: "ui:a:b" asks library "ui" for "a:b". When the prefix names no
    // registered library, the whole id, colon included, goes to the default library. Example:
    // "x:y" with no "x" library is looked up there as "x:y".
    size_t colon = id.find(':');
    if (colon != std::string::npos) {
        auto it = reg().libraries.find(id.substr(0, colon));
        if (it != reg().libraries.end()) return {it->second, id.substr(colon + 1)};
    }
    return {library("default"), id};
}

// The library and inner id when it holds `id` as `type` locally; traces and answers no library
// otherwise.
std::pair<AssetLibraryRef, std::string> holder(const std::string& id, const std::string& type) {
    // Every synchronous request passes here: loading many assets stops soon after a stop signal.
    Lib::stopIfSignalled();
    // A StopRequested thrown just above passes out through every getter and load call. No library,
    // an id the library lacks as this kind, and an id held only remotely all end the same way: a
    // trace line and no library.
    auto [lib, inner] = resolve(id);
    if (lib && lib->exists(inner, type) && lib->isLocal(inner, type)) return {lib, inner};
    rt::trace("Assets", 0, "There is no " + type + " asset with an ID of \"" + id + "\"");
    return {nullptr, {}};
}

// A cached asset, or the library's answer (cached when `useCache`).
template <class T>
std::shared_ptr<T> fetch(std::unordered_map<std::string, std::shared_ptr<T>>& cache,
                         const std::string& id, const std::string& type, bool useCache,
                         std::shared_ptr<T> (AssetLibrary::*get)(const std::string&)) {
    // With the cache off, the cache is neither read nor written, so an object cached earlier stays
    // for callers that use the cache.
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    // A cache miss still goes through holder, so the existence check and its trace run on each
    // uncached request.
    auto [lib, inner] = holder(id, type);
    std::shared_ptr<T> v = lib ? ((*lib).*get)(inner) : nullptr;
    // Null answers are not cached, so a missing asset is asked for, and traced, again on every
    // request.
    if (useCache && v) cache[id] = v;
    return v;
}
}  // namespace

// Registering does not clear the caches, so assets cached from a replaced library stay until a
// "change" or an unload.
void Assets::registerLibrary(const std::string& name, const AssetLibraryRef& library) {
    if (!library) return;
    reg().libraries[name] = library;
    // The callback ignores its first argument, the library, so a "change" from any registered
    // library empties all four caches.
    library->eventCallback = rt::fn([](rt::Value, std::string type) {
        if (type == "change") clearCache();
    });
}

void Assets::unloadLibrary(const std::string& name) {
    auto it = reg().libraries.find(name);
    if (it == reg().libraries.end()) return;
    // The callback is detached first, so the library, if held elsewhere, no longer clears these
    // caches. The caches are then emptied, since they may hold its assets.
    it->second->eventCallback = nullptr;
    reg().libraries.erase(it);
    clearCache();
}

// Goes through library(), so asking for "default" may run the factory.
AssetLibraryRef Assets::getLibrary(const std::string& name) {
    return library(name);
}

void Assets::setDefaultLibraryFactory(std::function<AssetLibraryRef()> factory) {
    reg().makeDefault = std::move(factory);
}

// An empty type is passed on to the library, which takes it as any kind.
bool Assets::exists(const std::string& id, const std::string& type) {
    auto [lib, inner] = resolve(id);
    return lib && lib->exists(inner, type);
}

// Only the default library is listed; ids of prefixed libraries are not included.
rt::ListRef Assets::list(const std::string& type) {
    auto lib = getLibrary("default");
    return lib ? lib->list(type) : rt::List::make();
}

rt::Value Assets::getPath(const std::string& id) {
    auto [lib, inner] = resolve(id);
    return lib ? lib->getPath(inner) : rt::Value();
}

// Text and bytes bypass fetch, so each call asks the library again.
rt::Value Assets::getText(const std::string& id) {
    auto [lib, inner] = holder(id, AssetType::TEXT);
    return lib ? lib->getText(inner) : rt::Value();
}

ByteArrayRef Assets::getBytes(const std::string& id) {
    auto [lib, inner] = holder(id, AssetType::BINARY);
    return lib ? lib->getBytes(inner) : nullptr;
}

BitmapDataRef Assets::getBitmapData(const std::string& id, bool useCache) {
    return fetch(reg().images, id, AssetType::IMAGE, useCache, &AssetLibrary::getBitmapData);
}

SoundRef Assets::getSound(const std::string& id, bool useCache) {
    return fetch(reg().sounds, id, AssetType::SOUND, useCache, &AssetLibrary::getSound);
}

SoundRef Assets::getMusic(const std::string& id, bool useCache) {
    return fetch(reg().music, id, AssetType::MUSIC, useCache, &AssetLibrary::getMusic);
}

FontRef Assets::getFont(const std::string& id, bool useCache) {
    return fetch(reg().fonts, id, AssetType::FONT, useCache, &AssetLibrary::getFont);
}

namespace {
// When holder finds no library, the handler is called at once with null, as the base library's
// loaders do. A null handler is simply not called.
template <class Load>
void loadVia(const std::string& id, const std::string& type, const rt::FunctionRef& handler,
             Load load) {
    auto [lib, inner] = holder(id, type);
    if (lib)
        load(*lib, inner);
    else if (handler)
        handler->call({rt::Value()});
}
}  // namespace

// The lambda captures handler by reference and runs inside loadVia, before this call returns.
void Assets::loadBitmapData(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::IMAGE, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadBitmapData(i, handler); });
}
void Assets::loadBytes(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::BINARY, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadBytes(i, handler); });
}
void Assets::loadText(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::TEXT, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadText(i, handler); });
}
void Assets::loadSound(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::SOUND, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadSound(i, handler); });
}
void Assets::loadMusic(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::MUSIC, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadMusic(i, handler); });
}
void Assets::loadFont(const std::string& id, const rt::FunctionRef& handler) {
    loadVia(id, AssetType::FONT, handler,
            [&](AssetLibrary& l, const std::string& i) { l.loadFont(i, handler); });
}

// Libraries stay registered; only the cached objects are dropped. Objects already handed out live
// on through their shared pointers.
void Assets::clearCache() {
    reg().images.clear();
    reg().sounds.clear();
    reg().music.clear();
    reg().fonts.clear();
}

}  // namespace kit
