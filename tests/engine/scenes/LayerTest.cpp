// Scene layers following the camera: tile redraw marks, screen-fixed overlays, background layers
// and the scrolling bitmap of repeating and scrolling backgrounds.
#include "SceneFixture.h"
#include "models/Scene.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Layer.h"
#include "models/scene/ScrollingBitmap.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "rt/Trace.h"

using namespace scenetest;
using namespace com::vennic::models;
using namespace com::vennic::models::scene;
using com::vennic::models::background::ImageBackground;
using com::vennic::models::background::ScrollingBackground;
using com::vennic::models::scene::layers::BackgroundLayer;

namespace {

// Shared setup for the layer tests: a scene with 32 by 32 pixel tiles and a 640 by 480 view.
class Layers : public GameData {
protected:
    Scene scene{1, "Layers"};

    void SetUp() override {
        GameData::SetUp();
        view(1, 640, 480);
        scene.tileWidth = 32;
        scene.tileHeight = 32;
    }

    // A layer with the given scroll factors over a 4 by 4 tile layer of the fixture's scene.
    LayerRef layer(double factorX, double factorY) {
        return Layer::create(0, "L", 0, factorX, factorY, 1, std::nullopt,
                             std::make_shared<TileLayer>(0, 0, &scene, 4, 4));
    }

    // A background layer showing an image background of the given size and kind.
    static std::shared_ptr<BackgroundLayer> backgroundLayer(std::shared_ptr<ImageBackground> model,
                                                            bool customScroll = false,
                                                            double factor = 1) {
        // When customScroll is false, load may replace the given factor, as the plain-image test
        // shows; when true, the factor passed here is kept.
        auto l = std::make_shared<BackgroundLayer>(3, "B", 0, factor, factor, 1, std::nullopt, -777,
                                                   customScroll);
        l->model = std::move(model);
        return l;
    }
    static std::shared_ptr<ImageBackground> image(int32_t w, int32_t h, bool repeats = false,
                                                  std::vector<int32_t> durations = {}) {
        auto bg =
            std::make_shared<ImageBackground>(-5, 999, "", std::move(durations), 0, 0, repeats);
        bg->img = coordinateImage(w, h);
        // One frame per duration, all the same bitmap, and a single frame when there are no
        // durations.
        bg->frames.assign(std::max<size_t>(1, bg->durations.size()), bg->img);
        return bg;
    }
};

}  // namespace

TEST_F(Layers, TilesAreMarkedForRedrawOnlyWhenTheViewCrossesATile) {
    LayerRef l = layer(1, 1);
    // A new layer starts marked as moved.
    EXPECT_TRUE(l->cameraMoved);
    l->updatePosition(0, 0, 10);
    EXPECT_EQ(l->cameraOldX, 0);
    l->cameraMoved = false;
    // The tile index truncates toward zero: -31 divided by 32 is still tile 0, so no redraw mark,
    // while -32 reaches tile -1 and sets the mark and cameraOldX.
    l->updatePosition(-31, 0, 10);
    EXPECT_FALSE(l->cameraMoved);
    l->updatePosition(-32, 0, 10);
    EXPECT_TRUE(l->cameraMoved);
    EXPECT_EQ(l->cameraOldX, -1);
}

TEST_F(Layers, OverlaysStayOnScreenAndTheLayerFollowsItsScrollFactor) {
    struct Case {
        bool snap;
        double cameraX;
        double overlayX, layerX;
    };
    // With a scroll factor of 0.5 the layer sits at half the camera, -5.25 or -5.3 shown as -5 and
    // -100 as -50; the overlays sit at the negated camera so they stay on screen, where pixel
    // snapping turns 10.5 into 10 and 10.6 into 11 and without it both become 10.
    for (const Case& c :
         {Case{true, -10.5, 10, -5}, Case{false, -10.5, 10, -5}, Case{true, -10.6, 11, -5},
          Case{false, -10.6, 10, -5}, Case{false, -100, 100, -50}}) {
        // Pixel snapping is a global setting, so each case sets it before making its layer.
        com::vennic::GameConfig::current().pixelsnap = c.snap;
        LayerRef l = layer(0.5, 1);
        l->updatePosition(c.cameraX, 0, 10);
        EXPECT_EQ(l->overlay->x, c.overlayX) << c.snap << " " << c.cameraX;
        EXPECT_EQ(l->bitmapOverlay->x, c.overlayX) << c.snap << " " << c.cameraX;
        EXPECT_EQ(l->x, c.layerX) << c.snap << " " << c.cameraX;
    }
}

TEST_F(Layers, PlainImageScrollsSoThatItsFarEdgeMeetsTheScenes) {
    Engine::sceneWidth = 2000;
    Engine::sceneHeight = 480;
    view(1, 500, 480);
    struct Case {
        int32_t width;
        double factor;
        double layerX;  // at a camera x of -299
    };
    // Only the 1000-wide image lies between the 500-wide view and the 2000-wide scene: its factor
    // is (1000 - 500) / (2000 - 500) = 1/3, so at camera x -299 the layer is at -99.67, shown as
    // -99; the widths 2000, 500 and 400 get a factor of 0 and stay at 0.
    for (const Case& c :
         {Case{1000, 1.0 / 3, -99}, Case{2000, 0, 0}, Case{500, 0, 0}, Case{400, 0, 0}}) {
        auto l = backgroundLayer(image(c.width, 480));
        l->load();
        EXPECT_DOUBLE_EQ(l->scrollFactorX, c.factor) << c.width;
        // The image is 480 high, as are the view and the scene, so it never scrolls vertically.
        EXPECT_EQ(l->scrollFactorY, 0) << c.width;
        EXPECT_EQ(l->getBitmap(), l->bitmap);
        l->updatePosition(-299, -20, 10);
        EXPECT_EQ(l->x, c.layerX) << c.width;
    }
    // The layer's own factors win when it asks for them.
    auto custom = backgroundLayer(image(1000, 480), true, 0.25);
    custom->load();
    EXPECT_EQ(custom->scrollFactorX, 0.25);
}

TEST_F(Layers, LoadingAgainReplacesTheShownImage) {
    auto l = backgroundLayer(image(100, 100));
    l->load();
    auto first = l->getBitmap();
    // A second load swaps the shown bitmap rather than adding one, so one child remains.
    l->load();
    EXPECT_EQ(l->numChildren(), 1);
    EXPECT_NE(l->getBitmap(), first);
    // Loading an image with true as the second argument shows a ScrollingBitmap as the layer's
    // only child.
    l->loadFromImg(coordinateImage(50, 50), true);
    ASSERT_EQ(l->numChildren(), 1);
    EXPECT_EQ(l->getChildAt(0), l->getBitmap());
    EXPECT_TRUE(std::dynamic_pointer_cast<ScrollingBitmap>(l->getBitmap()));
}

TEST_F(Layers, BackgroundWithoutImageIsReportedAndShowsNothing) {
    rt::TraceCapture trace;
    auto l = backgroundLayer(nullptr);
    l->load();
    auto noImage = backgroundLayer(image(10, 10));
    noImage->model->img = nullptr;
    noImage->load();
    // A null model and a model with a null image each trace one warning, and neither layer gets a
    // child.
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].message, "Warning: Could not load a background. Ignoring...");
    EXPECT_EQ(l->numChildren(), 0);
    EXPECT_EQ(noImage->numChildren(), 0);
    l->updatePosition(-10, 0, 10);
    // A layer with nothing to show still follows the camera at its factor of 1.
    EXPECT_EQ(l->x, -10);
}

TEST_F(Layers, ScrollingBitmapDriftsByItsVelocityAndWrapsAfterAWholeImage) {
    Engine::SCALE = 2;
    auto bitmap = ScrollingBitmap::create(coordinateImage(100, 100), 30, 0);
    ScrollingBitmap& b = *bitmap;
    std::vector<double> xP;
    // With SCALE at 2 and a velocity of 30, each 10 ms update moves xP by 6, so 16 updates reach
    // 96 and the 17th, which would reach 102, wraps to 0 rather than 2.
    for (int step = 1; step <= 17; ++step) {
        b.update(0, 0, 10);
        xP.push_back(b.xP);
    }
    EXPECT_EQ(xP[0], 6);
    EXPECT_EQ(xP[15], 96);
    EXPECT_EQ(xP[16], 0);  // 102 is past the image's width
    // Three images sit side by side, the copies one image width of 100 to each side of the first.
    EXPECT_EQ(b.image1()->x, 0);
    EXPECT_EQ(b.images[1]->x, -100);  // the copy on the left
    b.update(0, 0, 10);
    EXPECT_EQ(b.image1()->x, 6);
    EXPECT_EQ(b.images[2]->x, 106);  // the copy on the right
}

TEST_F(Layers, ScrollSpeedAndFactorChangesTakeEffectOnTheScrollingBitmap) {
    // A repeating 100-wide image is narrower than the view, so its factor is 0 and it does not
    // follow the camera.
    auto l = backgroundLayer(image(100, 100, true));
    l->load();
    auto bitmap = std::dynamic_pointer_cast<ScrollingBitmap>(l->getBitmap());
    ASSERT_TRUE(bitmap);
    l->updatePosition(-40, 0, 10);
    EXPECT_EQ(bitmap->image1()->x, 0);  // parallax 0, no velocity: it stays

    // A speed of 50 moves xP by 5 in one 10 ms update; setting the speed back to 0 stops it there.
    l->setScrollSpeed(50, 0);
    l->updatePosition(-40, 0, 10);
    EXPECT_EQ(bitmap->xP, 5);
    l->setScrollSpeed(0, 0);
    l->updatePosition(-40, 0, 10);
    EXPECT_EQ(bitmap->xP, 5);

    // After the factor changes to 0.5, the first image sits at half the camera's -40.
    l->setScrollFactor(0.5, 0);
    EXPECT_EQ(l->scrollFactorX, 0.5);
    l->updatePosition(-40, 0, 10);
    EXPECT_EQ(bitmap->image1()->x, -20);
}

TEST_F(Layers, ScrollingBackgroundGetsItsVelocityAndRepeatsFromTheModel) {
    // A ScrollingBackground with velocities 20 and -10 and no repeat: one 10 ms update moves the
    // only image to 2, -1, which fits velocity times 10 ms over 100, as do the 50 and 30 cases
    // above.
    auto model = std::make_shared<ScrollingBackground>(-6, 999, "", std::vector<int32_t>{}, 0, 0,
                                                       false, 20, -10);
    model->img = coordinateImage(64, 64);
    model->frames = {model->img};
    auto l = backgroundLayer(model);
    l->load();
    auto bitmap = std::dynamic_pointer_cast<ScrollingBitmap>(l->getBitmap());
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(bitmap->repeats);
    EXPECT_EQ(bitmap->numChildren(), 1);
    l->updatePosition(0, 0, 10);
    EXPECT_EQ(bitmap->image1()->x, 2);
    EXPECT_EQ(bitmap->image1()->y, -1);
}

TEST_F(Layers, AnimatedBackgroundShowsTheNextFrameOnceAFrameLasted) {
    auto model = image(10, 10, false, {100, 100});
    // Two frames of 100 ms each; the frames and img set by image() are replaced here.
    model->frames = {coordinateImage(10, 10), coordinateImage(12, 12)};
    model->img = model->frames[0];
    auto l = backgroundLayer(model);
    l->load();
    ASSERT_TRUE(l->isAnimated);
    // Nine 10 ms updates make 90 ms, still frame 0; the tenth reaches 100 ms, so the layer shows
    // frames[1] and its frame timer starts again from 0.
    for (int i = 0; i < 9; ++i) l->updatePosition(0, 0, 10);
    EXPECT_EQ(l->currIndex, 0);
    l->updatePosition(0, 0, 10);
    EXPECT_EQ(l->currIndex, 1);
    EXPECT_EQ(l->currTime, 0);
    EXPECT_EQ(l->bitmap->bitmapData, model->frames[1]);
}
