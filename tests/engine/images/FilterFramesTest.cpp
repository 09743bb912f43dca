// Colour filters and images in the running engine, rendered through the software device and
// through GL (SDL's offscreen driver with Mesa's llvmpipe), with the same probes on both: actors of
// the drum type under each filter descriptor, and a scene behaviour that calls the scripting
// functions by name.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "engine/GameConfig.h"
#include "engine/core/EngineHarness.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/SheetAnimation.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "kit/render/GlWindow.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/scene/Layer.h"

namespace scripts {

// A scene behaviour that puts a background, a HUD image and a filtered actor on the screen
// through the scripting functions, each called by name as a script's code calls them.
class Design_ColourProbe : public com::vennic::behavior::SceneScript {
    // RT_DEFINE_CLASS below registers this class under "scripts.Design_ColourProbe". The behaviour
    // in the second test names that class so the runtime can create it.
    RT_CLASS(Design_ColourProbe)
public:
    Design_ColourProbe(int32_t p, const rt::Value& e) : SceneScript(p, e) {}
    // Kept so that the test can find the created actor after initScripts has run init.
    rt::Ref actor;

    // Calls a static function of the scripting class by its name through the runtime, the way
    // script code reaches it.
    static rt::Value call(const char* name, std::vector<rt::Value> args) {
        return rt::callStatic(Script::staticClass(), name, args);
    }

    // Background first, then a 20 by 10 transparent bitmap filled yellow, wrapped and attached to
    // the HUD at (1000, 600). Then a drum at (300, 200) in front, and a negative filter given as a
    // one-element list. The test probes inside the HUD image at (1005, 605) and just past its
    // right edge at (1021, 605).
    void init() override {
        call("setColorBackground", {rt::Value(0x2040C0)});
        auto square = std::make_shared<kit::BitmapData>(20, 10, true, 0);
        call("fillImage", {rt::Value(square), rt::Value(0xFFFF00)});
        auto shown = rt::createInstance("com.vennic.graphics.BitmapWrapper",
                                        {rt::Value(std::make_shared<kit::Bitmap>(square))});
        call("attachImageToHUD", {rt::Value(shown), rt::Value(1000), rt::Value(600)});
        rt::Value drum = call("getActorTypeByName", {rt::Value("Drum")});
        actor =
            call("createActor", {drum, rt::Value(300), rt::Value(200), rt::Value(Script::FRONT)})
                .asObject();
        rt::Value negative = call("createNegativeFilter", {});
        rt::callMethod(*actor, "setFilter",
                       std::vector<rt::Value>{rt::Value(rt::List::make({negative}))});
    }
};

RT_DEFINE_CLASS(Design_ColourProbe, "scripts.Design_ColourProbe",
                com::vennic::behavior::SceneScript) {
    // Declares the (int32_t, Value) constructor that createInstance uses. It matches the
    // constructor above.
    c.ctor<int32_t, rt::Value>();
}

}  // namespace scripts

namespace {

using com::vennic::models::Actor;
using com::vennic::models::scene::Layer;
using enginetest::Engine;
using enginetest::Script;
using kit::BitmapData;

enum class Device { Software, GL };
constexpr int W = 1280, H = 720;

// The cast to unsigned makes t >> 24 give the alpha byte without sign extension.
uint32_t argbAt(const BitmapData& img, int x, int y) {
    return static_cast<uint32_t>(img.getPixel32(x, y));
}

// The channels of a pixel after a filter, as a function of the unfiltered channels.
using Rule = std::function<void(int& r, int& g, int& b)>;

// A colour-matrix descriptor applied to one pixel: weighted sums with offsets, values above 254
// becoming 255 and below 1 becoming 0, the rest cut to whole numbers.
Rule matrixRule(const rt::ListRef& d) {
    // Descriptor entries 1 to 20 are read as a matrix of four rows by five, row by row. Red uses
    // m[0..4], green m[5..9] and blue m[10..14], with the fifth value of each row as the offset.
    // Worked values: 254.6 becomes 255, 0.7 becomes 0, and 100.9 becomes 100.
    std::vector<double> m;
    for (int i = 1; i <= 20; ++i) m.push_back(d->get(i).number());
    return [m](int& r, int& g, int& b) {
        auto channel = [](double v) { return v > 254 ? 255 : v < 1 ? 0 : static_cast<int>(v); };
        const double R = r, G = g, B = b;
        r = channel(m[0] * R + m[1] * G + m[2] * B + m[4]);
        g = channel(m[5] * R + m[6] * G + m[7] * B + m[9]);
        b = channel(m[10] * R + m[11] * G + m[12] * B + m[14]);
    };
}

// The engine harness combined with the device parameter, so each test runs once in software and
// once on GL.
class FilterFrames : public enginetest::EngineHarness,
                     public ::testing::WithParamInterface<Device> {
protected:
    std::shared_ptr<com::vennic::models::actor::ActorType> drum;
    std::shared_ptr<BitmapData> png;

    void SetUp() override {
        // The class must be registered before a behaviour asks for it by name.
        rt::registerClasses<scripts::Design_ColourProbe>();
        prepare();
        // Unsmoothed, so that each pixel of the frame is its texel on both devices.
        com::vennic::GameConfig::current().antialias = false;
        // The backend must be installed and the window open before startEngine.
        if (GetParam() == Device::Software) {
            backend = std::make_shared<kit::HeadlessBackend>(&soft);
            kit::Lib::useBackend(backend);
            kit::Lib::open(W, H, 65, 0, 152, "Clattermoor");
        } else {
            kit::Lib::useBackend(kit::makeSdlBackend());
            OPEN_GL_WINDOW_OR_SKIP(W, H, 65, 0, 152, "Clattermoor");
        }
        startEngine();
        for (int i = 0; i < 8; ++i) frame(100);  // the start fade runs its course
        // After the start fade, the current scene's content is discarded and replaced by an empty
        // scene with one actors layer at index 0, so only what a test creates is drawn.
        withoutTransitions();
        engine->cleanup();
        engine->scene = std::make_shared<com::vennic::models::Scene>(51, "Filters");
        engine->master->removeChildren();
        auto layer = Layer::create(1, "actors", 0, 1, 1, 1, std::nullopt, nullptr);
        engine->insertLayer(layer, 0);
        engine->actorsPerLayer.set(layer->ID, layer->actorContainer);  // as a scene load does
        Engine::cameraX = Engine::cameraY = 0;
        drum = Script::getActorTypeByName("Drum");
        ASSERT_TRUE(drum);
        // The drum's picture as a file. The checks compare each actor's own image and the rendered
        // frame with these pixels.
        png = BitmapData::load(std::string(CLATTER_SOURCE_DIR) +
                               "/game/assets/graphics/1x/sprite-19-0.png");
    }

    void TearDown() override {
        EngineHarness::TearDown();
        // Restores the flag from the game's asset settings, not from a saved value.
        com::vennic::GameConfig::current().antialias = scripts::MyAssets::antialias;
    }

    // Advances one 16 ms frame first, so that new actors and filters take effect, then renders the
    // stage. The software screen is cloned so that a frame the caller keeps is not changed by a
    // later render.
    std::shared_ptr<BitmapData> render() {
        frame(16);
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), W, H);
        if (GetParam() == Device::Software) return soft.screen()->clone();
        return static_cast<kit::GlDevice*>(b->device())->readPixels(W, H);
    }

    static std::shared_ptr<BitmapData> ownImage(const Actor& a) {
        // at() throws if the actor has no animation named "0".
        return a.animationMap.at("0")->tilesheet->image();
    }

    // Where the actor's frame starts in the rendered screen.
    static std::pair<int, int> frameOrigin(const Actor& a) {
        // The bounds are rounded to the nearest pixel; 99.5 becomes 100.
        auto box = a.currAnimation->getBounds(nullptr);
        return {static_cast<int>(std::lround(box->x)), static_cast<int>(std::lround(box->y))};
    }

    // Expects each opaque texel of the drum's picture, filtered by the rule and multiplied by the
    // tint fractions, at its place in the frame, within 2 per channel. Returns how many it probed.
    int expectFrame(const BitmapData& f, const Actor& a, const Rule& rule, double tr = 1,
                    double tg = 1, double tb = 1) {
        auto [ox, oy] = frameOrigin(a);
        int probed = 0, wrong = 0;
        for (int v = 0; v < png->height(); v += 3)
            for (int u = 0; u < png->width(); u += 3) {
                uint32_t t = argbAt(*png, u, v);
                if ((t >> 24) != 0xFF || ox + u >= W || oy + v >= H) continue;
                int r = t >> 16 & 0xFF, g = t >> 8 & 0xFF, b = t & 0xFF;
                rule(r, g, b);
                const int want[3] = {int(std::lround(r * tr)), int(std::lround(g * tg)),
                                     int(std::lround(b * tb))};
                uint32_t p = argbAt(f, ox + u, oy + v);
                const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
                ++probed;
                // wrong counts every wrong channel, but only the first five are reported in
                // detail.
                for (int c = 0; c < 3; ++c)
                    if (std::abs(got[c] - want[c]) > 2 && wrong++ < 5)
                        ADD_FAILURE() << "texel (" << u << ", " << v << ") shows " << std::hex << p
                                      << ", channel " << c << " should be " << std::dec << want[c];
            }
        EXPECT_EQ(wrong, 0);
        return probed;
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
};

TEST_P(FilterFrames, EachDescriptorChangesTheActorsOwnPixelsAndItsFrame) {
    const Rule none = [](int&, int&, int&) {};
    // tint holds per-channel factors applied in the rendered frame only, on top of the rule's
    // output.
    struct Case {
        const char* what;
        rt::ListRef descriptor;
        Rule rule;
        double tint[3];
    };
    // Each descriptor is made once, so matrixRule reads the very list that is passed to setFilter.
    auto sepia = Script::createSepiaFilter(), hue = Script::createHueFilter(90),
         saturation = Script::createSaturationFilter(30),
         brightness = Script::createBrightnessFilter(-20);
    const Case cases[] = {
        {"grayscale",
         Script::createGrayscaleFilter(),
         [](int& r, int& g, int& b) {
             // The mean is truncated: (10 + 20 + 31) / 3 = 20.33 gives 20.
             r = g = b = std::clamp(static_cast<int>((r + g + b) / 3.0), 0, 255);
         },
         {1, 1, 1}},
        {"negative",
         Script::createNegativeFilter(),
         [](int& r, int& g, int& b) {
             r = 255 - r;
             g = 255 - g;
             b = 255 - b;
         },
         {1, 1, 1}},
        {"tint", Script::createTintFilter(0xFF8040), none, {1, 128 / 255.0, 64 / 255.0}},
        {"sepia", sepia, matrixRule(sepia), {1, 1, 1}},
        {"hue", hue, matrixRule(hue), {1, 1, 1}},
        {"saturation", saturation, matrixRule(saturation), {1, 1, 1}},
        {"brightness", brightness, matrixRule(brightness), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto filtered = Script::createActor(drum, 100, 100, Script::FRONT);
        // A second drum, unfiltered, shows that the filter changes only the filtered actor's copy
        // of the picture.
        auto other = Script::createActor(drum, 700, 100, Script::FRONT);
        ASSERT_TRUE(filtered && other);
        filtered->setFilter(rt::List::make({rt::Value(c.descriptor)}));

        // The actor's own copy of its picture follows the rule; clear pixels stay as they are.
        auto own = ownImage(*filtered);
        ASSERT_EQ(own->width(), png->width());
        int changedClear = 0, wrongOpaque = 0;
        for (int y = 0; y < png->height(); ++y)
            for (int x = 0; x < png->width(); ++x) {
                const uint32_t t = argbAt(*png, x, y), got = argbAt(*own, x, y);
                // Fully clear texels must come through unchanged, whatever the filter does to
                // colours.
                if ((t >> 24) == 0) {
                    changedClear += got != t;
                    continue;
                }
                int r = t >> 16 & 0xFF, g = t >> 8 & 0xFF, b = t & 0xFF;
                c.rule(r, g, b);
                // Alpha is kept from the source texel, and only the colour channels follow the
                // rule.
                const uint32_t want =
                    (t & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
                wrongOpaque += got != want;
            }
        EXPECT_EQ(changedClear, 0);
        EXPECT_EQ(wrongOpaque, 0);
        EXPECT_EQ(ownImage(*other)->getPixels(*png->rect()), png->getPixels(*png->rect()))
            << "the other actor";

        auto f = render();
        // More than 500 sampled opaque texels must have been checked, so an actor that is off
        // screen or mostly clipped fails.
        EXPECT_GT(expectFrame(*f, *filtered, c.rule, c.tint[0], c.tint[1], c.tint[2]), 500);
        expectFrame(*f, *other, none);

        // Clearing the filters must restore the original pixels, both in the actor's image and in
        // the next frame.
        filtered->clearFilters();
        EXPECT_EQ(ownImage(*filtered)->getPixels(*png->rect()), png->getPixels(*png->rect()));
        expectFrame(*render(), *filtered, none);
        // Both actors are removed, so the next case starts with an empty layer.
        engine->removeActor(filtered);
        engine->removeActor(other);
    }
}

TEST_P(FilterFrames, ASceneBehaviourPutsABackgroundAHudImageAndAFilteredActorOnScreen) {
    // The behaviour is built with the class name registered above and the engine as its owner
    // reference.
    auto behavior = std::make_shared<com::vennic::behavior::Behavior>(
        rt::Value(), rt::Ref(rt::Ref(), engine.get()), 0, "Colours", "scripts.Design_ColourProbe",
        true, false, rt::StrMap::make(), "scene", false);
    // The scene's behaviour manager, as a scene load makes it; the behaviour does not own the
    // engine.
    engine->behaviors = std::make_shared<com::vennic::behavior::BehaviorManager>();
    // initScripts creates the script and runs its init.
    engine->behaviors->add(behavior);
    engine->behaviors->initScripts();
    auto probe = std::dynamic_pointer_cast<scripts::Design_ColourProbe>(behavior->script);
    ASSERT_TRUE(probe);
    auto actor = std::dynamic_pointer_cast<Actor>(probe->actor);
    ASSERT_TRUE(actor);

    auto f = render();
    auto rgb = [&](int x, int y) { return argbAt(*f, x, y) & 0xFFFFFFu; };
    auto near = [](uint32_t got, uint32_t want) {
        for (int s : {16, 8, 0})
            if (std::abs(int(got >> s & 0xFF) - int(want >> s & 0xFF)) > 2) return false;
        return true;
    };
    // Opposite corners of the screen show the background colour set by the script.
    EXPECT_TRUE(near(rgb(5, 5), 0x2040C0)) << std::hex << rgb(5, 5) << " (background)";
    EXPECT_TRUE(near(rgb(1270, 710), 0x2040C0)) << std::hex << rgb(1270, 710);
    EXPECT_TRUE(near(rgb(1005, 605), 0xFFFF00)) << std::hex << rgb(1005, 605) << " (HUD image)";
    EXPECT_TRUE(near(rgb(1021, 605), 0x2040C0)) << std::hex << rgb(1021, 605) << " (beside it)";
    const Rule negative = [](int& r, int& g, int& b) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    };
    // The drum the script created must appear with every sampled texel inverted.
    EXPECT_GT(expectFrame(*f, *actor, negative), 500);
}

INSTANTIATE_TEST_SUITE_P(Devices, FilterFrames, ::testing::Values(Device::Software, Device::GL),
                         [](const auto& info) {
                             // The test names end in Software or GL.
                             return info.param == Device::Software ? "Software" : "GL";
                         });

}  // namespace
