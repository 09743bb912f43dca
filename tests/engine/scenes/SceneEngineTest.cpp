// The engine with scenes: loading and teardown, switching, layer management, camera and zoom, on
// the headless backend with the software device, in the shipped game folder.
#include "SceneFixture.h"
#include "engine/Input.h"
#include "engine/core/EngineHarness.h"
#include "graphics/transitions/Transition.h"
#include "kit/app/Lib.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "rt/Trace.h"
#include "scripts/MyAssets.h"

using namespace scenetest;
using namespace com::vennic::models;

namespace {

// Runs each test on the engine harness, which already has the title scene loaded when a test
// begins.
class SceneEngine : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        // Registered before the harness's SetUp, since the first scene is loaded during it.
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
    // Sixty frames of 15 ms add up to 900 ms.
    for (int i = 0; i < 60; ++i) frame(15);  // the half-second fade is over
    auto f = picture();
    // Both corners of the screen show the title scene's colour.
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel32(5, 5)) & 0xFFFFFF, 0x181630u);
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel32(1270, 710)) & 0xFFFFFF, 0x181630u);
}

TEST_F(SceneEngine, UnknownOrMinusOneLoadsTheDefaultSceneAndNoSceneAtAllStopsTheLoop) {
    // Both -1 and an unknown id 77 load the default scene, scene 4, without an error trace.
    for (int32_t id : {-1, 77}) {
        rt::TraceCapture trace;
        engine->cleanup();
        engine->loadScene(id);
        ASSERT_TRUE(engine->scene) << id;
        EXPECT_EQ(engine->scene->ID, 4) << id;  // the game's default scene
        EXPECT_FALSE(trace.contains("Could not load scene")) << id;
    }
    // With the default scene id also unknown, nothing loads: the failure is traced with the
    // asked-for id, and the frame listener is removed.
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
    // No tile data is passed, only the description.
    s->loadFrom(
        "<scene depth='0' width='1280' height='720' tilew='32' tileh='32' gravx='0' "
        "gravy='0'><actors/><snippets/>"
        "<joints/><regions/><terrainRegions/><terrain/><layers>"
        "<layer id='10' order='0' name='Front' scrollFactorX='1' scrollFactorY='1' opacity='100' "
        "blendMode='NORMAL'/>"
        "<layer id='11' order='1' name='Middle' scrollFactorX='1' scrollFactorY='1' opacity='100' "
        "blendMode='NORMAL'/>"
        "<layer id='12' order='3' name='Back' scrollFactorX='1' scrollFactorY='1' opacity='100' "
        "blendMode='NORMAL'/>"
        "</layers></scene>",
        nullptr, "scene-50.xml");
    engine->scene = s;
    engine->initLayers();
    // Orders are reversed and renumbered: file order 3 (id 12) becomes 0, order 1 (id 11) stays 1
    // and order 0 (id 10) becomes 2, so the missing order 2 leaves no hole.
    EXPECT_EQ(engine->layers.get(12)->order, 0);
    EXPECT_EQ(engine->layers.get(11)->order, 1);
    EXPECT_EQ(engine->layers.get(10)->order, 2);
    ASSERT_EQ(engine->master->numChildren(), 3);
    // The master's children follow the new orders, with order 2 as its last child.
    EXPECT_EQ(engine->master->getChildAt(2), engine->layers.get(10));
    EXPECT_EQ(engine->getBottomLayer(), 12);
    EXPECT_EQ(engine->getMiddleLayer(), 11);
    EXPECT_EQ(engine->getTopLayer(), 10);
}

TEST_F(SceneEngine, SecondSwitchInAStepWinsAndOneDuringAnActiveLeaveIsDropped) {
    // With no enter transition, both switches before one frame are pending at once, and the one
    // asked for last is the scene shown after it.
    engine->enter = nullptr;
    engine->switchScene(0);
    engine->switchScene(3);
    frame(15);
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->ID, 3);
    EXPECT_FALSE(engine->isTransitioning());

    struct Playing : com::vennic::graphics::transitions::Transition {
        // A transition that is already playing: its active flag is set at construction.
        Playing() : Transition(1) { active = true; }
    };
    auto leaving = std::make_shared<Playing>();
    engine->leave = leaving;
    rt::TraceCapture trace;
    // A switch while the leave transition plays is dropped: nothing is traced, and the leave
    // transition stays.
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
        if (i == 0 || i == 2)
            l = std::make_shared<BackgroundLayer>(i, "L" + std::to_string(i), i, 1, 1, 1,
                                                  std::nullopt, -1, false);
        else
            l = Layer::create(i, "L" + std::to_string(i), i, 1, 1, 1, std::nullopt, nullptr);
        engine->insertLayer(l, i);
    }
    // Of the actor layers at orders 1, 3 and 4, 1 is the bottom, 4 the top and 3 the middle.
    EXPECT_EQ(engine->middleLayer, 3);
    EXPECT_EQ(engine->bottomLayer, 1);
    EXPECT_EQ(engine->topLayer, 4);
    EXPECT_EQ(engine->getMiddleLayer(), 3);

    // Both moves reach layer 4, once as "4" and once as its name "L4"; the order is kept in range,
    // -5 giving 0 and 99 giving the last order, 4.
    engine->moveLayerToOrder(0, "4", -5);
    EXPECT_EQ(engine->getOrderOfLayer(0, "4"), 0);
    engine->moveLayerToOrder(1, "L4", 99);
    EXPECT_EQ(engine->getOrderOfLayer(0, "4"), 4);
    // After the moves, each layer's order equals its index among the master's children.
    for (int i = 0; i < engine->master->numChildren(); ++i)
        EXPECT_EQ(std::static_pointer_cast<com::vennic::models::scene::layers::RegularLayer>(
                      engine->master->getChildAt(i))
                      ->order,
                  i);

    engine->removeLayer(engine->layers.get(4));
    EXPECT_FALSE(engine->layersToDraw.has(4));  // no entry past the last layer
    // Once layer 4 is removed, 3 is the highest id left and 4 is the next free one.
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
    for (const Case& c :
         {Case{1, 0, 0}, Case{1, 1000, -360}, Case{1, 1900, -720}, Case{2, 1000, -720}}) {
        Engine::SCALE = c.scale;
        engine->moveCamera(c.x, 360);
        EXPECT_EQ(Engine::cameraX, c.cameraX) << c.scale << " " << c.x;
        // At y 360 the 720-high view fills the 720-high scene, so cameraY is 0.
        EXPECT_EQ(Engine::cameraY, 0);
    }
    Engine::SCALE = 1;
    engine->setZoom(2);
    EXPECT_EQ(Engine::screenWidth, 640);
    EXPECT_EQ(Engine::screenHeight, 360);
    rt::TraceCapture trace;
    // A zoom of 0 is refused with a trace, leaving the multiplier at 2 and the view at 640 by 360.
    engine->setZoom(0);
    EXPECT_TRUE(trace.contains("You cannot set Zoom less than or equal to 0"));
    EXPECT_EQ(Engine::screenWidth, 640);
    EXPECT_EQ(engine->zoomMultiplier, 2);
}

TEST_F(SceneEngine, SwitchingThroughTheGameScenesLeavesNothingBehind) {
    engine->enter = nullptr;
    const int32_t order[] = {0, 3, 2, 5, 7, 6, 8, 9, 10, 4};
    // A hundred rounds through ten scenes, one 15 ms frame each, ending on scene 4.
    for (int round = 0; round < 100; ++round) {
        for (int32_t id : order) {
            engine->switchScene(id);
            frame(15);
            ASSERT_EQ(engine->scene->ID, id);
        }
    }
    EXPECT_EQ(engine->master->numChildren(), 1);  // the title's one layer
    EXPECT_EQ(engine->getPhysicalWidth(), 128);   // 1280 pixels in physics units
}

namespace {
// A scene whose description and tile file are held in memory.
class MemoryScene : public Scene {
public:
    MemoryScene(int32_t id, std::string xml, std::vector<uint8_t> tiles)
        : Scene(id, "Fixture"), xml_(std::move(xml)), tiles_(std::move(tiles)) {}
    // Loads the held description and tile bytes under a file name built from the id, such as
    // scene-50.xml.
    void load() override { loadFrom(xml_, &tiles_, "scene-" + std::to_string(ID) + ".xml"); }

private:
    std::string xml_;
    std::vector<uint8_t> tiles_;
};

void putInt(std::vector<uint8_t>& out, int32_t v, int bytes) {
    // Writes the lowest bytes of v, most significant first: putInt(out, 24, 4) appends 00 00 00
    // 18, and -1 with 2 bytes appends FF FF.
    for (int b = bytes - 1; b >= 0; --b)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
}

kit::BitmapDataRef solid(int w, int h, uint32_t argb) {
    return std::make_shared<kit::BitmapData>(w, h, true, static_cast<int32_t>(argb));
}
uint32_t rgb(const kit::BitmapData& f, int x, int y) {
    return static_cast<uint32_t>(f.getPixel32(x, y)) & 0xFFFFFF;
}
}  // namespace

TEST_F(SceneEngine, FixtureSceneDrawsTilesAndBackgroundsThatFollowTheirScrollFactors) {
    using namespace com::vennic::models::scene;
    // Waits until the enter transition has finished, at most 60 frames, so it does not cover the
    // picture.
    for (int i = 0; i < 60 && engine->enter; ++i) frame(15);  // the start fade plays out
    ASSERT_FALSE(engine->enter);
    auto& resources = Data::get()->resources;
    // A tileset whose one tile is animated: green, then blue.
    auto set =
        std::make_shared<Tileset>(9001, 999, "Fixture", 1, 1, 32, 32, std::vector<TileRef>());
    auto flame = std::make_shared<Tile>(0, -1, "", 0, std::vector<int32_t>{100, 100}, nullptr,
                                        nullptr, set.get());
    // The 64-wide strip holds the tile's two frames, green on the left 32 pixels and blue on the
    // right.
    auto strip = solid(64, 32, 0xFF00FF00);
    strip->fillRect(kit::Rectangle(32, 0, 32, 32), static_cast<int32_t>(0xFF0000FF));
    flame->loadAnimationPixels(strip);
    set->tiles = {flame};
    set->pixels = solid(32, 32, 0xFF000000);
    set->setupTilesheet();
    resources[9001] = set;
    // A plain image that fits the view, a scrolling one and a repeating one with red and yellow
    // stripes 32 pixels wide that follows half the camera movement.
    auto plain = std::make_shared<com::vennic::models::background::ImageBackground>(
        9101, 999, "", std::vector<int32_t>{}, 0, 0, false);
    plain->img = solid(100, 100, 0xFFFF00FF);
    plain->frames = {plain->img};
    auto drifting = std::make_shared<com::vennic::models::background::ScrollingBackground>(
        9102, 999, "", std::vector<int32_t>{}, 0, 0, false, 10, 0);
    drifting->img = solid(64, 64, 0xFF00FFFF);
    drifting->frames = {drifting->img};
    auto striped = std::make_shared<com::vennic::models::background::ImageBackground>(
        9103, 999, "", std::vector<int32_t>{}, 0.5, 0, true);
    // Red in x 0 to 31 and yellow in x 32 to 63, repeating across the screen.
    striped->img = solid(64, 64, 0xFFFF0000);
    striped->img->fillRect(kit::Rectangle(32, 0, 32, 64), static_cast<int32_t>(0xFFFFFF00));
    striped->frames = {striped->img};
    resources[9101] = plain;
    resources[9102] = drifting;
    resources[9103] = striped;

    auto layer = [](const std::string& kind, int id, int order, const std::string& extra) {
        return "<" + kind + " id='" + std::to_string(id) + "' order='" + std::to_string(order) +
               "' name='L" + std::to_string(id) +
               "' scrollFactorX='1' scrollFactorY='1' opacity='100' blendMode='NORMAL' " + extra +
               "/>";
    };
    // The file orders 0 to 3 are reversed on load, so the tile layer is drawn on top, then the
    // plain, drifting and striped backgrounds down to the bottom; the scene is 2560 by 720.
    std::string xml =
        "<scene depth='1' width='2560' height='720' tilew='32' tileh='32' gravx='0' "
        "gravy='0'><actors/><snippets/>"
        "<joints/><regions/><terrainRegions/><terrain/><layers><color-bg red='0' green='0' "
        "blue='0'/>" +
        layer("layer", 0, 0, "") +
        layer("background", 1, 1, "rid='9101' customScrollFactor='false'") +
        layer("background", 2, 2, "rid='9102' customScrollFactor='false'") +
        layer("background", 3, 3, "rid='9103' customScrollFactor='false'") + "</layers></scene>";
    // Row 0 of the tile layer holds the animated tile, the rest nothing.
    std::vector<uint8_t> tiles;
    putInt(tiles, 8 + 16, 4);
    putInt(tiles, 0, 4);
    putInt(tiles, 0, 4);
    // Each run is four 16-bit fields, the second naming the tileset (-1 for none) and the last the
    // tile count: 80 tiles fill the first row of the 2560-wide scene, and 80 times 22 fill the 22
    // rows below it.
    for (auto [tileset, count] : {std::pair{9001, 80}, std::pair{-1, 80 * 22}}) {
        putInt(tiles, 0, 2);
        putInt(tiles, tileset, 2);
        putInt(tiles, 0, 2);
        putInt(tiles, count, 2);
    }
    GameModel::get()->scenes[50] = std::make_shared<MemoryScene>(50, xml, tiles);

    engine->switchScene(50);
    frame(15);
    ASSERT_EQ(engine->scene->ID, 50);
    auto first = picture();
    EXPECT_EQ(rgb(*first, 600, 10), 0x00FF00u);   // the tile's first frame
    EXPECT_EQ(rgb(*first, 50, 50), 0xFF00FFu);    // the plain image, fixed
    // At x 600 the stripe offset is 600 mod 64 = 24, in the red half.
    EXPECT_EQ(rgb(*first, 600, 400), 0xFF0000u);  // 600 is in a red stripe

    // The camera moves from the view's centre at 640 to 704, so the view starts 64 pixels to the
    // right.
    engine->moveCamera(640 + 64, 360);  // the view moves 64 pixels right
    for (int i = 0; i < 60; ++i) frame(10);
    auto later = picture();
    EXPECT_EQ(Engine::cameraX, -64);
    EXPECT_EQ(rgb(*later, 600, 10),
              flame->currFrame == 0 ? 0x00FF00u : 0x0000FFu);  // the tile's frame now
    EXPECT_EQ(rgb(*later, 50, 50), 0xFF00FFu);                 // still fixed
    // The striped layer moves 32 pixels, half of 64, so screen x 600 shows image x 632, and 632
    // mod 64 = 56 is in the yellow half.
    EXPECT_EQ(rgb(*later, 600, 400), 0xFFFF00u);  // moved by half the camera: 632 is yellow
    // The drifting image moved right by itself, out from behind the plain one.
    auto drift = std::dynamic_pointer_cast<ScrollingBitmap>(
        std::static_pointer_cast<layers::BackgroundLayer>(engine->layers.get(2))->getBitmap());
    ASSERT_TRUE(drift);
    const int x = static_cast<int>(drift->image1()->x);
    // The plain image covers x 0 to 99, so with the drifting image past 40, its point 60 pixels in
    // lies beyond the plain image, and row 40 is below the tile row.
    ASSERT_GT(x, 40);
    EXPECT_EQ(rgb(*later, x + 60, 40), 0x00FFFFu);
}

// Bad references met while the engine loads a scene: an actor type whose sprite id is its own id,
// a background layer whose resource is a sound and joints whose two ends name one actor are
// traced, and the scene loads and runs (the actor without a sprite, the layer without an image,
// no joints); a placed actor whose type id names a sound is an error that stops the load, naming
// the scene file, the element and the id.
TEST_F(SceneEngine, BadReferencesGoOnWithTheirFallBackOrStopTheLoad) {
    auto data = com::vennic::Data::get();
    auto type = data->resourceOfKind<actor::ActorType>(8);  // the title's art
    ASSERT_TRUE(type);
    type->spriteID = 8;
    // A sprite id that is the type's own id leaves the type without a sprite.
    type->loadGraphics();  // returns: no sprite to follow
    const std::string layers =
        "<layers><layer id='0' order='0' name='Stage' scrollFactorX='1' scrollFactorY='1' "
        "opacity='100' blendMode='normal'/><background id='1' order='1' name='Sky' "
        "scrollFactorX='0' scrollFactorY='0' opacity='100' blendMode='normal' rid='1' "
        "customScrollFactor='false'/></layers>";
    // One placed actor, aid 0, of the given type, and three joints whose two ends are both actor
    // 0.
    auto sceneWith = [&](int32_t placedType) {
        return "<scene depth='0' width='1280' height='720' tilew='32' tileh='32' gravx='0' "
               "gravy='0'><actors><actor aid='0' x='10' y='10' z='0' a='0' group='3' id='" +
               std::to_string(placedType) +
               "' c='false'/></actors><snippets/><joints><STICK_JOINT id='0' a1='0' a2='0' "
               "collide='false' damping='0' freq='0'/><HINGE_JOINT id='1' a1='0' a2='0' "
               "collide='false' limit='true' motor='true' lower='0' upper='1' torque='5' "
               "speed='1'/><SLIDING_JOINT id='2' a1='0' a2='0' collide='false' limit='true' "
               "motor='true' lower='0' upper='3' force='10' speed='1' x='0' "
               "y='1'/></joints><regions/><terrainRegions/><terrain/>" +
               layers + "</scene>";
    };
    GameModel::get()->scenes[50] =
        std::make_shared<MemoryScene>(50, sceneWith(8), std::vector<uint8_t>());
    rt::TraceCapture trace;
    engine->cleanup();
    engine->loadScene(50);
    // Each of the three joints, 0, 1 and 2, is traced and left out.
    for (int joint = 0; joint < 3; ++joint)
        EXPECT_TRUE(trace.contains("Joint " + std::to_string(joint) +
                                   ": actor 0 is joined to itself; left out"));
    EXPECT_TRUE(engine->joints.empty());
    // The trace names the file, the element, its line and what the resource id actually refers to.
    EXPECT_TRUE(
        trace.contains("scene-50.xml: element <background> (line 1): rid 1 names the "
                       "Sound 1,Kick, not an ImageBackground"));
    auto actors = engine->getActorsOfType(type);
    ASSERT_EQ(actors->size(), 1u);
    EXPECT_FALSE(actors->front()->sprite);
    // Ten frames later the scene is still running.
    for (int i = 0; i < 10; ++i) frame(15);
    EXPECT_EQ(engine->scene->ID, 50);

    GameModel::get()->scenes[51] =
        std::make_shared<MemoryScene>(51, sceneWith(5), std::vector<uint8_t>());
    engine->cleanup();
    // Only rt::TextError is caught; no throw is recorded as a failure, and any other exception
    // escapes the test.
    try {
        engine->loadScene(51);
        ADD_FAILURE() << "the load went on";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(),
                  "scene-51.xml: element <actor> (line 1): actor 0: id 5 names the Sound 5,Hi-hat, "
                  "not an ActorType");
    }
}
