#include <gtest/gtest.h>

#include "kit/app/Lib.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/gesture/RoxGestureAgent.h"
#include "kit/gesture/RoxGestureEvent.h"

using kit::TouchEvent;

namespace {

class Swipes : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Lib::setTimer([this] { return now; });
        root = std::make_shared<kit::Sprite>();
        child = std::make_shared<kit::Sprite>();
        root->addChild(child);
        // Made and dropped, as the input set-up does: the agent works on through its listener.
        std::make_shared<kit::RoxGestureAgent>(root, kit::RoxGestureAgent::GESTURE);
        root->addEventListener(kit::RoxGestureEvent::GESTURE_SWIPE, rt::fn([this](rt::Value e) {
                                   auto p = e.as<kit::RoxGestureEvent>()->extra.as<kit::Point>();
                                   swipes.push_back({p->x, p->y});
                               }));
    }
    void TearDown() override { kit::Lib::setTimer(nullptr); }
    // A touch event on the child, bubbling up to the root.
    void touch(const std::string& type, int id, double x, double y) {
        auto e = std::make_shared<TouchEvent>(type, true, false, id);
        e->stageX = x;
        e->stageY = y;
        child->dispatchEvent(e);
    }
    int32_t now = 1000;
    std::shared_ptr<kit::Sprite> root, child;
    std::vector<std::pair<double, double>> swipes;
};

}  // namespace

TEST_F(Swipes, AQuickLongSingleStrokeIsASwipeWithItsTravel) {
    struct Case {
        double x1, y1;
        int32_t ms;
        bool swipe;
    };
    for (Case c : {Case{300, 110, 200, true}, Case{100, 70, 200, false}, Case{100, 300, 900, false},
                   Case{150, 100, 800, true}, Case{-200, 100, 50, true}}) {
        swipes.clear();
        touch(TouchEvent::TOUCH_BEGIN, 1, 100, 100);
        now += c.ms;
        touch(TouchEvent::TOUCH_MOVE, 1, (100 + c.x1) / 2, (100 + c.y1) / 2);
        touch(TouchEvent::TOUCH_END, 1, c.x1, c.y1);
        ASSERT_EQ(swipes.size(), c.swipe ? 1u : 0u) << c.x1 << "," << c.y1 << " in " << c.ms;
        if (c.swipe) {
            EXPECT_DOUBLE_EQ(swipes[0].first, c.x1 - 100);
            EXPECT_DOUBLE_EQ(swipes[0].second, c.y1 - 100);
        }
    }
}

TEST_F(Swipes, TwoFingersMakeNoSwipeUntilBothAreUp) {
    touch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    touch(TouchEvent::TOUCH_BEGIN, 2, 50, 0);
    touch(TouchEvent::TOUCH_END, 1, 300, 0);
    touch(TouchEvent::TOUCH_END, 2, 350, 0);
    EXPECT_TRUE(swipes.empty());
    touch(TouchEvent::TOUCH_END, 7, 350, 0);  // an end never begun is ignored
    touch(TouchEvent::TOUCH_BEGIN, 3, 0, 0);
    touch(TouchEvent::TOUCH_END, 3, 0, 300);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_DOUBLE_EQ(swipes[0].second, 300);
}

// The application sends touches to the stage only; an agent on a sprite that is on the stage
// (as the engine's root sprite is, with its mouse flags off) still sees them and swipes the sprite.
TEST(SwipesOnStage, TouchesSentToTheStageSwipeTheWatchedSprite) {
    int32_t now = 0;
    kit::Lib::setTimer([&] { return now; });
    auto stage = std::make_shared<kit::Stage>(640, 480);
    auto root = std::make_shared<kit::Sprite>();
    root->mouseEnabled = root->mouseChildren = false;
    stage->addChild(root);
    std::make_shared<kit::RoxGestureAgent>(root);
    int rootSwipes = 0, stageSwipes = 0;
    root->addEventListener(kit::RoxGestureEvent::GESTURE_SWIPE,
                           rt::fn([&](rt::Value) { ++rootSwipes; }));
    stage->addEventListener(kit::RoxGestureEvent::GESTURE_SWIPE,
                            rt::fn([&](rt::Value) { ++stageSwipes; }));
    auto touch = [&](const std::string& type, double x) {
        auto e = std::make_shared<TouchEvent>(type, true, false, 1);
        e->stageX = x;
        e->stageY = 10;
        stage->dispatchEvent(e);
    };
    touch(TouchEvent::TOUCH_BEGIN, 10);
    now += 100;
    touch(TouchEvent::TOUCH_END, 400);
    EXPECT_EQ(rootSwipes, 1);
    EXPECT_EQ(stageSwipes, 0);  // the swipe goes to the sprite, not to where the touches arrived
    kit::Lib::setTimer(nullptr);
}
