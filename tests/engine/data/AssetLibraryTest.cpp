// The asset catalogue as the registry's "default" library: made on first use, synchronous requests,
// asynchronous requests answered through the worker by the kit's per-frame poll, and live reload.
// (How manifests are read and which kinds serve which requests is the kit's, tested there.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DefaultAssetLibrary.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/thread/MainThread.h"
#include "kit/thread/Timer.h"

namespace fs = std::filesystem;
using kit::Assets;
using rt::Value;

namespace {

const char* const MANIFEST = R"([
  {"id": "a.txt", "path": "files/a.txt", "type": "TEXT"},
  {"id": "b.bin", "path": "files/b.bin", "type": "BINARY"},
  {"id": "c.txt", "path": "files/c.txt", "type": "TEXT"},
  {"id": "gone.txt", "path": "files/gone.txt", "type": "TEXT"},
  {"id": "bad.png", "path": "files/a.txt", "type": "IMAGE"}
])";

// A game folder in a temporary directory, made the working directory, with the catalogue installed
// and no "default" library made yet. The stage clock stands still at `now` unless a test moves it.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("clatter-catalogue-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "files");
        old = fs::current_path();
        fs::current_path(dir);
        write("manifest", MANIFEST);
        write("files/a.txt", "one");
        write("files/b.bin", std::string("t\0o", 3));
        write("files/c.txt", "three");
        kit::Lib::setTimer([this] { return now; });
        DefaultAssetLibrary::install();
        Assets::unloadLibrary("default");
    }
    void TearDown() override {
        drain();
        Assets::unloadLibrary("default");
        kit::Lib::setTimer({});
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static void write(const std::string& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    // One frame of the kit: the per-frame pump at the stage clock.
    void frame() { kit::MainThread::pump(now); }
    // Frames until `done` holds (the worker runs on its own), at most about two seconds.
    template <class Done>
    void framesUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Delivers what is outstanding and ends the worker.
    void drain() {
        framesUntil([] { return DefaultAssetLibrary::loaded == DefaultAssetLibrary::loading; });
        frame();
    }
    // A handler recording what it receives, as text ("none" for no value), and on which thread.
    rt::FunctionRef recorder() {
        return rt::fn([this](Value v) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            if (auto bytes = v.as<kit::ByteArray>())
                got.push_back("bytes:" + bytes->toString());
            else
                got.push_back(v.isNull() ? "none" : v.isText() ? v.asText() : "object");
        });
    }

    fs::path dir, old;
    int32_t now = 100000;
    std::vector<std::string> got;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = true;
};

}  // namespace

TEST_F(Catalogue, TheRegistryMakesItOnTheFirstRequestAndKeepsIt) {
    rt::TraceCapture trace;
    EXPECT_EQ(Assets::getText("a.txt").asText(), "one");
    auto lib = std::dynamic_pointer_cast<DefaultAssetLibrary>(Assets::getLibrary("default"));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->getPath("c.txt").asText(), "files/c.txt");
    // A later manifest is not read again: the same catalogue answers.
    write("manifest", "[]");
    EXPECT_EQ(Assets::getBytes("b.bin")->length(), 3u);
    EXPECT_EQ(Assets::getLibrary("default"), lib);
    EXPECT_TRUE(Assets::exists("c.txt", "TEXT"));
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(Catalogue, WithoutAManifestItIsMadeEmptyWithTheWarning) {
    fs::remove("manifest");
    rt::TraceCapture trace;
    EXPECT_TRUE(Assets::getText("a.txt").isNull());
    ASSERT_GE(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "DefaultAssetLibrary");
    EXPECT_EQ(trace.lines()[0].line, 872);
    EXPECT_EQ(trace.lines()[0].message, "Warning: Could not load asset manifest (bytes was null)");
    EXPECT_EQ(Assets::list()->size(), 0);
}

TEST_F(Catalogue, RequestsAreAnsweredInOrderOnLaterFramesOnTheMainThread) {
    int32_t before = DefaultAssetLibrary::loading;
    Assets::loadText("a.txt", recorder());
    Assets::loadBytes("b.bin", recorder());
    Assets::loadText("gone.txt", recorder());       // listed, but no file
    Assets::loadBitmapData("bad.png", recorder());  // not an image
    EXPECT_EQ(DefaultAssetLibrary::loading, before + 4);
    EXPECT_TRUE(got.empty()) << "nothing happens before the next frame";
    EXPECT_EQ(DefaultAssetLibrary::workerThread, nullptr) << "the worker starts in the frame";
    rt::TraceCapture quiet;
    framesUntil([&] { return got.size() == 4; });
    EXPECT_EQ(got, (std::vector<std::string>{"one", std::string("bytes:t\0o", 9), "none", "none"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
    ASSERT_NE(DefaultAssetLibrary::workerThread, nullptr);

    // The frame after the last result sends "EXIT": the worker is forgotten (and has ended, as
    // forgetting it joins it).
    frame();
    EXPECT_EQ(DefaultAssetLibrary::workerThread, nullptr);
    EXPECT_EQ(DefaultAssetLibrary::workerIncomingQueue->size(), 0) << "the worker took the EXIT";

    // A later request starts a new worker.
    Assets::loadText("c.txt", recorder());
    framesUntil([&] { return got.size() == 5; });
    EXPECT_EQ(got.back(), "three");
}

TEST_F(Catalogue, TheWindowsFramesDeliverTheResults) {
    kit::Lib::setTimer({});
    kit::Lib::useBackend(std::make_shared<kit::HeadlessBackend>());
    kit::Lib::open(64, 64, 65, 0, 0, "catalogue");
    Assets::loadText("a.txt", recorder());
    Assets::loadText("c.txt", recorder());
    for (int i = 0; i < 2000 && got.size() < 2; ++i) {
        kit::Lib::runOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int64_t frames = kit::Lib::frameCount();
    kit::Lib::runOnce();
    while (kit::Lib::frameCount() == frames) kit::Lib::runOnce();  // the next frame sends "EXIT"
    kit::Lib::shutdown();
    EXPECT_EQ(got, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(DefaultAssetLibrary::workerThread, nullptr);
}

TEST_F(Catalogue, AValueThatIsNoResultEndsTheFramesPassAndIsDropped) {
    // Only the main thread reads the results, so a stray value there can be placed by hand.
    Assets::loadText("a.txt", recorder());
    DefaultAssetLibrary::workerResult->add("stray");
    frame();  // starts the worker; the stray value ends this pass
    framesUntil([&] { return got.size() == 1; });
    EXPECT_EQ(got, std::vector<std::string>{"one"});
    EXPECT_EQ(DefaultAssetLibrary::workerResult->size(), 0);
}

TEST_F(Catalogue, LiveReloadFollowsTheManifestsModificationTime) {
    auto watching = std::make_shared<DefaultAssetLibrary>(true);
    auto still = std::make_shared<DefaultAssetLibrary>(false);
    EXPECT_EQ(still->timer, nullptr);
    Assets::registerLibrary("default", watching);
    int changes = 0;
    auto registryCallback = watching->eventCallback;
    watching->eventCallback = rt::fn([&](Value lib, std::string what) {
        EXPECT_EQ(lib.as<DefaultAssetLibrary>(), watching);
        EXPECT_EQ(what, "change");
        ++changes;
        registryCallback->call({lib, Value(what)});
    });
    auto moveOn = [&](int seconds) {
        fs::last_write_time("manifest",
                            fs::last_write_time("manifest") + std::chrono::seconds(seconds));
    };

    now += 2000;
    frame();
    EXPECT_EQ(changes, 0) << "an unchanged manifest is not read again";

    write("manifest", R"([{"id": "new.txt", "path": "files/c.txt", "type": "TEXT"}])");
    moveOn(5);
    now += 1999;
    frame();
    EXPECT_EQ(changes, 0) << "checked every 2000 ms only";
    now += 1;
    frame();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Assets::getText("new.txt").asText(), "three");
    EXPECT_EQ(Assets::getText("a.txt").asText(), "one")
        << "ids no longer listed keep their entries";
    EXPECT_FALSE(still->exists("new.txt", "")) << "without live reload a change is never noticed";

    // Touching the file without changing it reads it again; while a request is outstanding the
    // worker reads the maps, so the reload waits for a check after the delivery.
    Assets::loadText("a.txt", recorder());
    moveOn(5);
    now += 2000;
    kit::Timer::pollAll(now);  // the timers of a frame, the request not yet served
    EXPECT_EQ(changes, 1);
    framesUntil([&] { return got.size() == 1; });
    now += 2000;
    frame();
    EXPECT_EQ(changes, 2);
}
