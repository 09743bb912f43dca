// End to end on the headless engine with the software device: a scene drawing listener receives
// the drawing object each frame, and what it draws appears in the rendered frame.

#include <gtest/gtest.h>

#include "engine/core/EngineHarness.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "kit/render/Renderer.h"
#include "kit/render/SoftwareDevice.h"
#include "models/Font.h"

namespace {

using com::vennic::graphics::G;

class EngineDrawingTest : public enginetest::EngineHarness {
protected:
    std::shared_ptr<kit::BitmapData> render() {
        renderer.renderStage(*kit::Lib::stage(), soft, 1280, 720);
        return soft.screen();
    }

    static uint32_t rgb(const kit::BitmapData& f, int x, int y) {
        return static_cast<uint32_t>(f.getPixel32(x, y)) & 0xFFFFFF;
    }

    kit::SoftwareDevice soft;
    kit::Renderer renderer;
};

TEST_F(EngineDrawingTest, ASceneDrawingListenersShapesAndTextAppearInTheFrame) {
    withoutStartScripts();
    // The start fade runs its course first.
    for (int i = 0; i < 8; ++i) frame(100);
    ASSERT_FALSE(engine->enter);
    const auto before = render()->clone();
    int calls = 0;
    std::shared_ptr<G> seen;
    double seenX = -1, seenY = -1;
    engine->whenDrawingListeners->push(rt::fn([&](std::shared_ptr<G> g, double x, double y) {
        ++calls;
        seen = g;
        seenX = x;
        seenY = y;
        g->fillColor = 0xFF0000;
        g->fillRect(10, 10, 50, 40);
        g->strokeSize = 4;  // the ring covers radii 28 to 32: (230, 100) is wholly inside
        g->strokeColor = 0x00FF00;
        g->drawCircle(200, 100, 30);
        g->drawString("HELLO", 100, 300);
        // Left over for the next frame: the engine resets the style before each batch.
        g->alpha = 0.1;
    }));
    frame(16);
    frame(16);
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen, engine->g);
    EXPECT_EQ(seenX, 0);
    EXPECT_EQ(seenY, 0);
    ASSERT_TRUE(seen->defaultFont->font);
    EXPECT_GT(seen->defaultFont->font->get_numLetters(), 90);

    auto f = render();
    EXPECT_EQ(rgb(*f, 30, 30), 0xFF0000u);
    EXPECT_EQ(rgb(*f, 70, 30), rgb(*before, 70, 30));
    EXPECT_EQ(rgb(*f, 230, 100), 0x00FF00u);
    EXPECT_EQ(rgb(*f, 200, 100), rgb(*before, 200, 100));
    // The text changes pixels inside its box and none around it.
    const auto& bf = *seen->defaultFont->font;
    const int x1 = 100 + bf.getTextWidth("HELLO"), y1 = 300 + bf.getFontHeight();
    int inside = 0, around = 0;
    for (int y = 290; y < y1 + 10; ++y)
        for (int x = 90; x < x1 + 10; ++x) {
            if (rgb(*f, x, y) == rgb(*before, x, y)) continue;
            (x >= 100 && x < x1 && y >= 300 && y < y1 ? inside : around) += 1;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(around, 0);

    // Nothing stays from one frame to the next: a listener that stops drawing leaves no trace.
    engine->whenDrawingListeners->clear();
    frame(16);
    f = render();
    EXPECT_EQ(rgb(*f, 30, 30), rgb(*before, 30, 30));
}

}  // namespace
