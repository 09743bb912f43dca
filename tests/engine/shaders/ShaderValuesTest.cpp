// The effects' properties, the passes' uniforms, clock, size and targets, the engine's shader
// list, and the reports of bad programs, with a GL context (SDL's offscreen driver).

#include <numbers>

#include "engine/GameConfig.h"
#include "engine/shaders/ShaderHarness.h"
#include "graphics/shaders/CSBShader.h"
#include "graphics/shaders/ExternalShader.h"
#include "graphics/shaders/GrainShader.h"
#include "graphics/shaders/HueShader.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/InvertShader.h"
#include "graphics/shaders/SharpenShader.h"
#include "graphics/shaders/TintShader.h"
#include "kit/app/Capabilities.h"
#include "kit/tween/Tweener.h"
#include "rt/ClassInfo.h"
#include "rt/Trace.h"

namespace {

using namespace com::vennic::graphics::shaders;
using com::vennic::GameConfig;
using shadertest::Device;

// Every test runs on a GL device through the harness, with the stage sized by GameConfig.
// `messages` turns each trace line into "unit: message", so a failed comparison prints every line
// that was traced.
class ShaderValues : public shadertest::ShaderHarness {
protected:
    void SetUp() override { openOn(Device::GL); }

    static std::vector<std::string> messages(const rt::TraceCapture& t) {
        std::vector<std::string> out;
        for (const auto& l : t.lines()) out.push_back(l.unit + ": " + l.message);
        return out;
    }
};

// HueShader reads its angle in degrees unless the second argument is false: 90 becomes pi/2 and
// 180 becomes pi, while setHue(1.0, false) and HueShader(2.0, false) store the value as given.
TEST_F(ShaderValues, ConstructorsSetTheirProperties) {
    auto tint = std::make_shared<TintShader>(0xFF8000);
    EXPECT_DOUBLE_EQ(tint->getProperty("red"), 1.0);
    EXPECT_DOUBLE_EQ(tint->getProperty("green"), 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(tint->getProperty("blue"), 0.0);
    EXPECT_DOUBLE_EQ(tint->getProperty("amount"), 1.0);

    auto hue = std::make_shared<HueShader>(90.0);
    EXPECT_DOUBLE_EQ(hue->getProperty("hue"), std::numbers::pi / 2);
    hue->setHue(1.0, false);
    EXPECT_DOUBLE_EQ(hue->getProperty("hue"), 1.0);
    hue->setHue(180);
    EXPECT_DOUBLE_EQ(hue->getProperty("hue"), std::numbers::pi);
    EXPECT_DOUBLE_EQ(std::make_shared<HueShader>(2.0, false)->getProperty("hue"), 2.0);

    EXPECT_DOUBLE_EQ(std::make_shared<GrainShader>()->getProperty("colored"), 0.0);
    auto grain = std::make_shared<GrainShader>(0.1, true);
    EXPECT_DOUBLE_EQ(grain->getProperty("colored"), 1.0);
    EXPECT_DOUBLE_EQ(grain->getProperty("grainamount"), 0.1);
    EXPECT_DOUBLE_EQ(grain->getProperty("lumamount"), 1.0);

    auto sharpen = std::make_shared<SharpenShader>();
    EXPECT_DOUBLE_EQ(sharpen->getProperty("amount"), 2.0);
    // A name the pass's program lacks reads as -1. Setting that name is ignored, so it still reads
    // -1 afterwards.
    EXPECT_EQ(sharpen->getProperty("nope"), -1);
    sharpen->setProperty("nope", 5);  // the program has no such uniform: nothing is stored
    EXPECT_EQ(sharpen->getProperty("nope"), -1);
    sharpen->setProperty("amount", 3);
    EXPECT_DOUBLE_EQ(sharpen->getProperty("amount"), 3.0);
}

// Each effect is made by name with one colour argument and cast to BasicShader. A class that
// cannot be made, or is not a BasicShader, gives null and stops the test. Each pass must link,
// draw one frame, and be cleared before the next one is enabled. No trace line of any unit is
// allowed.
TEST_F(ShaderValues, EveryReadyMadeProgramBuildsAndDraws) {
    rt::TraceCapture traces;
    const char* names[] = {"TintShader",   "SharpenShader", "SepiaShader",     "ScanlineShader",
                           "InvertShader", "HueShader",     "GrayscaleShader", "GrainShader",
                           "CSBShader",    "BlurShader",    "BloomShader"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        rt::Value colour[] = {rt::Value(0x336699)};
        auto effect = std::dynamic_pointer_cast<BasicShader>(
            rt::createInstance(std::string("com.vennic.graphics.shaders.") + name, colour));
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->model->linked());
        effect->enable();
        frame();
        engine->clearShaders();
    }
    EXPECT_EQ(messages(traces), std::vector<std::string>{});
}

// The width is zeroed before the pass is built, so its framebuffer gets a texture of no pixels.
// Building reports exactly one PostProcess line naming the status, yet the uniforms still answer.
// After the width is restored, rebuild sizes the pass from the new width.
TEST_F(ShaderValues, AnIncompleteFramebufferIsTracedAndThePassStaysUsable) {
    rt::TraceCapture traces;
    GameConfig::current().stageWidth = 0;  // a texture of no pixels cannot be drawn into
    auto tint = std::make_shared<TintShader>(0xFF0000);
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].unit, "PostProcess");
    EXPECT_EQ(traces.lines()[0].message, "FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    EXPECT_DOUBLE_EQ(tint->getProperty("red"), 1.0);
    GameConfig::current().stageWidth = 1280;
    tint->model->rebuild();
    EXPECT_EQ(tint->model->width(), 1280);
}

// With no type, contrast, brightness and saturation all stay 1. A known type sets only its own
// property. The unknown "xyz" sets brightness, as its row expects.
TEST_F(ShaderValues, CsbCreateSetsOnePropertyByType) {
    struct Row {
        std::optional<std::string> type;
        std::optional<double> value;
        double contrast, brightness, saturation;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, 1, 1, 1},
        {"contrast", 2.0, 2, 1, 1},
        {"brightness", 1.5, 1, 1.5, 1},
        {"saturation", 0.25, 1, 1, 0.25},
        {"xyz", 0.5, 1, 0.5, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type.value_or("(none)"));
        auto csb = CSBShader::create(r.type, r.value);
        EXPECT_DOUBLE_EQ(csb->getProperty("contrast"), r.contrast);
        EXPECT_DOUBLE_EQ(csb->getProperty("brightness"), r.brightness);
        EXPECT_DOUBLE_EQ(csb->getProperty("saturation"), r.saturation);
    }
}

// The same calls made through the runtime's reflection: arguments are rt::Value arrays, results
// come back as rt::Value, and create returns an object.
TEST_F(ShaderValues, EffectsAreMadeAndDrivenByName) {
    rt::Value args[] = {rt::Value(0.1), rt::Value(true)};
    rt::Ref grain = rt::createInstance("com.vennic.graphics.shaders.GrainShader", args);
    ASSERT_TRUE(grain);
    rt::Value name[] = {rt::Value(std::string("colored"))};
    EXPECT_DOUBLE_EQ(rt::callMethod(*grain, "getProperty", name).number(), 1.0);
    rt::Value csbArgs[] = {rt::Value(std::string("xyz")), rt::Value(0.5)};
    rt::Value csb = rt::callStatic(CSBShader::staticClass(), "create", csbArgs);
    rt::Value brightness[] = {rt::Value(std::string("brightness"))};
    ASSERT_TRUE(csb.isObject());
    EXPECT_DOUBLE_EQ(rt::callMethod(*csb.asObject(), "getProperty", brightness).number(), 0.5);
}

// The first setUniform creates the record and looks up its location. A later set reuses that
// record and location and changes only the stored value.
TEST_F(ShaderValues, AUniformKeepsItsRecordAndFirstLocation) {
    auto pass = std::make_shared<TintShader>(0)->model;
    pass->setUniform("amount", 0.5);
    auto record = pass->uniforms.at("amount");
    const int32_t location = record->id;
    EXPECT_GE(location, 0);
    pass->setUniform("amount", 0.75);
    EXPECT_EQ(pass->uniforms.at("amount"), record);
    EXPECT_EQ(record->id, location);
    EXPECT_DOUBLE_EQ(pass->getUniform("amount"), 0.75);
}

// Tweening a missing name neither throws nor creates it. "amount" moves from 0 to 1 over a
// duration of 2.0. After 1000 ms of the harness clock it is halfway at 0.5, and after 2000 ms it
// is at 1.0, so the duration is in seconds.
TEST_F(ShaderValues, TweensMoveAnExistingPropertyAndIgnoreAMissingOne) {
    auto tint = std::make_shared<TintShader>(0, 0.0);
    EXPECT_NO_THROW(tint->tweenProperty("nope", 1.0));
    EXPECT_EQ(tint->getProperty("nope"), -1);
    tint->tweenProperty("amount", 1.0, 2.0);
    clock += 1000;
    kit::Tweener::update();
    EXPECT_NEAR(tint->getProperty("amount"), 0.5, 1e-9);
    clock += 1000;
    kit::Tweener::update();
    EXPECT_DOUBLE_EQ(tint->getProperty("amount"), 1.0);
}

// Each frame adds the frame time times the scale to the pass clock. The first frame gives 0 + 20 *
// 1 = 20. With scale 0 it stays 20. With scale 2 it becomes 20 + 20 * 2 = 60.
TEST_F(ShaderValues, TheClockAdvancesByTheScaledFrameTime) {
    auto grain = std::make_shared<GrainShader>();
    grain->enable();
    frame(20);
    EXPECT_DOUBLE_EQ(grain->model->time, 20);
    grain->setTimeScale(0);
    frame(20);
    EXPECT_DOUBLE_EQ(grain->model->time, 20);
    grain->setTimeScale(2);
    frame(20);
    EXPECT_DOUBLE_EQ(grain->model->time, 60);
}

// A new pass is 1280 by 720 at scale 1. The pass is pushed onto the list directly, so resetShaders
// resizes it. At scale 1.5 it becomes 1920 by 1080. In full screen it takes the screen resolution
// reported by Capabilities instead.
TEST_F(ShaderValues, ThePassSizeFollowsTheGameScaleAndFullScreen) {
    auto pass = std::make_shared<InvertShader>()->model;
    EXPECT_EQ(pass->width(), 1280);
    EXPECT_EQ(pass->height(), 720);
    pass->enable(nullptr);
    engine->shaders.push_back(pass);
    GameConfig::current().gameScale = 1.5;
    engine->resetShaders();
    EXPECT_EQ(pass->width(), 1920);
    EXPECT_EQ(pass->height(), 1080);
    GameConfig::current().gameScale = 1.0;
    kit::Lib::stage()->setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    ASSERT_TRUE(engine->isInFullScreen());
    engine->resetShaders();
    EXPECT_EQ(pass->width(), kit::Capabilities::screenResolutionX());
    EXPECT_EQ(pass->height(), kit::Capabilities::screenResolutionY());
}

// combine returns its argument, so chains can be written left to right. Enabling the last effect
// lists both passes in chain order and adds both to the shader layer. The first pass renders into
// the second's framebuffer, and a target of 0 is the screen.
TEST_F(ShaderValues, CombineChainsPassesInTheEngineList) {
    auto a = std::make_shared<InvertShader>();
    auto b = std::make_shared<TintShader>(0xFF0000);
    EXPECT_EQ(a->combine(b), b);
    b->enable();
    ASSERT_EQ(engine->shaders.size(), 2u);
    EXPECT_EQ(engine->shaders[0], a->model);
    EXPECT_EQ(engine->shaders[1], b->model);
    EXPECT_EQ(a->model->renderTo, b->model->framebuffer);
    EXPECT_NE(b->model->framebuffer, 0);
    EXPECT_EQ(b->model->renderTo, 0);
    ASSERT_EQ(engine->shaderLayer->numChildren(), 2);
    EXPECT_EQ(engine->shaderLayer->getChildAt(0), a->model);
    // Aimed back at the screen.
    a->model->set_to(nullptr);
    EXPECT_EQ(a->model->renderTo, 0);
}

// Enabling a screen pass while another is listed traces one Engine line and clears the list first.
// Only the second pass stays, both in the list and in the layer.
TEST_F(ShaderValues, ASecondScreenPassReplacesTheFirst) {
    rt::TraceCapture traces;
    auto first = std::make_shared<InvertShader>();
    auto second = std::make_shared<InvertShader>();
    first->enable();
    second->enable();
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].unit, "Engine");
    EXPECT_EQ(traces.lines()[0].line, 575);
    EXPECT_EQ(traces.lines()[0].message,
              "Enabling a shader over an existing shader. Clearing existing shader first.");
    ASSERT_EQ(engine->shaders.size(), 1u);
    EXPECT_EQ(engine->shaders[0], second->model);
    ASSERT_EQ(engine->shaderLayer->numChildren(), 1);
    EXPECT_EQ(engine->shaderLayer->getChildAt(0), second->model);
}

// Disabling any pass of a chain empties the whole list and the layer. Disabling the other pass
// afterwards, when it has no parent, does not throw. A pass keeps its uniform values across
// disable and enable.
TEST_F(ShaderValues, DisableEmptiesTheWholeList) {
    auto a = std::make_shared<InvertShader>();
    auto b = std::make_shared<InvertShader>();
    a->combine(b)->enable();
    EXPECT_NO_THROW(a->disable());
    EXPECT_TRUE(engine->shaders.empty());
    EXPECT_EQ(engine->shaderLayer->numChildren(), 0);
    EXPECT_FALSE(b->model->parent());
    EXPECT_NO_THROW(b->disable());  // in no container: only the list is cleared
    // Properties live in the pass and survive.
    auto tint = std::make_shared<TintShader>(0, 0.25);
    tint->enable();
    tint->disable();
    tint->enable();
    EXPECT_DOUBLE_EQ(tint->getProperty("amount"), 0.25);
}

// Every program gets the fragment precision prefix. An ExternalShader file name is looked up under
// "assets/data/", so "plain.frag" reads the text stored at "assets/data/plain.frag".
TEST_F(ShaderValues, ProgramAssetsPlainAndDescribed) {
    const std::string invert = PostProcess::fragmentPrecision +
                               "uniform sampler2D uImage0; varying vec2 vTexCoord;\n"
                               "void main() { vec4 c = texture2D(uImage0, vTexCoord); gl_FragColor "
                               "= vec4(1.0 - c.rgb, c.a); }\n";
    library->texts[".glslx"] = invert;
    library->texts["assets/data/plain.frag"] = invert;
    library->texts["assets/data/fragment-only.glslx"] =
        "<shader><fragment><![CDATA[" + invert + "]]></fragment></shader>";
    library->texts["assets/data/both.glslx"] =
        "<shader><vertex>attribute vec4 aVertex; attribute vec2 aTexCoord; varying vec2 "
        "vTexCoord;\n"
        "void main() { vTexCoord = aTexCoord; gl_Position = vec4(aVertex.xy, 0.0, 1.0); }</vertex>"
        "<fragment><![CDATA[" +
        invert + "]]></fragment></shader>";
    // The capture starts after the assets are stored, so it covers only the building of the
    // passes.
    rt::TraceCapture traces;
    // Six characters: a plain program, not a description.
    EXPECT_TRUE(std::make_shared<PostProcess>(".glslx")->linked());
    // A plain fragment file, a description with only a fragment program, and a description with
    // its own vertex program all link. In each, the vertex attribute and the image uniform are
    // found.
    for (const char* file : {"plain.frag", "fragment-only.glslx", "both.glslx"}) {
        SCOPED_TRACE(file);
        auto external = std::make_shared<ExternalShader>(file);
        EXPECT_TRUE(external->model->linked());
        EXPECT_GE(external->model->vertexSlot, 0);
        EXPECT_GE(external->model->imageUniform, 0);
    }
    EXPECT_EQ(messages(traces), std::vector<std::string>{});
    // Literal text is never looked up as an asset.
    EXPECT_FALSE(std::make_shared<PostProcess>("assets/data/plain.frag", true)->linked());
}

// Each bad asset must leave the pass unlinked, with no image uniform, and with properties that
// cannot be set.
TEST_F(ShaderValues, BadProgramsAreTracedAndLeftOut) {
    library->texts["assets/data/empty.frag"] = "";
    library->texts["assets/data/no-fragment.glslx"] =
        "<shader><vertex>void main() {}</vertex></shader>";
    library->texts["assets/data/elements.glslx"] = "<shader><fragment><a/></fragment></shader>";
    library->texts["assets/data/broken.glslx"] = "<shader><fragment>";
    // The vertex program writes no varying that the fragment program reads: the link fails.
    library->texts["assets/data/mismatch.glslx"] =
        "<shader><vertex>attribute vec4 aVertex; void main() { gl_Position = aVertex; }</vertex>"
        "<fragment>#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec3 vOther; uniform "
        "float k;"
        " void main() { gl_FragColor = vec4(vOther * k, 1.0); }</fragment></shader>";
    // Only lines of the expected unit are counted, so lines from other units do not change the
    // count.
    struct Row {
        const char* file;
        size_t lines;  // trace lines of the unit
        const char* unit;
        const char* mentions;  // in the first line
    };
    // Load failures give one PostProcess line naming the full asset path. The mismatched pair
    // compiles but fails to link, giving three Shader lines, whose first line is only checked for
    // the empty string.
    const Row rows[] = {
        {"missing.frag", 1, "PostProcess", "assets/data/missing.frag"},
        {"empty.frag", 1, "PostProcess", "assets/data/empty.frag"},
        {"no-fragment.glslx", 1, "PostProcess", "assets/data/no-fragment.glslx"},
        {"elements.glslx", 1, "PostProcess", "assets/data/elements.glslx"},
        {"broken.glslx", 1, "PostProcess", "assets/data/broken.glslx"},
        {"mismatch.glslx", 3, "Shader", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        rt::TraceCapture traces;
        std::shared_ptr<ExternalShader> effect;
        EXPECT_NO_THROW(effect = std::make_shared<ExternalShader>(r.file));
        std::vector<rt::TraceCapture::Line> ours;
        for (const auto& l : traces.lines())
            if (l.unit == r.unit) ours.push_back(l);
        // On a wrong count, every traced line is printed.
        ASSERT_EQ(ours.size(), r.lines) << ::testing::PrintToString(messages(traces));
        EXPECT_NE(ours[0].message.find(r.mentions), std::string::npos) << ours[0].message;
        EXPECT_FALSE(effect->model->linked());
        EXPECT_EQ(effect->model->imageUniform, -1);
        effect->setProperty("k", 1);
        EXPECT_EQ(effect->getProperty("k"), -1);
    }
    // The mismatch is built again to check its second and third lines. rfind with position 0 tests
    // whether each message starts with the given prefix.
    rt::TraceCapture traces;
    std::make_shared<ExternalShader>("mismatch.glslx");
    ASSERT_EQ(traces.lines().size(), 3u);
    EXPECT_EQ(traces.lines()[1].message.rfind("VALIDATE_STATUS: ", 0), 0u);
    EXPECT_EQ(traces.lines()[2].message.rfind("ERROR: ", 0), 0u);
    // A compile failure: one line with the compiler's log.
    traces.clear();
    // Inline source is compiled without any asset lookup. A compile failure gives one Shader line
    // holding the compiler's log and leaves the pass unlinked.
    auto inline_ = std::make_shared<InlineShader>("void main() { nope }");
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].unit, "Shader");
    EXPECT_FALSE(traces.lines()[0].message.empty());
    EXPECT_FALSE(inline_->model->linked());
}

}  // namespace
