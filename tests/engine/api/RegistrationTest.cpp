// Every scripting function of these families is reachable by name from the class registry with
// the fixed number of arguments scripts call it with.

#include <gtest/gtest.h>

#include "behavior/Script.h"
#include "kit/geom/Point.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "scripts/ClassList.h"

using com::vennic::Engine;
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

// Every static function and field of the scripting families, by family, resolves by name: a
// script or message that looks one up finds it.
TEST(ScriptRegistration, EveryFunctionAndFieldOfTheFamiliesResolvesByName) {
    scripts::registerAllClasses();
    const rt::ClassInfo* script = rt::resolveClass("com.vennic.behavior.Script");
    ASSERT_TRUE(script);
    const char* const fields[] = {
        "engine",
        "FRONT",
        "MIDDLE",
        "BACK",
        "CHANNELS",
        "lastCreatedActor",
        "lastCreatedJoint",
        "lastCreatedRegion",
        "lastCreatedTerrainRegion",
        "mpx",
        "mpy",
        "mrx",
        "mry",
        "dummyVec",
        "drawData",
        "ma",
        "dummyRect",
        "dummyPoint",
        "BASE_64_ENCODINGS",
        "BASE_64_PADDING",
    };
    for (const char* name : fields) EXPECT_TRUE(script->findStaticField(name)) << name;
    const char* const functions[] = {
        // conventions, values and messages
        "sameAs",
        "sameAsAny",
        "asBoolean",
        "strCompare",
        "strCompareBefore",
        "strCompareAfter",
        "asNumber",
        "hasValue",
        "isPrimitive",
        "getDefaultValue",
        "getGroupByName",
        "sceneHasBehavior",
        "enableBehaviorForScene",
        "disableBehaviorForScene",
        "isBehaviorEnabledForScene",
        "getValueForScene",
        "setValueForScene",
        "shoutToScene",
        "sayToScene",
        // scenes, transitions, camera and screen shake
        "getScene",
        "getCurrentScene",
        "getIDForScene",
        "getCurrentSceneName",
        "getSceneWidth",
        "getSceneHeight",
        "getTileWidth",
        "getTileHeight",
        "reloadCurrentScene",
        "switchScene",
        "createPixelizeOut",
        "createPixelizeIn",
        "createBubblesOut",
        "createBubblesIn",
        "createBlindsOut",
        "createBlindsIn",
        "createRectangleOut",
        "createRectangleIn",
        "createSlideTransition",
        "createSlideUpTransition",
        "createSlideDownTransition",
        "createSlideLeftTransition",
        "createSlideRightTransition",
        "createCrossfadeTransition",
        "createFadeOut",
        "createFadeIn",
        "createCircleOut",
        "createCircleIn",
        "getScreenX",
        "getScreenY",
        "getScreenXCenter",
        "getScreenYCenter",
        "getCamera",
        "startShakingScreen",
        "stopShakingScreen",
        "isTransitioning",
        // sound and music
        "mute",
        "unmute",
        "getSound",
        "getSoundByName",
        "playSound",
        "loopSound",
        "playSoundOnChannel",
        "loopSoundOnChannel",
        "stopSoundOnChannel",
        "pauseSoundOnChannel",
        "resumeSoundOnChannel",
        "setVolumeForChannel",
        "stopAllSounds",
        "setVolumeForAllSounds",
        "fadeInSoundOnChannel",
        "fadeOutSoundOnChannel",
        "fadeInForAllSounds",
        "fadeOutForAllSounds",
        "getPositionForChannel",
        "getSoundLengthForChannel",
        "getSoundLength",
        // actors and regions
        "getLastCreatedRegion",
        "getAllRegions",
        "getRegion",
        "removeRegion",
        "createBoxRegion",
        "createCircularRegion",
        "isInRegion",
        "getActorsInRegion",
        "getLastCreatedActor",
        "createActor",
        "createRecycledActor",
        "createRecycledActorOnLayer",
        "recycleActor",
        "createActorInNextScene",
        "getActorTypeByName",
        "getActorType",
        "getAllActorTypes",
        "getActorsOfType",
        "getActor",
        "getActorGroup",
        // timers and game attributes
        "runLater",
        "runPeriodically",
        "getStepSize",
        "setGameAttribute",
        "getGameAttribute",
        "saveGame",
        "loadGame",
        "saveData",
        "loadData",
        "checkData",
        // layers and drawing layers
        "getLayer",
        "setBlendModeForLayer",
        "showTileLayer",
        "hideTileLayer",
        "fadeTileLayerTo",
        "getTileLayerOpacity",
        "transitionToLayer",
        "setDrawingLayer",
        "setDrawingLayerToActorLayer",
        "setDrawingLayerToSceneLayer",
        "getTopLayer",
        "getBottomLayer",
        "getMiddleLayer",
        // backgrounds
        "setColorBackground",
        "setScrollSpeedForBackground",
        "setScrollFactorForLayer",
        "changeBackground",
        "changeBackgroundImage",
        "addBackground",
        "addBackgroundFromImage",
        "removeBackground",
        // tiles
        "getTileLayerAt",
        "getTilesetIDByName",
        "setTileAt",
        "tileExistsAt",
        "tileCollisionAt",
        "getTilePosition",
        "getTileIDAt",
        "getTileColIDAt",
        "getTileDataAt",
        "getTilesetIDAt",
        "getTileAt",
        "removeTileAt",
        "getTileForCollision",
        "getTileDataForCollision",
        "createDynamicTile",
        // images on screen
        "attachImageToActor",
        "attachImageToHUD",
        "attachImageToLayer",
        "removeImage",
        "setOrderForImage",
        "getOrderForImage",
        "bringImageBack",
        "bringImageForward",
        "bringImageToBack",
        "bringImagetoFront",
        "setXForImage",
        "setYForImage",
        "setOriginForImage",
        "fadeImageTo",
        "growImageTo",
        "spinImageTo",
        "spinImageBy",
        "moveImageTo",
        "moveImageBy",
        "setFilterForImage",
        "clearFiltersForImage",
        // image data
        "captureScreenshot",
        "getImageForActor",
        "getExternalImage",
        "loadImageFromURL",
        "getSubImage",
        "resizeImage",
        "drawImageOnImage",
        "drawTextOnImage",
        "clearImage",
        "clearImagePartially",
        "clearImageUsingMask",
        "retainImageUsingMask",
        "fillImage",
        "filterImage",
        "imageSetPixel",
        "imageGetPixel",
        "imageSwapColor",
        "flipImageHorizontal",
        "flipImageVertical",
        "imageToText",
        "imageFromText",
        "toBase64",
        "fromBase64",
        // input
        "isCtrlDown",
        "isShiftDown",
        "simulateKeyPress",
        "simulateKeyRelease",
        "isKeyDown",
        "isKeyPressed",
        "isKeyReleased",
        "isMouseDown",
        "isMousePressed",
        "isMouseReleased",
        "getMouseX",
        "getMouseY",
        "getMouseWorldX",
        "getMouseWorldY",
        "getMousePressedX",
        "getMousePressedY",
        "getMouseReleasedX",
        "getMouseReleasedY",
        "showCursor",
        "hideCursor",
        "charFromCharCode",
        // game state, random numbers, fonts and atlases
        "pause",
        "unpause",
        "toggleFullScreen",
        "pauseAll",
        "unpauseAll",
        "getScreenWidth",
        "getScreenHeight",
        "getStageWidth",
        "getStageHeight",
        "setOffscreenTolerance",
        "setTimeScale",
        "randomFloat",
        "randomFloatBetween",
        "randomInt",
        "abortTween",
        "getFont",
        "loadAtlas",
        "unloadAtlas",
        "atlasIsLoaded",
        "enableDebugDrawing",
        "disableDebugDrawing",
        "gameURL",
        "exitGame",
        // web
        "defaultURLHandler",
        "openURLInBrowser",
        "visitURL",
        "postToURL",
        "convertToPseudoUnicode",
        "simpleTweet",
        // outside services and mobile functions
        "newgroundsShowAd",
        "newgroundsSetMedalPosition",
        "newgroundsUnlockMedal",
        "newgroundsSubmitScore",
        "newgroundsShowScore",
        "newgroundsHelper",
        "kongregateInitAPI",
        "kongregateSubmitStat",
        "kongregateIsGuest",
        "kongregateGetUsername",
        "kongregateGetUserID",
        "initGooglePlayGames",
        "stopGooglePlayGames",
        "getGPGConnectionInfo",
        "showGPGAchievements",
        "showGPGLeaderboards",
        "showGPGLeaderboard",
        "showGPGQuests",
        "unlockGPGAchievement",
        "incrementGPGAchievement",
        "submitGPGScore",
        "updateGPGEvent",
        "getCompletedGPGQuests",
        "gameCenterInitialize",
        "gameCenterIsAuthenticated",
        "gameCenterGetPlayerName",
        "gameCenterGetPlayerID",
        "gameCenterShowLeaderboard",
        "gameCenterShowAchievements",
        "gameCenterSubmitScore",
        "gameCenterSubmitAchievement",
        "gameCenterResetAchievements",
        "gameCenterShowBanner",
        "showAlert",
        "vibrate",
        "showKeyboard",
        "hideKeyboard",
        "setKeyboardText",
        "setIconBadgeNumber",
        // colour filters
        "createGrayscaleFilter",
        "createSepiaFilter",
        "createNegativeFilter",
        "createTintFilter",
        "createHueFilter",
        "createSaturationFilter",
        "createBrightnessFilter",
        // physics
        "setGravity",
        "getGravity",
        "enableContinuousCollisions",
        "toPhysicalUnits",
        "toPixelUnits",
        "makeActorNotPassThroughTerrain",
    };
    for (const char* name : functions) EXPECT_TRUE(script->findStaticMethod(name)) << name;
}

// The statics added for by-name reading give the values the engine itself uses, and the constants
// refuse a write.
TEST(ScriptRegistration, StaticFieldsReadTheirValuesByName) {
    scripts::registerAllClasses();
    const rt::ClassInfo& script = Script::staticClass();
    EXPECT_EQ(rt::getStatic(script, "FRONT").asInt(), Script::FRONT);
    EXPECT_EQ(rt::getStatic(script, "MIDDLE").asInt(), 1);
    EXPECT_EQ(rt::getStatic(script, "BACK").asInt(), 2);
    EXPECT_EQ(rt::getStatic(script, "CHANNELS").asInt(), 32);
    EXPECT_EQ(rt::getStatic(script, "BASE_64_PADDING").asText(), "=");
    EXPECT_EQ(rt::getStatic(script, "BASE_64_ENCODINGS").asText().size(), 64u);
    {
        rt::TraceCapture trace;
        rt::setStatic(script, "CHANNELS", rt::Value(4));
        EXPECT_TRUE(trace.contains("read-only"));
        EXPECT_EQ(rt::getStatic(script, "CHANNELS").asInt(), 32);
    }

    Script::drawData = {1.5, 2.5};
    auto data = rt::getStatic(script, "drawData").as<rt::List>();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 2);
    EXPECT_EQ(data->get(1).asFloat(), 2.5);
    Script::drawData.clear();

    // Without an engine there is no world: getGravity answers the shared vector itself, reset to
    // zero, and so does dummyVec, the same object at every read.
    Engine* const engine = Script::engine;
    Script::engine = nullptr;
    EXPECT_TRUE(rt::getStatic(script, "engine").isNull());
    Script::dummyVec.x = 7;
    rt::Value g = rt::callStatic(script, "getGravity", {});
    auto* gv = rt::Conv<physics2d::common::math::P2Vec2*>::from(g);
    ASSERT_EQ(gv, &Script::dummyVec);
    EXPECT_EQ(gv->x, 0);
    EXPECT_EQ(gv->y, 0);
    Script::dummyVec.y = 3;
    rt::Value v = rt::getStatic(script, "dummyVec");
    EXPECT_EQ(v.asObject(), g.asObject());
    EXPECT_EQ(rt::getField(*v.asObject(), "y").asFloat(), 3);
    EXPECT_EQ(rt::callStatic(script, "getGravity", {}).asObject(), g.asObject());
    Script::dummyVec = {};
    Script::engine = engine;
}

}  // namespace
