// A stop signal that arrives while a scene is loading: the load goes no further and the program
// ends in the window loop's orderly stop, with its trace line and a normal end (what makes the
// process's exit code 0). The game runs from its own folder on the headless backend in a child
// process; the catalogue raises SIGTERM the moment the first scene's description is asked for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "GameFiles.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Universal.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/HeadlessBackend.h"
#include "rt/Trace.h"
#include "scripts/ClassList.h"

namespace {

// The game's catalogue, which raises SIGTERM when `signalAt` is asked for and counts the
// requests that come after it.
class SignallingLibrary : public DefaultAssetLibrary {
public:
    explicit SignallingLibrary(std::string signalAt)
        : DefaultAssetLibrary(false), signalAt_(std::move(signalAt)) {}
    // The text is read through getBytes; the signal comes once it has been read.
    rt::Value getText(const std::string& id) override {
        rt::Value text = DefaultAssetLibrary::getText(id);
        if (id == signalAt_) {
            signalled = true;
            std::raise(SIGTERM);
        }
        return text;
    }
    kit::ByteArrayRef getBytes(const std::string& id) override {
        if (signalled) ++askedAfter;
        return DefaultAssetLibrary::getBytes(id);
    }
    kit::BitmapDataRef getBitmapData(const std::string& id) override {
        if (signalled) ++askedAfter;
        return DefaultAssetLibrary::getBitmapData(id);
    }
    bool signalled = false;
    int askedAfter = 0;

private:
    std::string signalAt_;
};

// The process entry's start with the game's folder as the working directory; reports on stderr
// what the parent checks, and ends as the program's entry does after a normal return.
[[noreturn]] void runGameSignalledAtSceneLoad(const std::string& sceneFile) {
    scripts::registerAllClasses();
    kit::Lib::useBackend(std::make_shared<kit::HeadlessBackend>());
    rt::TraceCapture traces;
    std::shared_ptr<SignallingLibrary> library;
    kit::Lib::create(
        [&] {
            std::filesystem::current_path(gamefiles::root());
            library = std::make_shared<SignallingLibrary>(sceneFile);
            kit::Assets::registerLibrary("default", library);
            Universal::main();
        },
        1280, 720, 60);
    for (const auto& line : traces.lines()) std::cerr << line.message << "\n";
    std::cerr << "signalled: " << (library && library->signalled ? "yes" : "no") << "\n";
    std::cerr << "assets asked after the signal: " << (library ? library->askedAfter : -1) << "\n";
    std::exit(0);
}

}  // namespace

TEST(StopSignal, ATermDuringASceneLoadEndsInTheOrderlyStop) {
    // No asset is read after the one being read when the signal came, the scene's atlas is never
    // loaded, and the loop's stop says which signal it was.
    EXPECT_EXIT(runGameSignalledAtSceneLoad("assets/data/scene-4.xml"),
                ::testing::ExitedWithCode(0),
                "Stopping on signal 15(.|\n)*signalled: yes\nassets asked after the signal: 0\n");
}
