#pragma once
// The engine on a small screen of its own, drawn on the software device or through GL (SDL's
// offscreen driver with Mesa's llvmpipe), with no scene and no start fade: the transition layer
// and the master layer are empty, and the screen's size is the engine's. The screen is small so
// that the software device is quick.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineHarness.h"
#include "kit/backend/GlDevice.h"
#include "kit/backend/SdlBackend.h"
#include "kit/display/Shape.h"
#include "kit/render/GlWindow.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"

namespace transitiontest {

enum class Device { Software, GL };

inline std::string deviceName(const ::testing::TestParamInfo<Device>& info) {
    return info.param == Device::GL ? "GL" : "Software";
}

class SmallScreen : public enginetest::EngineHarness, public ::testing::WithParamInterface<Device> {
protected:
    // Call from SetUp, then return from it if the test was skipped or failed (no GL window).
    void openScreen(int w, int h, const char* title) {
        width = w;
        height = h;
        prepare();
        if (GetParam() == Device::Software) {
            backend = std::make_shared<kit::HeadlessBackend>(&soft);
            kit::Lib::useBackend(backend);
            kit::Lib::open(w, h, 65, 0, 152, title);
        } else {
            kit::Lib::useBackend(kit::makeSdlBackend());
            OPEN_GL_WINDOW_OR_SKIP(w, h, 65, 0, 152, title);
        }
        startEngine();
        engine->cleanup();
        engine->enter = engine->leave = nullptr;
        kit::Tweener::stopAll();
        engine->transitionLayer->removeChildren();
        engine->master->removeChildren();
        engine->colorLayer->graphics->clear();
        enginetest::Engine::screenWidth = w;
        enginetest::Engine::screenHeight = h;
        enginetest::Engine::screenWidthHalf = w / 2;
        enginetest::Engine::screenHeightHalf = h / 2;
    }
    bool screenOpen() const { return !IsSkipped() && !HasFatalFailure(); }

    // Renders the stage: a copy of the software screen, or the pixels read back from GL.
    std::shared_ptr<kit::BitmapData> render() {
        kit::Backend* b = kit::Lib::backend();
        renderer.renderStage(*kit::Lib::stage(), *b->device(), width, height);
        if (GetParam() == Device::Software) return soft.screen()->clone();
        return static_cast<kit::GlDevice*>(b->device())->readPixels(width, height);
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
    int width = 0, height = 0;
};

}  // namespace transitiontest
