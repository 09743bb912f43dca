// The asset catalogue: manifest reading, kinds, synchronous getters, the worker thread and live
// reload.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DefaultAssetLibrary.h"

namespace fs = std::filesystem;

namespace {
// A fresh working directory holding the given manifest text and files.
fs::path folder(const std::string& name, const std::string& manifest,
                std::initializer_list<std::pair<std::string, std::string>> files = {}) {
    fs::path dir = fs::temp_directory_path() / ("clatter-assets-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!manifest.empty() || name == "empty") std::ofstream(dir / "manifest") << manifest;
    for (auto& [file, content] : files) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary) << content;
    }
    fs::current_path(dir);
    return dir;
}

const char* const MANIFEST = R"([
  {"id": "a.txt", "path": "files/a.txt", "type": "TEXT"},
  {"id": "b.bin", "path": "files/b.bin", "type": "BINARY"},
  {"id": "s", "path": "files/s.ogg", "type": "SOUND"},
  {"id": "m", "path": "files/m.ogg", "type": "MUSIC"},
  {"id": "i", "path": "files/i.png", "type": "IMAGE"}
])";
}  // namespace

TEST(DefaultAssetLibrary, KindsServeRequests) {
    folder("kinds", MANIFEST);
    DefaultAssetLibrary lib;
    struct Case {
        std::string id, kind;
        bool exists;
    };
    const Case cases[] = {
        {"s", "MUSIC", true},  {"m", "SOUND", true},    {"b.bin", "TEXT", true}, {"i", "TEXT", false},
        {"i", "BINARY", true}, {"a.txt", "", true},     {"a.txt", "IMAGE", false}, {"nope", "", false},
        {"i", "IMAGE", true},  {"a.txt", "BINARY", true},
    };
    for (const Case& c : cases) EXPECT_EQ(lib.exists(c.id, c.kind), c.exists) << c.id << " as " << c.kind;
    EXPECT_EQ(lib.list().size(), 5u);
    EXPECT_EQ(lib.list("SOUND"), (std::vector<std::string>{"m", "s"}));
    EXPECT_EQ(*lib.getPath("i"), "files/i.png");
}

TEST(DefaultAssetLibrary, SynchronousGetters) {
    folder("getters", MANIFEST, {{"files/a.txt", "hello"}, {"files/b.bin", std::string("\x01\x00\x02", 3)}});
    DefaultAssetLibrary lib;
    EXPECT_EQ(*lib.getText("a.txt"), "hello");
    EXPECT_EQ(lib.getBytes("b.bin")->size(), 3u);
    EXPECT_FALSE(lib.getText("nope"));
    EXPECT_FALSE(lib.getBytes("s"));  // listed but missing on disk
    EXPECT_EQ(lib.getBitmapData("i"), nullptr);
}

TEST(DefaultAssetLibrary, BadManifests) {
    struct Case {
        std::string name, manifest, trace;
        size_t kept;
    };
    const Case cases[] = {
        {"missing", "", "Warning: Could not load asset manifest (bytes was null)", 0},
        {"damaged", "[{\"id\": \"a\", \"path\": \"a\", \"type\": \"TEXT\"}, {\"id\": ", "Warning: Could not load asset manifest (", 0},
        {"partial", R"([{"id": "a", "path": "a", "type": "TEXT"}, {"id": "b", "type": "TEXT"}])",
         "Warning: Could not load asset manifest (", 1},
        {"kind", R"([{"id": "a", "path": "a", "type": "TEXT"}, {"id": "b", "path": "b", "type": "WAV"}])",
         "unknown asset type \"WAV\"", 1},
        {"escape", R"([{"id": "a", "path": "../../etc/passwd", "type": "TEXT"}])", "leaves the game folder", 0},
        {"absolute", R"([{"id": "a", "path": "/etc/passwd", "type": "TEXT"}])", "leaves the game folder", 0},
    };
    for (const Case& c : cases) {
        folder(c.name, c.manifest);
        rt::TraceCapture trace;
        DefaultAssetLibrary lib;
        EXPECT_EQ(lib.list().size(), c.kept) << c.name;
        EXPECT_TRUE(trace.contains(c.trace)) << c.name;
        ASSERT_EQ(trace.lines().size(), 1u) << c.name;
        EXPECT_EQ(trace.lines()[0].unit, "DefaultAssetLibrary");
        EXPECT_EQ(trace.lines()[0].line, c.name == "missing" ? 872 : 878) << c.name;
    }
}

TEST(DefaultAssetLibrary, WorkerAnswersInOrderOnTheMainThread) {
    folder("worker", MANIFEST, {{"files/a.txt", "one"}, {"files/b.bin", "two"}});
    auto lib = std::make_shared<DefaultAssetLibrary>();
    std::vector<std::string> got;
    auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    auto handler = [&](const rt::Value& v) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        got.push_back(v.isNull() ? "none" : v.asText());
    };
    int32_t before = DefaultAssetLibrary::loading;
    lib->loadText("a.txt", handler);
    lib->loadBytes("b.bin", handler);
    lib->loadText("missing", handler);
    EXPECT_EQ(DefaultAssetLibrary::loading, before + 3);
    EXPECT_TRUE(got.empty());  // nothing happens before the next poll
    for (int i = 0; i < 2000 && got.size() < 3; ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "none"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
    DefaultAssetLibrary::__poll();  // tells the idle worker to end
    // A later request starts a new worker.
    lib->loadText("a.txt", handler);
    for (int i = 0; i < 2000 && got.size() < 4; ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got.back(), "one");
    DefaultAssetLibrary::__poll();
}

TEST(DefaultAssetLibrary, LiveReloadFollowsTheModificationTime) {
    auto dir = folder("reload", R"([{"id": "a", "path": "a", "type": "TEXT"}])");
    DefaultAssetLibrary watching(true);
    DefaultAssetLibrary still(false);
    int changes = 0;
    watching.onChange = [&](DefaultAssetLibrary& lib, const std::string& what) {
        EXPECT_EQ(&lib, &watching);
        EXPECT_EQ(what, "change");
        ++changes;
    };
    watching.checkManifest();
    EXPECT_EQ(changes, 0);  // unchanged file
    std::ofstream(dir / "manifest") << R"([{"id": "b", "path": "b", "type": "TEXT"}])";
    fs::last_write_time(dir / "manifest", fs::last_write_time(dir / "manifest") + std::chrono::seconds(5));
    watching.checkManifest();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(watching.exists("a"));  // ids no longer listed keep their entries
    EXPECT_TRUE(watching.exists("b"));
    still.checkManifest();
    EXPECT_FALSE(still.exists("b"));
    // Touching without changing the content reloads too.
    fs::last_write_time(dir / "manifest", fs::last_write_time(dir / "manifest") + std::chrono::seconds(5));
    watching.checkManifest();
    EXPECT_EQ(changes, 2);
}
