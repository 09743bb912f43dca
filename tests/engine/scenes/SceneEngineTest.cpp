// The engine with scenes: loading and teardown, switching, layer management, camera and zoom, on
// the headless backend with the software device, in the shipped game folder.
#include "SceneFixture.h"
#include "engine/core/EngineHarness.h"
#include "engine/Input.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "kit/tween/Tweener.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "rt/Trace.h"
#include "scripts/MyAssets.h"

using namespace scenetest;
using namespace com::vennic::models;

namespace {

class SceneEngine : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        scripts::registerAllClasses();  // the game's scripts, as the process entry does
        EngineHarness::SetUp();
    }

    kit::BitmapDataRef picture() {
        kit::Renderer r;
        r.renderStage(*kit::Lib::stage(), device, 1280, 720);
        return device.screen();
    }
    kit::SoftwareDevice device;
};

}  // namespace

TEST_F(SceneEngine, StartLoadsTheTitleSceneAndItsColourShowsAfterTheFade) {
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->name, "Title");
    ASSERT_TRUE(engine->layersByName.get("Stage"));
    for (int i = 0; i < 60; ++i) frame(15);  // the half-second fade is over
    auto f = picture();
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel32(5, 5)) & 0xFFFFFF, 0x181630u);
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel32(1270, 710)) & 0xFFFFFF, 0x181630u);
}

TEST_F(SceneEngine, UnknownOrMinusOneLoadsTheDefaultSceneAndNoSceneAtAllStopsTheLoop) {
    for (int32_t id : {-1, 77}) {
        rt::TraceCapture trace;
        engine->cleanup();
        engine->loadScene(id);
        ASSERT_TRUE(engine->scene) << id;
        EXPECT_EQ(engine->scene->ID, 4) << id;  // the game's default scene
        EXPECT_FALSE(trace.contains("Could not load scene")) << id;
    }
    GameModel::get()->defaultSceneID = 99;
    rt::TraceCapture trace;
    engine->cleanup();
    engine->loadScene(77);
    EXPECT_TRUE(trace.contains("Could not load scene: 77"));
    EXPECT_FALSE(engine->scene);
    EXPECT_FALSE(Engine::stage->hasEventListener(kit::Event::ENTER_FRAME));
}

TEST_F(SceneEngine, LayerOrdersOfTheFileAreReversedAndAGapIsClosed) {
    // A scene description with layer orders 0, 1, 3 (2 is missing) and no tile file.
    auto s = std::make_shared<Scene>(50, "Orders");
    GameModel::get()->scenes[50] = s;
    engine->cleanup();
    s->loadFrom(
        "<scene depth='0' width='1280' height='720' tilew='32' tileh='32' gravx='0' gravy='0'><actors/><snippets/>"
        "<joints/><regions/><terrainRegions/><terrain/><layers>"
        "<layer id='10' order='0' name='Front' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL'/>"
        "<layer id='11' order='1' name='Middle' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL'/>"
        "<layer id='12' order='3' name='Back' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL'/>"
        "</layers></scene>",
        nullptr, "scene-50.xml");
    engine->scene = s;
    engine->initLayers();
    EXPECT_EQ(engine->layers.get(12)->order, 0);
    EXPECT_EQ(engine->layers.get(11)->order, 1);
    EXPECT_EQ(engine->layers.get(10)->order, 2);
    ASSERT_EQ(engine->master->numChildren(), 3);
    EXPECT_EQ(engine->master->getChildAt(2), engine->layers.get(10));
    EXPECT_EQ(engine->getBottomLayer(), 12);
    EXPECT_EQ(engine->getMiddleLayer(), 11);
    EXPECT_EQ(engine->getTopLayer(), 10);
}

TEST_F(SceneEngine, SecondSwitchInAStepWinsAndOneDuringAnActiveLeaveIsDropped) {
    engine->enter = nullptr;
    engine->switchScene(0);
    engine->switchScene(3);
    frame(15);
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->ID, 3);
    EXPECT_FALSE(engine->isTransitioning());

    struct Playing : com::vennic::graphics::transitions::Transition {
        Playing() : Transition(1) { active = true; }
    };
    auto leaving = std::make_shared<Playing>();
    engine->leave = leaving;
    rt::TraceCapture trace;
    engine->switchScene(2);
    EXPECT_FALSE(trace.contains("Switching to scene"));
    EXPECT_EQ(engine->leave, leaving);
}

TEST_F(SceneEngine, LayerManagementKeepsOrdersAndMarksActorLayers) {
    using com::vennic::models::scene::Layer;
    using com::vennic::models::scene::layers::BackgroundLayer;
    engine->cleanup();
    engine->scene = std::make_shared<Scene>(51, "Stack");
    engine->master->removeChildren();
    // Background layers at orders 0 and 2, actor layers at 1, 3 and 4.
    for (int i = 0; i < 5; ++i) {
        std::shared_ptr<com::vennic::models::scene::layers::RegularLayer> l;
        if (i == 0 || i == 2) l = std::make_shared<BackgroundLayer>(i, "L" + std::to_string(i), i, 1, 1, 1, std::nullopt, -1, false);
        else l = Layer::create(i, "L" + std::to_string(i), i, 1, 1, 1, std::nullopt, nullptr);
        engine->insertLayer(l, i);
    }
    EXPECT_EQ(engine->middleLayer, 3);
    EXPECT_EQ(engine->bottomLayer, 1);
    EXPECT_EQ(engine->topLayer, 4);
    EXPECT_EQ(engine->getMiddleLayer(), 3);

    engine->moveLayerToOrder(0, "4", -5);
    EXPECT_EQ(engine->getOrderOfLayer(0, "4"), 0);
    engine->moveLayerToOrder(1, "L4", 99);
    EXPECT_EQ(engine->getOrderOfLayer(0, "4"), 4);
    for (int i = 0; i < engine->master->numChildren(); ++i)
        EXPECT_EQ(std::static_pointer_cast<com::vennic::models::scene::layers::RegularLayer>(engine->master->getChildAt(i))->order, i);

    engine->removeLayer(engine->layers.get(4));
    EXPECT_FALSE(engine->layersToDraw.has(4));  // no entry past the last layer
    EXPECT_EQ(engine->getNextLayerID(), 4);
    engine->setScrollFactor(1, 0.5);
    EXPECT_EQ(engine->layers.get(1)->scrollFactorY, 0.5);
}

TEST_F(SceneEngine, CameraScrollsWithinTheSceneAndZoomShrinksTheView) {
    Engine::sceneWidth = 2000;
    Engine::sceneHeight = 720;
    struct Case {
        double scale, x, cameraX;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{1, 1000, -360}, Case{1, 1900, -720}, Case{2, 1000, -720}}) {
        Engine::SCALE = c.scale;
        engine->moveCamera(c.x, 360);
        EXPECT_EQ(Engine::cameraX, c.cameraX) << c.scale << " " << c.x;
        EXPECT_EQ(Engine::cameraY, 0);
    }
    Engine::SCALE = 1;
    engine->setZoom(2);
    EXPECT_EQ(Engine::screenWidth, 640);
    EXPECT_EQ(Engine::screenHeight, 360);
    rt::TraceCapture trace;
    engine->setZoom(0);
    EXPECT_TRUE(trace.contains("You cannot set Zoom less than or equal to 0"));
    EXPECT_EQ(Engine::screenWidth, 640);
    EXPECT_EQ(engine->zoomMultiplier, 2);
}

TEST_F(SceneEngine, SwitchingThroughTheGameScenesLeavesNothingBehind) {
    engine->enter = nullptr;
    const int32_t order[] = {0, 3, 2, 5, 7, 6, 8, 9, 10, 4};
    for (int round = 0; round < 100; ++round) {
        for (int32_t id : order) {
            engine->switchScene(id);
            frame(15);
            ASSERT_EQ(engine->scene->ID, id);
        }
    }
    EXPECT_EQ(engine->master->numChildren(), 1);  // the title's one layer
    EXPECT_EQ(engine->getPhysicalWidth(), 128);  // 1280 pixels in physics units
}
