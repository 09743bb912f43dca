#pragma once
// A game's data folder played on the headless backend with a manual clock, as a game made on the
// engine runs: the example's class registration (engine classes, the hopper's scripts and its
// configuration class), then the classes a test adds, then the engine, which loads the folder's
// data and its first scene. Frames are 10 ms of game time each; the game's state is put back to
// its start afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "behavior/Script.h"
#include "engine/core/HeadlessGame.h"
#include "models/Scene.h"
#include "scripts/ClassList.h"

namespace exampletest {

using com::vennic::Engine;
using com::vennic::behavior::Script;

inline const std::filesystem::path kHopperData =
    std::filesystem::path(CLATTER_SOURCE_DIR) / "examples/hopper/game";
inline const std::filesystem::path kCatcherData =
    std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/catcher";

class GameHarness : public enginetest::HeadlessGame {
protected:
    // Starts the game of the data folder; `extraClasses` registers what the test adds (it may
    // replace the configuration class, which the data loader creates by name).
    void open(const std::filesystem::path& dataSet,
              const std::function<void()>& extraClasses = {}) {
        extraClasses_ = extraClasses;
        openGame(dataSet);
    }

    void registerClasses() override {
        scripts::registerAllClasses();
        if (extraClasses_) extraClasses_();
    }

    // Display frames of 10 ms each; each runs the fixed steps of 10 ms its time allows.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(10);
    }

    // Frames until the condition holds; false when it did not within `most` frames.
    bool framesUntil(const std::function<bool()>& done, int most = 1000) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    int32_t sceneID() const { return engine->scene ? engine->scene->getID() : -1; }

private:
    std::function<void()> extraClasses_;
};

}  // namespace exampletest
