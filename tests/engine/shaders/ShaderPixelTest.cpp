// Screen effects over a one-colour scene drawn by the engine's layers, on the software device
// (which draws the scene without effects) and through GL, where each effect and chain is checked
// against the colour its formulas give.

#include <functional>

#include "engine/GameConfig.h"
#include "engine/shaders/ShaderHarness.h"
#include "graphics/shaders/BloomShader.h"
#include "graphics/shaders/BlurShader.h"
#include "graphics/shaders/CSBShader.h"
#include "graphics/shaders/GrayscaleShader.h"
#include "graphics/shaders/HueShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/SepiaShader.h"
#include "graphics/shaders/SharpenShader.h"
#include "graphics/shaders/TintShader.h"
#include "rt/ClassInfo.h"
#include "rt/Trace.h"

namespace {

using namespace com::vennic::graphics::shaders;
using com::vennic::GameConfig;
using shadertest::Device;

class ShaderPixels : public shadertest::ShaderHarness,
                     public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        openOn(GetParam());
        // Passes the size of the window, as they are when the stage fills it: the neighbour
        // samples of sharpen, blur and bloom then fall on the scene.
        GameConfig::current().stageWidth = W;
        GameConfig::current().stageHeight = H;
    }
    bool gl() const { return GetParam() == Device::GL; }

    // Every pixel probed shows `rgb`.
    void expectScreen(const kit::BitmapData& f, uint32_t rgb) {
        for (auto [x, y] :
             {std::pair{1, 1}, {W / 2, H / 2}, {W - 2, H - 2}, {W - 2, 1}, {1, H - 2}})
            expectRgb(f, x, y, rgb);
    }
};

struct Case {
    const char* name;
    std::function<void()> enable;  // makes and enables the effect or chain
    uint32_t expected;             // on GL, over the scene (200, 100, 50)
};

TEST_P(ShaderPixels, EffectsAndChainsOverTheScene) {
    const std::vector<Case> cases = {
        {"invert", [] { std::make_shared<InvertShader>()->enable(); }, 0x379BCD},
        {"grayscale", [] { std::make_shared<GrayscaleShader>()->enable(); }, 0x7C7C7C},
        {"hue 0", [] { std::make_shared<HueShader>(0.0)->enable(); }, SCENE},
        {"tint half orange", [] { std::make_shared<TintShader>(0xFF8000, 0.5)->enable(); },
         0xE47219},
        {"brightness half", [] { CSBShader::create("brightness", 0.5)->enable(); }, 0x643219},
        // On one colour, the neighbour-based effects: sharpening and blurring change nothing,
        // bloom adds 1.08 c^2 (48 samples of weight 0.25, squared, times the high multiplier).
        {"sharpen", [] { std::make_shared<SharpenShader>()->enable(); }, SCENE},
        {"blur", [] { std::make_shared<BlurShader>()->enable(); }, SCENE},
        {"bloom", [] { std::make_shared<BloomShader>()->enable(); }, 0xFF8E3D},
        {"invert then grayscale",
         [] {
             std::make_shared<InvertShader>()
                 ->combine(std::make_shared<GrayscaleShader>())
                 ->enable();
         },
         0x838383},
        {"sepia then invert",
         [] {
             std::make_shared<SepiaShader>()->combine(std::make_shared<InvertShader>())->enable();
         },
         0x5A6C8D},
        {"invert then sepia",
         [] {
             std::make_shared<InvertShader>()->combine(std::make_shared<SepiaShader>())->enable();
         },
         0xB4A07D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enable();
        expectScreen(*frame(), gl() ? c.expected : SCENE);
        // The next frame draws the same: the capture is asked for anew every frame.
        expectScreen(*frame(), gl() ? c.expected : SCENE);
        engine->clearShaders();
        expectScreen(*frame(), SCENE);
    }
}

TEST_P(ShaderPixels, TheHudDrawnAboveTheShaderLayerIsNotProcessed) {
    auto hud = std::make_shared<kit::Shape>();
    paint(*hud, 0x0A141E, 0, 0, 8, 8);
    engine->hudLayer->addChild(hud);
    std::make_shared<InvertShader>()->enable();
    auto f = frame();
    expectRgb(*f, 3, 3, gl() ? 0xF5EBE1 : 0x0A141E);  // under the effect, inverted with the scene
    engine->toggleShadersForHUD();
    f = frame();
    expectRgb(*f, 3, 3, 0x0A141E);
    expectRgb(*f, W / 2, H / 2, gl() ? 0x379BCD : SCENE);
    engine->toggleShadersForHUD();
    expectRgb(*frame(), 3, 3, gl() ? 0xF5EBE1 : 0x0A141E);
}

TEST_P(ShaderPixels, APassThatCannotDrawIsLeftOutOfTheFrameAndTheChain) {
    rt::TraceCapture traces;
    auto broken = std::make_shared<InlineShader>("void main() { nope }");
    EXPECT_NO_THROW(broken->enable());
    expectScreen(*frame(), SCENE);
    ASSERT_EQ(traces.lines().size(), 1u);
    if (gl()) {
        EXPECT_EQ(traces.lines()[0].unit, "Shader");
        EXPECT_FALSE(traces.lines()[0].message.empty());
    }
    // Aimed at the broken pass, an effect draws where that pass would have drawn: the screen.
    engine->clearShaders();
    auto invert = std::make_shared<InvertShader>();
    invert->combine(broken)->enable();
    expectScreen(*frame(), gl() ? 0x379BCD : SCENE);
    // A broken pass first in the chain: the next pass takes the scene.
    engine->clearShaders();
    broken->combine(std::make_shared<InvertShader>())->enable();
    expectScreen(*frame(), gl() ? 0x379BCD : SCENE);
}

TEST_P(ShaderPixels, APassOffTheDisplayOrHiddenDivertsNothing) {
    auto invert = std::make_shared<InvertShader>();
    engine->addShader(invert->model, false);
    expectScreen(*frame(), SCENE);
    engine->clearShaders();
    invert->enable();
    invert->model->visible = false;
    expectScreen(*frame(), SCENE);
    invert->model->visible = true;
    expectScreen(*frame(), gl() ? 0x379BCD : SCENE);
}

TEST_P(ShaderPixels, MadeAndEnabledByNameTheEffectInvertsTheNextFrameAndDisableRestoresIt) {
    rt::TraceCapture traces;
    rt::Ref effect = rt::createInstance("com.vennic.graphics.shaders.InvertShader", {});
    ASSERT_TRUE(effect);
    rt::callMethod(*effect, "enable", std::span<const rt::Value>{});
    expectScreen(*frame(), gl() ? 0x379BCD : SCENE);
    rt::callMethod(*effect, "disable", std::span<const rt::Value>{});
    expectScreen(*frame(), SCENE);
    EXPECT_TRUE(engine->shaderLayer->numChildren() == 0);
    // Without GL, one line says that effects need it; with GL nothing is traced.
    ASSERT_EQ(traces.lines().size(), gl() ? 0u : 1u);
    if (!gl()) {
        EXPECT_EQ(traces.lines()[0].unit, "PostProcess");
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ShaderPixels, ::testing::Values(Device::Software, Device::GL),
                         shadertest::deviceName);

}  // namespace
