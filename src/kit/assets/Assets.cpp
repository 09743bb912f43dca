#include "kit/assets/Assets.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "kit/app/Lib.h"
#include "kit/assets/AssetType.h"
#include "rt/TraceBuffer.h"

namespace kit {

namespace {
struct Registry {
    std::map<std::string, AssetLibraryRef> libraries;
    std::unordered_map<std::string, BitmapDataRef> images;
    std::unordered_map<std::string, SoundRef> sounds;
    std::unordered_map<std::string, SoundRef> music;  // streamed: kept apart from effects
    std::unordered_map<std::string, FontRef> fonts;
    std::function<AssetLibraryRef()> makeDefault;
    bool makingDefault = false;  // the factory is running: no second library meanwhile
};
Registry& reg() {
    static Registry r;
    return r;
}

// The registered library of that name; the "default" one is made by the factory when missing.
AssetLibraryRef library(const std::string& name) {
    Registry& r = reg();
    auto it = r.libraries.find(name);
    if (it != r.libraries.end()) return it->second;
    if (name != "default" || !r.makeDefault || r.makingDefault) return nullptr;
    r.makingDefault = true;
    AssetLibraryRef made;
    try {
        made = r.makeDefault();
    } catch (...) {
        r.makingDefault = false;
        throw;
    }
    r.makingDefault = false;
    if (made) Assets::registerLibrary(name, made);
    return made;
}

// The library an id belongs to and the id within it.
std::pair<AssetLibraryRef, std::string> resolve(const std::string& id) {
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
    auto [lib, inner] = resolve(id);
    if (lib && lib->exists(inner, type) && lib->isLocal(inner, type)) return {lib, inner};
    rt::trace("Assets", 0, "There is no " + type + " asset with an ID of \"" + id + "\"");
    return {nullptr, {}};
}

// Loads ahead of their requests (Assets::prefetch). Workers take the entries in list order; the
// requesting thread takes a result out of `pending` when the request for it comes, or does the
// load itself when no worker has started it yet.
struct Prefetch {
    using Getter = std::shared_ptr<void> (*)(AssetLibrary&, const std::string&);
    struct Entry {
        AssetLibraryRef lib;
        std::string inner;
        Getter get = nullptr;
        bool started = false;  // a thread took it (under `lock`)
        // Set by the worker, under `lock`, before `done`.
        std::shared_ptr<void> value;
        std::exception_ptr error;
        std::vector<rt::TraceCapture::Line> lines;
        bool done = false;
    };
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::shared_ptr<Entry>> queue;
    size_t next = 0;  // the first entry no worker took
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Entry>> pending;  // (kind, id)
    std::vector<std::thread> workers;

    ~Prefetch() { stop(); }

    void work() {
        for (;;) {
            std::shared_ptr<Entry> e;
            {
                std::lock_guard<std::mutex> hold(lock);
                while (next < queue.size() && queue[next]->started) ++next;
                if (next == queue.size()) return;
                e = queue[next++];
                e->started = true;
            }
            std::shared_ptr<void> value;
            std::exception_ptr error;
            rt::TraceBuffer lines;
            try {
                value = e->get(*e->lib, e->inner);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> hold(lock);
            e->value = std::move(value);
            e->error = error;
            e->lines = lines.take();
            e->done = true;
            finished.notify_all();
        }
    }

    // Waits for the workers and forgets every entry.
    void stop() {
        {
            std::lock_guard<std::mutex> hold(lock);
            next = queue.size();  // workers end after the load they are doing
        }
        for (auto& w : workers) w.join();
        workers.clear();
        queue.clear();
        next = 0;
        pending.clear();
    }

    // The prefetched result of a request, waited for when a worker is loading it; none when the
    // request was not prefetched or no worker has started it (the caller loads it then).
    std::shared_ptr<Entry> take(const std::string& type, const std::string& id,
                                const AssetLibraryRef& lib, const std::string& inner) {
        if (pending.empty()) return nullptr;
        auto it = pending.find({type, id});
        if (it == pending.end() || it->second->lib != lib || it->second->inner != inner)
            return nullptr;
        std::shared_ptr<Entry> e = it->second;
        pending.erase(it);
        std::unique_lock<std::mutex> hold(lock);
        if (!e->started) {
            e->started = true;
            return nullptr;
        }
        finished.wait(hold, [&] { return e->done; });
        return e;
    }
};
Prefetch& prefetching() {
    static Prefetch p;
    return p;
}

// A cached asset, or the library's answer (cached when `useCache`).
template <class T>
std::shared_ptr<T> fetch(std::unordered_map<std::string, std::shared_ptr<T>>& cache,
                         const std::string& id, const std::string& type, bool useCache,
                         std::shared_ptr<T> (AssetLibrary::*get)(const std::string&)) {
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    auto [lib, inner] = holder(id, type);
    std::shared_ptr<T> v;
    if (auto ahead = lib ? prefetching().take(type, id, lib, inner) : nullptr) {
        rt::traceLines(ahead->lines);
        if (ahead->error) std::rethrow_exception(ahead->error);
        v = std::static_pointer_cast<T>(ahead->value);
    } else if (lib) {
        v = ((*lib).*get)(inner);
    }
    if (useCache && v) cache[id] = v;
    return v;
}
}  // namespace

void Assets::registerLibrary(const std::string& name, const AssetLibraryRef& library) {
    if (!library) return;
    reg().libraries[name] = library;
    library->eventCallback = rt::fn([](rt::Value, std::string type) {
        if (type == "change") clearCache();
    });
}

void Assets::unloadLibrary(const std::string& name) {
    auto it = reg().libraries.find(name);
    if (it == reg().libraries.end()) return;
    it->second->eventCallback = nullptr;
    reg().libraries.erase(it);
    clearCache();
}

AssetLibraryRef Assets::getLibrary(const std::string& name) {
    return library(name);
}

void Assets::setDefaultLibraryFactory(std::function<AssetLibraryRef()> factory) {
    reg().makeDefault = std::move(factory);
}

bool Assets::exists(const std::string& id, const std::string& type) {
    auto [lib, inner] = resolve(id);
    return lib && lib->exists(inner, type);
}

rt::ListRef Assets::list(const std::string& type) {
    auto lib = getLibrary("default");
    return lib ? lib->list(type) : rt::List::make();
}

rt::Value Assets::getPath(const std::string& id) {
    auto [lib, inner] = resolve(id);
    return lib ? lib->getPath(inner) : rt::Value();
}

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

void Assets::prefetch(const std::vector<std::pair<std::string, std::string>>& assets) {
    Prefetch& p = prefetching();
    p.stop();
    for (const auto& [type, id] : assets) {
        Prefetch::Getter get = nullptr;
        if (type == AssetType::IMAGE)
            get = [](AssetLibrary& l, const std::string& i) -> std::shared_ptr<void> {
                return l.getBitmapData(i);
            };
        else if (type == AssetType::SOUND)
            get = [](AssetLibrary& l, const std::string& i) -> std::shared_ptr<void> {
                return l.getSound(i);
            };
        auto [lib, inner] = resolve(id);
        if (!get || !lib || !lib->exists(inner, type) || !lib->isLocal(inner, type)) continue;
        auto e = std::make_shared<Prefetch::Entry>();
        e->lib = lib;
        e->inner = inner;
        e->get = get;
        if (!p.pending.emplace(std::make_pair(type, id), e).second) continue;
        p.queue.push_back(e);
    }
    const size_t n =
        std::min<size_t>(p.queue.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 0; i < n; ++i) p.workers.emplace_back([&p] { p.work(); });
}

void Assets::dropPrefetched() {
    prefetching().stop();
}

void Assets::clearCache() {
    reg().images.clear();
    reg().sounds.clear();
    reg().music.clear();
    reg().fonts.clear();
}

}  // namespace kit
