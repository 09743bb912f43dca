// The scripting functions of layers and backgrounds on the headless engine with the game's data
// and a scene of hand-made layers.

#include <gtest/gtest.h>

#include "engine/api/ApiHarness.h"
#include "graphics/G.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/background/ImageBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"

namespace {

using namespace apitest;
using com::vennic::Data;
using com::vennic::models::background::ImageBackground;
using com::vennic::models::scene::Layer;
using com::vennic::models::scene::TileLayer;
using com::vennic::models::scene::layers::BackgroundLayer;
using com::vennic::models::scene::layers::RegularLayer;

// Replaces the game's scene with scene 51 and five layers whose IDs and names overlap. Layer 3 is
// named "front", layer 5 is named "3", and layer 6 is named "-1", so each lookup shows whether it
// went by ID or by name.
class LayerFunctions : public ApiHarness {
protected:
    std::shared_ptr<BackgroundLayer> sky;    // id 1, "sky"
    std::shared_ptr<Layer> ground;           // id 2, "ground", with tiles
    std::shared_ptr<Layer> three;            // id 3, "front"
    std::shared_ptr<Layer> namedThree;       // id 5, "3"
    std::shared_ptr<BackgroundLayer> minus;  // id 6, "-1"

    void SetUp() override {
        ApiHarness::SetUp();
        // The engine is cleaned up and the master's children removed first, so lookups find only
        // the five layers added below.
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(51, "Layers");
        engine->master->removeChildren();
        sky = std::make_shared<BackgroundLayer>(1, "sky", 0, 1, 1, 1, std::nullopt, -1, false);
        // Only the ground layer gets a tile layer, 4 by 4; the actor layers 3 and 5 have none.
        auto tiles = std::make_shared<TileLayer>(2, 1, engine->scene.get(), 4, 4);
        ground = Layer::create(2, "ground", 1, 0.5, 1, 1, std::nullopt, tiles);
        three = Layer::create(3, "front", 2, 1, 1, 1, std::nullopt, nullptr);
        namedThree = Layer::create(5, "3", 3, 1, 1, 1, std::nullopt, nullptr);
        minus = std::make_shared<BackgroundLayer>(6, "-1", 4, 1, 1, 1, std::nullopt, -1, false);
        // The layers are inserted at positions 0 to 4 in list order, with sky at the bottom and
        // minus on top.
        int order = 0;
        for (std::shared_ptr<RegularLayer> l : std::initializer_list<std::shared_ptr<RegularLayer>>{
                 sky, ground, three, namedThree, minus})
            engine->insertLayer(l, order++);
    }

    // Renders the whole stage at 1280 by 720 into the software device and returns its screen
    // bitmap for pixel checks.
    std::shared_ptr<kit::BitmapData> render() {
        renderer.renderStage(*kit::Lib::stage(), soft, 1280, 720);
        return soft.screen();
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
};

TEST_F(LayerFunctions, ReferenceTypeZeroIsAnIdAndAnyOtherAName) {
    // Type 0 reads "3" as an ID, so it finds the layer named "front". Type 1 reads it as a name
    // and finds layer 5.
    EXPECT_EQ(Script::getLayer(0, "3"), three);
    EXPECT_EQ(Script::getLayer(1, "3"), namedThree);
    // Any type other than 0, such as 7, also looks up by name.
    EXPECT_EQ(Script::getLayer(7, "sky"), sky);
    EXPECT_EQ(Script::getLayer(0, "99"), nullptr);
    EXPECT_EQ(Script::getLayer(1, "nothing"), nullptr);
    EXPECT_EQ(byName("getLayer", {rt::Value(0), rt::Value("2")}).as<Layer>(), ground);
    // The top and bottom are the actor layers 5 and 2. The background layers with IDs 1 and 6 are
    // not counted.
    EXPECT_EQ(Script::getTopLayer(), 5) << "the front actor layer";
    EXPECT_EQ(Script::getBottomLayer(), 2);
}

TEST_F(LayerFunctions, ShowHideAndFadeSetTheLayersOpacity) {
    Script::hideTileLayer(0, "3");
    // Hiding sets alpha to 0, and the opacity reads as a percentage: 0 here and 100 once the layer
    // is shown.
    EXPECT_EQ(Script::getTileLayerOpacity(0, "3"), 0);
    EXPECT_EQ(three->alpha, 0);
    Script::showTileLayer(0, "3");
    EXPECT_EQ(Script::getTileLayerOpacity(0, "3"), 100);
    Script::hideTileLayer(1, "sky");  // background layers too
    EXPECT_EQ(sky->alpha, 0);
    // Unknown references change nothing and read 0.
    Script::hideTileLayer(0, "99");
    Script::fadeTileLayerTo(0, "99", 0.5, 1);
    EXPECT_EQ(Script::getTileLayerOpacity(0, "99"), 0);

    // Without an easing the fade is linear: half way from 1 to 0.5 after half the time.
    Script::fadeTileLayerTo(0, "3", 0.5, 1);
    clock += 500;
    kit::Tweener::update();
    EXPECT_NEAR(three->alpha, 0.75, 1e-9);
    clock += 600;
    kit::Tweener::update();
    // The final alpha of 0.5 reads as 50 percent.
    EXPECT_NEAR(Script::getTileLayerOpacity(0, "3"), 50, 1e-9);
}

TEST_F(LayerFunctions, BlendModeReachesTheTilesOfActorLayersOnly) {
    Engine::cameraX = -101;
    Script::setBlendModeForLayer(0, "2", "MULTIPLY");
    // The blend mode reaches the ground layer's tiles.
    EXPECT_EQ(ground->tiles->blendName, "MULTIPLY");
    byName("setBlendModeForLayer", {rt::Value(1), rt::Value("sky"), rt::Value("ADD")});
    // A background layer keeps NORMAL even when it is named directly.
    EXPECT_EQ(sky->blendMode, "NORMAL");
    Script::setBlendModeForLayer(0, "3", "ADD");  // an actor layer without tiles: nothing to set
    // The camera is put back to 0 so later tests start from the usual position.
    Engine::cameraX = 0;
}

TEST_F(LayerFunctions, DrawingLayerFollowsTheLastSelection) {
    auto& g = *engine->g;
    Script::setDrawingLayer(0, "3");
    // Selecting a layer points both the drawing graphics and the canvas at that layer's overlays.
    EXPECT_EQ(g.graphics, three->overlay->graphics);
    EXPECT_EQ(g.canvas, three->bitmapOverlay);
    // No layer, or a layer without overlays, leaves the selection as it is.
    for (auto [type, ref] : {std::pair<int, const char*>{0, "99"}, {1, "sky"}}) {
        Script::setDrawingLayer(type, ref);
        EXPECT_EQ(g.canvas, three->bitmapOverlay) << ref;
    }
    // Transitioning to a layer does not change the drawing selection by itself.
    Script::transitionToLayer(sky);
    EXPECT_EQ(g.canvas, three->bitmapOverlay);
    Script::setDrawingLayerToSceneLayer();
    EXPECT_EQ(g.graphics, engine->transitionLayer->graphics);
    EXPECT_EQ(g.canvas, engine->transitionBitmapLayer);

    auto actor = std::make_shared<com::vennic::models::Actor>();
    actor->layerID = 5;
    // The actor's layerID of 5 selects layer 5's overlay; a null actor leaves that selection as it
    // is.
    Script::setDrawingLayerToActorLayer(actor);
    EXPECT_EQ(g.canvas, namedThree->bitmapOverlay);
    Script::setDrawingLayerToActorLayer(nullptr);
    EXPECT_EQ(g.canvas, namedThree->bitmapOverlay);
}

TEST_F(LayerFunctions, ColourBackgroundIsNoneOneColourOrAGradient) {
    for (int i = 0; i < 8; ++i) frame(100);  // the start fade runs its course
    // A single colour fills the whole 1280 by 720 screen, so two opposite corners both read red.
    Script::setColorBackground(0xFF0000);
    auto f = render();
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel(10, 10)), 0xFF0000u);
    EXPECT_EQ(static_cast<uint32_t>(f->getPixel(1270, 710)), 0xFF0000u);

    Script::setColorBackground(0x0000FF, 0xFF0000);
    f = render();
    const auto top = static_cast<uint32_t>(f->getPixel(640, 0)),
               bottom = static_cast<uint32_t>(f->getPixel(640, 719)),
               middle = static_cast<uint32_t>(f->getPixel(640, 360));
    // Blue at the top, red at the bottom, an even mix half way down.
    EXPECT_GT(top & 0xFF, (top >> 16) + 100) << std::hex << top;
    EXPECT_GT(bottom >> 16, (bottom & 0xFF) + 100) << std::hex << bottom;
    EXPECT_EQ(top >> 8 & 0xFF, 0u);
    // Half way down, red and blue each come to about 128, within 6 either way.
    EXPECT_NEAR(double(middle >> 16), 128, 6) << std::hex << middle;
    EXPECT_NEAR(double(middle & 0xFF), 128, 6) << std::hex << middle;

    // A second colour of TRANSPARENT is one colour; a first one clears the layer.
    byName("setColorBackground", {rt::Value(0x00FF00), rt::Value(-2)});
    // With the second colour transparent, the bottom row is the first colour, green.
    EXPECT_EQ(static_cast<uint32_t>(render()->getPixel(640, 719)), 0x00FF00u);
    Script::setColorBackground(-2, 0xFF0000);
    // A transparent first colour leaves the colour layer with no drawing commands at all.
    EXPECT_TRUE(engine->colorLayer->graphics->commands().empty());
}

TEST_F(LayerFunctions, BackgroundLayersAreSwappedAddedAndRemoved) {
    auto& data = *Data::get();
    // Two backgrounds share the name "dupe". The lookup takes the one with ID 902, and an unknown
    // name keeps it.
    auto first =
        std::make_shared<ImageBackground>(901, -1, "dupe", std::vector<int32_t>{}, 0, 0, false);
    auto last =
        std::make_shared<ImageBackground>(902, -1, "dupe", std::vector<int32_t>{}, 0, 0, false);
    data.resources[901] = first;
    data.resources[902] = last;
    Script::changeBackground(1, "sky", "dupe");
    EXPECT_EQ(sky->resourceID, 902) << "the last of the name";
    Script::changeBackground(1, "sky", "no such background");
    EXPECT_EQ(sky->resourceID, 902);
    // Layer 3 is an actor layer, so changing its background does nothing.
    Script::changeBackground(0, "3", "dupe");  // not a background layer
    // Both entries are erased so the shared game data is as before for later tests.
    data.resources.erase(901);
    data.resources.erase(902);

    auto picture = std::make_shared<kit::BitmapData>(4, 4, true, static_cast<int32_t>(0xFF00FF00u));
    // A null image leaves the sky layer without a bitmap; a real picture becomes its bitmap data.
    Script::changeBackgroundImage(0, "1", nullptr);
    EXPECT_FALSE(sky->bitmap);
    Script::changeBackgroundImage(0, "1", picture);
    ASSERT_TRUE(sky->bitmap);
    EXPECT_EQ(sky->bitmap->bitmapData, picture);

    testing::internal::CaptureStdout();
    // An unknown background name prints a message and adds no layer.
    Script::addBackground("no such background", "extra", 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Background does not exist: no such background"),
              std::string::npos);
    EXPECT_EQ(Script::getLayer(1, "extra"), nullptr);

    const size_t before = engine->backgroundLayers.size();
    // The added layer has no resource (-1), order 1, scroll factor x 0, full alpha, and an ID
    // above the largest used so far, 6.
    Script::addBackgroundFromImage(picture, true, "extra", 1);
    auto added = std::dynamic_pointer_cast<BackgroundLayer>(Script::getLayer(1, "extra"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->resourceID, -1);
    EXPECT_EQ(added->order, 1);
    EXPECT_EQ(added->scrollFactorX, 0);
    EXPECT_EQ(added->alpha, 1);
    EXPECT_GT(added->ID, 6);
    EXPECT_EQ(engine->backgroundLayers.size(), before + 1);

    // removeBackground leaves an actor layer in place; a background layer named by reference type
    // 1 is removed from backgroundLayers.
    Script::removeBackground(0, "3");  // an actor layer stays
    EXPECT_EQ(Script::getLayer(0, "3"), three);
    byName("removeBackground", {rt::Value(1), rt::Value("extra")});
    EXPECT_EQ(Script::getLayer(1, "extra"), nullptr);
    EXPECT_EQ(engine->backgroundLayers.size(), before);
}

TEST_F(LayerFunctions, ScrollSettingsReachTheLayersTheReferenceNames) {
    // The 8 by 8 picture is filled with -1, all bits set. Loading it gives each background layer a
    // bitmap child.
    auto picture = std::make_shared<kit::BitmapData>(8, 8, true, -1);
    sky->loadFromImg(picture, true);
    minus->loadFromImg(picture, true);
    auto velocity = [](const BackgroundLayer& l) {
        auto child =
            std::dynamic_pointer_cast<com::vennic::models::scene::ScrollingBitmap>(l.getBitmap());
        // A bitmap that is not a ScrollingBitmap reads as -1, so a missing scroll child cannot
        // pass as speed 0.
        return child ? child->xVelocity : -1;
    };
    // Type 1 reads "-1" as a name, so only minus gets the speed.
    Script::setScrollSpeedForBackground(1, "-1", 3, 0);  // the layer named "-1" only
    EXPECT_EQ(velocity(*minus), 3);
    EXPECT_EQ(velocity(*sky), 0);
    // Type 0 with the ID -1 reaches every background layer, sky and minus alike.
    Script::setScrollSpeedForBackground(0, "-1", 5, 0);  // every background layer
    EXPECT_EQ(velocity(*minus), 5);
    EXPECT_EQ(velocity(*sky), 5);

    // The scroll factors reach an actor layer found by its ID, and a background layer found by its
    // name.
    Script::setScrollFactorForLayer(0, "2", 0.25, 0.75);
    EXPECT_EQ(ground->scrollFactorX, 0.25);
    EXPECT_EQ(ground->scrollFactorY, 0.75);
    Script::setScrollFactorForLayer(1, "sky", 0.5, 0.5);
    EXPECT_EQ(sky->scrollFactorX, 0.5);
}

}  // namespace
