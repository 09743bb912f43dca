#pragma once
// The engine on the software device or on GL (SDL's offscreen driver with Mesa's llvmpipe), with
// an empty screen painted one colour, a way to render and read a frame, and an in-memory library
// of program assets.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/EngineHarness.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Shape.h"
#include "kit/render/GlWindow.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

namespace shadertest {

using enginetest::Engine;

enum class Device { Software, GL };

inline std::string deviceName(const ::testing::TestParamInfo<Device>& info) {
    return info.param == Device::GL ? "GL" : "Software";
}

// Text assets by id.
class TextLibrary : public kit::AssetLibrary {
public:
    std::map<std::string, std::string> texts;
    bool exists(const std::string& id, const std::string& type) override {
        return texts.count(id) != 0;
    }
    rt::Value getText(const std::string& id) override {
        auto it = texts.find(id);
        return it == texts.end() ? rt::Value() : rt::Value(it->second);
    }
};

class ShaderHarness : public enginetest::EngineHarness {
protected:
    static constexpr int W = 64, H = 36;
    static constexpr uint32_t SCENE = 0xC86432;  // (200, 100, 50)

    void openOn(Device device) {
        device_ = device;
        prepare();
        if (device == Device::Software) {
            backend = std::make_shared<kit::HeadlessBackend>(&soft);
            kit::Lib::useBackend(backend);
            kit::Lib::open(W, H, 65, 0, 152, "shaders");
        } else {
            kit::Lib::useBackend(kit::makeSdlBackend());
            OPEN_GL_WINDOW_OR_SKIP(W, H, 65, 0, 152, "shaders");
        }
        startEngine();
        engine->cleanup();
        engine->enter = engine->leave = nullptr;
        kit::Tweener::stopAll();
        engine->transitionLayer->removeChildren();  // the start's fade
        engine->master->removeChildren();
        engine->colorLayer->graphics->clear();
        scene = std::make_shared<kit::Shape>();
        paint(*scene, SCENE, 0, 0, W, H);
        engine->master->addChild(scene);
        library = std::make_shared<TextLibrary>();
        kit::Assets::registerLibrary("default", library);
    }

    static void paint(kit::Shape& s, uint32_t rgb, double x, double y, double w, double h) {
        s.graphics->beginFill(static_cast<int32_t>(rgb));
        s.graphics->drawRect(x, y, w, h);
        s.graphics->endFill();
    }

    // The engine draws one frame of `ms` milliseconds and the kit renders it.
    std::shared_ptr<kit::BitmapData> frame(int32_t ms = 16) {
        Engine::elapsedTime = ms;
        engine->draw();
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), W, H);
        if (device_ == Device::Software) return soft.screen();
        return static_cast<kit::GlDevice*>(b->device())->readPixels(W, H);
    }

    // Expects the pixel to be within `tolerance` per channel of the RGB.
    static void expectRgb(const kit::BitmapData& f, int x, int y, uint32_t rgb, int tolerance = 1) {
        uint32_t p = static_cast<uint32_t>(f.getPixel32(x, y));
        for (int s : {16, 8, 0}) {
            int got = int(p >> s & 0xFF), want = int(rgb >> s & 0xFF);
            EXPECT_LE(std::abs(got - want), tolerance)
                << "pixel (" << x << ", " << y << ") is " << std::hex << p << ", expected " << rgb;
        }
    }

    Device device_ = Device::Software;
    kit::SoftwareDevice soft;
    kit::Renderer renderer;
    std::shared_ptr<kit::Shape> scene;
    std::shared_ptr<TextLibrary> library;
};

}  // namespace shadertest
