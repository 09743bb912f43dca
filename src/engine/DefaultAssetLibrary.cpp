#include "engine/DefaultAssetLibrary.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>

namespace {

const char* const MANIFEST = "manifest";

// A queue with its own lock: appending wakes one waiting taker.
class SyncQueue {
public:
    void push(rt::Value v) {
        {
            std::lock_guard<std::mutex> lock(m_);
            q_.push_back(std::move(v));
        }
        cv_.notify_one();
    }
    rt::Value take() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return !q_.empty(); });
        rt::Value v = std::move(q_.front());
        q_.pop_front();
        return v;
    }
    std::optional<rt::Value> tryTake() {
        std::lock_guard<std::mutex> lock(m_);
        if (q_.empty()) return std::nullopt;
        rt::Value v = std::move(q_.front());
        q_.pop_front();
        return v;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<rt::Value> q_;
};

SyncQueue& incoming() {
    static SyncQueue q;
    return q;
}
SyncQueue& results() {
    static SyncQueue q;
    return q;
}

// The worker while it exists, and workers told to end; every thread is joined at the latest when
// the process ends.
struct Workers {
    std::unique_ptr<std::thread> current;
    std::vector<std::thread> retired;
    ~Workers() {
        if (current) {
            incoming().push("EXIT");
            retired.push_back(std::move(*current));
        }
        for (auto& t : retired)
            if (t.joinable()) t.join();
    }
    void reapRetired() {
        // Retired workers have "EXIT" queued before any new request, so they end promptly.
        for (auto& t : retired)
            if (t.joinable()) t.join();
        retired.clear();
    }
};
Workers& workers() {
    static Workers w;
    return w;
}

std::shared_ptr<DefaultAssetLibrary>& current() {
    static std::shared_ptr<DefaultAssetLibrary> lib;
    return lib;
}

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::optional<double> modificationMs(const std::string& file) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(t.time_since_epoch()).count());
}

bool argumentsAskLiveReload() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        if (all.compare(start, end - start, "-livereload") == 0) return true;
        start = end + 1;
    }
    return false;
}

// A manifest path must stay inside the working directory.
bool safePath(const std::string& p) {
    std::filesystem::path fp(p);
    if (p.empty() || fp.is_absolute() || fp.has_root_name()) return false;
    for (const auto& part : fp)
        if (part == "..") return false;
    return true;
}

bool isSoundKind(const std::string& k) { return k == "SOUND" || k == "MUSIC"; }

}  // namespace

int32_t DefaultAssetLibrary::loading = 0;
int32_t DefaultAssetLibrary::loaded = 0;

bool DefaultAssetLibrary::isKind(const std::string& n) {
    return n == "BINARY" || n == "FONT" || n == "IMAGE" || n == "MOVIE_CLIP" || n == "MUSIC" || n == "SOUND" ||
           n == "TEMPLATE" || n == "TEXT";
}

DefaultAssetLibrary::DefaultAssetLibrary(bool liveReload) : liveReload(liveReload) {
    loadManifest();
    if (liveReload) {
        lastModified = modificationMs(std::filesystem::absolute(MANIFEST).string()).value_or(0);
        lastCheck_ = nowMs();
    }
}

DefaultAssetLibrary::~DefaultAssetLibrary() = default;

std::shared_ptr<DefaultAssetLibrary> DefaultAssetLibrary::get() {
    if (!current()) current() = std::make_shared<DefaultAssetLibrary>(argumentsAskLiveReload());
    return current();
}

void DefaultAssetLibrary::set(std::shared_ptr<DefaultAssetLibrary> library) { current() = std::move(library); }

void DefaultAssetLibrary::loadManifest() {
    std::ifstream in(MANIFEST, std::ios::binary);
    if (!in) {
        rt::trace("DefaultAssetLibrary", 872, "Warning: Could not load asset manifest (bytes was null)");
        return;
    }
    readManifest(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void DefaultAssetLibrary::readManifest(const std::string& text) {
    try {
        if (text.empty()) return;
        nlohmann::json list = nlohmann::json::parse(text);
        if (!list.is_array()) throw std::runtime_error("the manifest is not a list");
        for (const auto& e : list) {
            std::string id = e.at("id").get<std::string>();
            std::string p = e.at("path").get<std::string>();
            std::string kind = e.at("type").get<std::string>();
            if (!isKind(kind)) throw std::runtime_error("unknown asset type \"" + kind + "\" of " + id);
            if (!safePath(p)) throw std::runtime_error("path \"" + p + "\" of " + id + " leaves the game folder");
            path[id] = p;
            type[id] = kind;
        }
    } catch (const std::exception& e) {
        rt::trace("DefaultAssetLibrary", 878, std::string("Warning: Could not load asset manifest (") + e.what() + ")");
    }
}

bool DefaultAssetLibrary::exists(const std::string& id, const std::string& kind) const {
    auto it = type.find(id);
    if (it == type.end()) return false;
    const std::string& stored = it->second;
    return stored == kind || (isSoundKind(stored) && isSoundKind(kind)) || kind == "BINARY" || kind.empty() ||
           (stored == "BINARY" && kind == "TEXT");
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) const {
    auto it = path.find(id);
    if (it == path.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<kit::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) const {
    auto p = getPath(id);
    if (!p) return nullptr;
    try {
        return kit::BitmapData::load(*p);
    } catch (const rt::TextError& e) {
        rt::trace("DefaultAssetLibrary", 0, "Could not load image " + *p + ": " + e.text());
        return nullptr;
    }
}

std::optional<std::vector<uint8_t>> DefaultAssetLibrary::getBytes(const std::string& id) const {
    auto p = getPath(id);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) const {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> DefaultAssetLibrary::list(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& [id, k] : type)
        if (exists(id, kind)) out.push_back(id);
    return out;
}

void DefaultAssetLibrary::__load(rt::FunctionRef operation, const std::string& id, rt::FunctionRef handler) {
    incoming().push("WORK");
    incoming().push(std::move(operation));
    incoming().push(id);
    incoming().push(std::move(handler));
    ++loading;
}

namespace {
rt::FunctionRef handlerOf(DefaultAssetLibrary::Handler h) {
    if (!h) return nullptr;
    return std::make_shared<rt::Function>(1, [h = std::move(h)](std::span<const rt::Value> args) {
        h(rt::argAt(args, 0));
        return rt::Value();
    });
}
}  // namespace

void DefaultAssetLibrary::loadBitmapData(const std::string& id, Handler handler) {
    auto self = std::static_pointer_cast<DefaultAssetLibrary>(shared_from_this());
    __load(std::make_shared<rt::Function>(1, [self](std::span<const rt::Value> a) {
               return rt::Value(self->getBitmapData(rt::toText(rt::argAt(a, 0))));
           }),
           id, handlerOf(std::move(handler)));
}

void DefaultAssetLibrary::loadBytes(const std::string& id, Handler handler) {
    // The bytes travel as a text value holding them unchanged; none when there are none.
    auto self = std::static_pointer_cast<DefaultAssetLibrary>(shared_from_this());
    __load(std::make_shared<rt::Function>(1, [self](std::span<const rt::Value> a) {
               auto bytes = self->getBytes(rt::toText(rt::argAt(a, 0)));
               return bytes ? rt::Value(std::string(bytes->begin(), bytes->end())) : rt::Value();
           }),
           id, handlerOf(std::move(handler)));
}

void DefaultAssetLibrary::loadText(const std::string& id, Handler handler) { loadBytes(id, std::move(handler)); }

void DefaultAssetLibrary::__doWork() {
    SyncQueue& in = incoming();
    while (true) {
        rt::Value v = in.take();
        if (!v.isText()) continue;
        if (v.asText() == "WORK") {
            rt::Value op = in.take();
            rt::Value id = in.take();
            rt::Value handler = in.take();
            rt::Value result;
            if (auto f = op.as<rt::Function>()) result = f->call({id});
            results().push("RESULT");
            results().push(std::move(result));
            results().push(std::move(handler));
        } else if (v.asText() == "EXIT") {
            return;
        }
    }
}

void DefaultAssetLibrary::__poll() {
    Workers& w = workers();
    if (loading > loaded) {
        if (!w.current) {
            w.reapRetired();
            w.current = std::make_unique<std::thread>(&DefaultAssetLibrary::__doWork);
        }
        while (true) {
            std::optional<rt::Value> v = results().tryTake();
            if (!v || !v->isText() || v->asText() != "RESULT") break;
            ++loaded;
            rt::Value result = results().take();
            rt::Value handler = results().take();
            if (auto h = handler.as<rt::Function>()) h->call({result});
        }
    } else if (w.current) {
        incoming().push("EXIT");
        w.retired.push_back(std::move(*w.current));
        w.current.reset();
    }
    if (auto lib = current(); lib && lib->liveReload && nowMs() - lib->lastCheck_ >= 2000) {
        lib->lastCheck_ = nowMs();
        lib->checkManifest();
    }
}

void DefaultAssetLibrary::checkManifest() {
    if (!liveReload) return;
    auto t = modificationMs(std::filesystem::absolute(MANIFEST).string());
    if (!t || *t <= lastModified) return;
    lastModified = *t;
    loadManifest();
    if (onChange) onChange(*this, "change");
}

RT_DEFINE_CLASS(DefaultAssetLibrary, "DefaultAssetLibrary", rt::Object) {
    c.field("lastModified", &DefaultAssetLibrary::lastModified);
}
