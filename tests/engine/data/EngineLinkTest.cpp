// The readers see the engine's settings of the moment.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "models/EngineLink.h"

using com::vennic::Engine;
namespace engine_link = com::vennic::models::engine_link;

// The engine_link readers return the engine statics as they are at the moment of the call. With a
// physics scale of 20, toPhysicalUnits(30) is 30 / 20 = 1.5 and toPixelUnits(2) is 2 * 20 = 40.
// The statics are reset at the end so later tests start from the defaults.
TEST(EngineLink, ReadsTheEnginesStaticsAsTheyAreNow) {
    Engine::resetStatics();
    EXPECT_FALSE(engine_link::noPhysics());
    EXPECT_EQ(engine_link::physicsScale(), 10.0);
    Engine::NO_PHYSICS = true;
    Engine::physicsScale = 20.0;
    Engine::SCALE = 1.5;
    Engine::IMG_BASE = "1.5x";
    Engine::paused = true;
    EXPECT_TRUE(engine_link::noPhysics());
    EXPECT_EQ(engine_link::physicsScale(), 20.0);
    EXPECT_EQ(engine_link::toPhysicalUnits(30), 1.5);
    EXPECT_EQ(engine_link::toPixelUnits(2), 40.0);
    EXPECT_EQ(engine_link::scale(), 1.5);
    EXPECT_EQ(engine_link::imgBase(), "1.5x");
    EXPECT_TRUE(engine_link::paused());
    Engine::resetStatics();
}
