#include "engine/DefaultAssetLibrary.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/thread/MainThread.h"

namespace {

const char* const MANIFEST = "manifest";
const int32_t RELOAD_DELAY_MS = 2000;

// Modification time of a file in ms, or none when it cannot be read.
std::optional<double> modificationMs(const std::string& file) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(t.time_since_epoch()).count());
}

// The operation a request carries: one getter of the catalogue, called on the worker with the id.
// A getter that fails there answers none (with a trace line) rather than ending the worker, which
// would leave every later request unanswered.
template <class Get>
rt::FunctionRef operation(DefaultAssetLibrary* self, Get get) {
    auto keep = self->weak_from_this().lock();  // none for a catalogue not held by a shared pointer
    return std::make_shared<rt::Function>(1, [self, keep, get](std::span<const rt::Value> args) {
        std::string id = rt::toText(rt::argAt(args, 0));
        try {
            return rt::Value(get(*self, id));
        } catch (const rt::TextError& e) {
            rt::trace("DefaultAssetLibrary", 0, "Could not load asset \"" + id + "\": " + e.text());
        } catch (const std::exception& e) {
            rt::trace("DefaultAssetLibrary", 0, "Could not load asset \"" + id + "\": " + e.what());
        }
        return rt::Value();
    });
}

}  // namespace

int32_t DefaultAssetLibrary::loading = 0;
int32_t DefaultAssetLibrary::loaded = 0;
kit::SyncQueueRef DefaultAssetLibrary::workerIncomingQueue = std::make_shared<kit::SyncQueue>();
kit::SyncQueueRef DefaultAssetLibrary::workerResult = std::make_shared<kit::SyncQueue>();
kit::ThreadRef DefaultAssetLibrary::workerThread;

namespace {
// At process end a worker still waiting for work is told to end before it is joined, so that the
// join cannot wait for ever. Defined after the queues, so it runs before they go.
struct WorkerAtExit {
    ~WorkerAtExit() {
        if (!DefaultAssetLibrary::workerThread) return;
        DefaultAssetLibrary::workerIncomingQueue->add("EXIT");
        DefaultAssetLibrary::workerThread = nullptr;
    }
} workerAtExit;
}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() : DefaultAssetLibrary(liveReloadAsked()) {}

DefaultAssetLibrary::DefaultAssetLibrary(bool liveReload) {
    loadManifest(MANIFEST);
    if (liveReload) watch();
}

DefaultAssetLibrary::~DefaultAssetLibrary() {
    if (timer) timer->stop();
}

bool DefaultAssetLibrary::liveReloadAsked() {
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

void DefaultAssetLibrary::watch() {
    lastModified = modificationMs(std::filesystem::absolute(MANIFEST).string()).value_or(0);
    timer = kit::Timer::every(RELOAD_DELAY_MS, rt::fn([this]() { checkManifest(); }),
                              kit::Lib::getTimer());
}

void DefaultAssetLibrary::checkManifest() {
    // The worker reads the maps while requests are outstanding; the reload waits for a later tick
    // rather than rewrite them under its feet.
    if (loading > loaded) return;
    auto t = modificationMs(std::filesystem::absolute(MANIFEST).string());
    if (!t || *t <= lastModified) return;
    lastModified = *t;
    loadManifest(MANIFEST);
    if (eventCallback)
        eventCallback->call({rt::Value(weak_from_this().lock()), rt::Value("change")});
}

void DefaultAssetLibrary::__load(const rt::FunctionRef& op, const std::string& id,
                                 const rt::FunctionRef& handler) {
    workerIncomingQueue->add("WORK");
    workerIncomingQueue->add(op);
    workerIncomingQueue->add(id);
    workerIncomingQueue->add(handler);
    ++loading;
}

void DefaultAssetLibrary::loadBitmapData(const std::string& id, const rt::FunctionRef& handler) {
    __load(operation(this, [](DefaultAssetLibrary& l,
                              const std::string& i) { return l.getBitmapData(i); }),
           id, handler);
}

void DefaultAssetLibrary::loadBytes(const std::string& id, const rt::FunctionRef& handler) {
    __load(
        operation(this, [](DefaultAssetLibrary& l, const std::string& i) { return l.getBytes(i); }),
        id, handler);
}

void DefaultAssetLibrary::loadFont(const std::string& id, const rt::FunctionRef& handler) {
    __load(
        operation(this, [](DefaultAssetLibrary& l, const std::string& i) { return l.getFont(i); }),
        id, handler);
}

void DefaultAssetLibrary::loadMusic(const std::string& id, const rt::FunctionRef& handler) {
    __load(
        operation(this, [](DefaultAssetLibrary& l, const std::string& i) { return l.getMusic(i); }),
        id, handler);
}

void DefaultAssetLibrary::loadSound(const std::string& id, const rt::FunctionRef& handler) {
    __load(
        operation(this, [](DefaultAssetLibrary& l, const std::string& i) { return l.getSound(i); }),
        id, handler);
}

void DefaultAssetLibrary::loadText(const std::string& id, const rt::FunctionRef& handler) {
    loadBytes(id, rt::fn([handler](rt::Value bytes) {
                  auto b = bytes.as<kit::ByteArray>();
                  rt::Value text = b ? rt::Value(b->toString()) : rt::Value();
                  if (handler) handler->call({text});
              }));
}

void DefaultAssetLibrary::__doWork() {
    kit::SyncQueue& in = *workerIncomingQueue;
    while (true) {
        rt::Value v = in.pop(true);
        if (!v.isText()) continue;
        if (v.asText() == "WORK") {
            rt::Value op = in.pop(true);
            rt::Value id = in.pop(true);
            rt::Value handler = in.pop(true);
            rt::Value result;
            if (auto f = op.as<rt::Function>()) result = f->call({id});
            workerResult->add("RESULT");
            workerResult->add(std::move(result));
            workerResult->add(std::move(handler));
        } else if (v.asText() == "EXIT") {
            return;
        }
    }
}

void DefaultAssetLibrary::__poll() {
    if (loading > loaded) {
        if (!workerThread) workerThread = kit::Thread::create(rt::fn([]() { __doWork(); }));
        for (rt::Value v = workerResult->pop(false); v.isText() && v.asText() == "RESULT";
             v = workerResult->pop(false)) {
            ++loaded;
            rt::Value result = workerResult->pop(true);
            rt::Value handler = workerResult->pop(true);
            if (auto h = handler.as<rt::Function>()) h->call({result});
        }
    } else if (workerThread) {
        workerIncomingQueue->add("EXIT");
        // Every result is in, so the worker is idle and the join in dropping it ends at once.
        workerThread = nullptr;
    }
}

void DefaultAssetLibrary::resetWorker() {
    if (workerThread) {
        workerIncomingQueue->add("EXIT");
        workerThread = nullptr;  // joins the worker
    }
    loading = loaded = 0;
    workerIncomingQueue = std::make_shared<kit::SyncQueue>();
    workerResult = std::make_shared<kit::SyncQueue>();
}

void DefaultAssetLibrary::install() {
    kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
    static bool polled = false;
    if (polled) return;
    polled = true;
    kit::MainThread::addPoller([] { __poll(); });
}

RT_DEFINE_CLASS(DefaultAssetLibrary, "DefaultAssetLibrary", kit::ManifestLibrary) {
    c.ctor<>();
    c.field("lastModified", &DefaultAssetLibrary::lastModified);
    c.field("timer", &DefaultAssetLibrary::timer);
    c.method("checkManifest", &DefaultAssetLibrary::checkManifest);
    // By name the catalogue re-reads its own manifest file.
    c.method(
        "loadManifest", +[](DefaultAssetLibrary& l) { l.loadManifest(MANIFEST); });
    c.staticMethod("__poll", &DefaultAssetLibrary::__poll);
    c.method("__load", &DefaultAssetLibrary::__load);
    // Read-only by name: the counters that __poll compares to run the worker, and the worker's
    // queues and thread, which the running worker holds.
    c.staticField("loading", static_cast<const int32_t*>(&DefaultAssetLibrary::loading));
    c.staticField("loaded", static_cast<const int32_t*>(&DefaultAssetLibrary::loaded));
    c.staticField("workerIncomingQueue",
                  static_cast<const kit::SyncQueueRef*>(&DefaultAssetLibrary::workerIncomingQueue));
    c.staticField("workerResult",
                  static_cast<const kit::SyncQueueRef*>(&DefaultAssetLibrary::workerResult));
    c.staticField("workerThread",
                  static_cast<const kit::ThreadRef*>(&DefaultAssetLibrary::workerThread));
}
