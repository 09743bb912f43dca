// Every scripting function of these families is reachable by name from the class registry with
// the fixed number of arguments scripts call it with.

#include <gtest/gtest.h>

#include "behavior/Script.h"
#include "scripts/ClassList.h"

using com::vennic::behavior::Script;

namespace {

TEST(ScriptRegistration, EachFunctionHasItsFixedArity) {
    scripts::registerAllClasses();
    const rt::ClassInfo* script = rt::resolveClass("com.vennic.behavior.Script");
    ASSERT_TRUE(script);
    const std::pair<const char*, int> functions[] = {
        // scenes, camera, screen shake
        {"getScene", 0},
        {"getCurrentScene", 0},
        {"getIDForScene", 1},
        {"getCurrentSceneName", 0},
        {"getSceneWidth", 0},
        {"getSceneHeight", 0},
        {"getTileWidth", 0},
        {"getTileHeight", 0},
        {"reloadCurrentScene", 2},
        {"switchScene", 3},
        {"createFadeIn", 2},
        {"getScreenX", 0},
        {"getScreenY", 0},
        {"getScreenXCenter", 0},
        {"getScreenYCenter", 0},
        {"getCamera", 0},
        {"startShakingScreen", 2},
        {"stopShakingScreen", 0},
        {"isTransitioning", 0},
        // actors
        {"getLastCreatedActor", 0},
        {"createActor", 4},
        {"createRecycledActor", 4},
        {"createRecycledActorOnLayer", 5},
        {"recycleActor", 1},
        {"createActorInNextScene", 4},
        {"getActorTypeByName", 1},
        {"getActorType", 1},
        {"getAllActorTypes", 0},
        {"getActorsOfType", 1},
        {"getActor", 1},
        {"getActorGroup", 1},
        // regions
        {"getLastCreatedRegion", 0},
        {"getAllRegions", 0},
        {"getRegion", 1},
        {"removeRegion", 1},
        {"createBoxRegion", 4},
        {"createCircularRegion", 3},
        {"isInRegion", 2},
        {"getActorsInRegion", 1},
        // timers, game attributes, saving
        {"runLater", 3},
        {"runPeriodically", 3},
        {"getStepSize", 0},
        {"setGameAttribute", 2},
        {"getGameAttribute", 1},
        {"saveGame", 2},
        {"loadGame", 2},
        {"saveData", 4},
        {"loadData", 3},
        {"checkData", 2},
        // input
        {"isCtrlDown", 0},
        {"isShiftDown", 0},
        {"simulateKeyPress", 1},
        {"simulateKeyRelease", 1},
        {"isKeyDown", 1},
        {"isKeyPressed", 1},
        {"isKeyReleased", 1},
        {"isMouseDown", 0},
        {"isMousePressed", 0},
        {"isMouseReleased", 0},
        {"getMouseX", 0},
        {"getMouseY", 0},
        {"getMouseWorldX", 0},
        {"getMouseWorldY", 0},
        {"getMousePressedX", 0},
        {"getMousePressedY", 0},
        {"getMouseReleasedX", 0},
        {"getMouseReleasedY", 0},
        {"showCursor", 0},
        {"hideCursor", 0},
        {"charFromCharCode", 1},
        // game state, random numbers, fonts, atlases
        {"pause", 0},
        {"unpause", 0},
        {"toggleFullScreen", 0},
        {"pauseAll", 0},
        {"unpauseAll", 0},
        {"getScreenWidth", 0},
        {"getScreenHeight", 0},
        {"getStageWidth", 0},
        {"getStageHeight", 0},
        {"setOffscreenTolerance", 4},
        {"setTimeScale", 1},
        {"randomFloat", 0},
        {"randomFloatBetween", 2},
        {"randomInt", 2},
        {"abortTween", 1},
        {"getFont", 1},
        {"loadAtlas", 1},
        {"unloadAtlas", 1},
        {"atlasIsLoaded", 1},
        {"enableDebugDrawing", 0},
        {"disableDebugDrawing", 0},
        {"gameURL", 0},
        {"exitGame", 0},
        // values
        {"sameAs", 2},
        {"sameAsAny", 3},
        {"asBoolean", 1},
        {"strCompare", 3},
        {"strCompareBefore", 2},
        {"strCompareAfter", 2},
        {"asNumber", 1},
        {"hasValue", 1},
        {"isPrimitive", 1},
        {"getDefaultValue", 1},
        {"getGroupByName", 1},
    };
    for (const auto& [name, arity] : functions) {
        const rt::StaticMethodInfo* f = script->findStaticMethod(name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->arity, arity) << name;
    }
}

}  // namespace
