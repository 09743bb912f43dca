// On-screen joysticks driven by touches (and the mouse) through the kit's stage.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "models/Joystick.h"

using com::vennic::Engine;
using com::vennic::models::Joystick;

namespace {

// Runs on EngineHarness with touch enabled on the backend, engine scale 1 and no screen offset.
// The coordinates passed to the touch helpers below are therefore the joystick coordinates the
// expectations use.
class Joysticks : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        backend->setTouch(true);
        // Joysticks live in a static map, so a joystick left over from another test would still
        // answer touches; the map is cleared on both sides of each test.
        Joystick::reset();
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::screenOffsetX = Engine::screenOffsetY = 0;
    }
    void TearDown() override {
        Joystick::reset();
        EngineHarness::TearDown();
    }
    // Sends a touch through kit::Lib::dispatchInput, the same path backend events take, so
    // joysticks see it only through their stage listeners. id tells the fingers apart.
    static void touch(kit::InputRecord::Kind kind, double x, double y, int32_t id = 1) {
        kit::InputRecord r;
        r.kind = kind;
        r.x = x;
        r.y = y;
        r.touchId = id;
        kit::Lib::dispatchInput(r);
    }
    static void begin(double x, double y, int32_t id = 1) {
        touch(kit::InputRecord::Kind::TouchBegin, x, y, id);
    }
    static void move(double x, double y, int32_t id = 1) {
        touch(kit::InputRecord::Kind::TouchMove, x, y, id);
    }
    static void end(double x, double y, int32_t id = 1) {
        touch(kit::InputRecord::Kind::TouchEnd, x, y, id);
    }
};

}  // namespace

// With the default images the ring radius is 64 and the knob travel 32. A touch at (264,200), 64
// to the right, is on the ring: distance clamps to 1 and direction reads 360 rather than 0. Moving
// to (200,216), 16 below the centre, gives 16/32 = 0.5 at 90 degrees, so angles grow clockwise
// with y pointing down. Points farther than 32 away clamp to 1.
TEST_F(Joysticks, AFixedJoystickMeasuresDistanceAndDirection) {
    Joystick::addJoystick(0, 200, 200);
    EXPECT_EQ(Joystick::getJoystickRadius(0, true), 64) << "half the 128-pixel ring";
    EXPECT_EQ(Joystick::getJoystickRadius(0, false), 32) << "the knob travels half its 64 pixels";
    Joystick::setDefaultDirection(0, 45);

    begin(264, 200);  // on the ring: taken, the knob on the rim
    EXPECT_TRUE(Joystick::isJoystickPressed(0));
    EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(0, true), 1);
    EXPECT_NEAR(Joystick::getJoystickDisDir(0, false), 360, 1e-6);
    struct Case {
        double x, y, distance, direction;
    };
    for (const Case& c :
         {Case{200, 216, 0.5, 90}, Case{100, 200, 1, 180}, Case{200, 150, 1, 270}}) {
        move(c.x, c.y);
        EXPECT_NEAR(Joystick::getJoystickDisDir(0, true), c.distance, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(Joystick::getJoystickDisDir(0, false), c.direction, 1e-6) << c.x << "," << c.y;
    }
    move(200, 216, 2);  // another finger moves nothing
    EXPECT_NEAR(Joystick::getJoystickDisDir(0, false), 270, 1e-6);
    // Ending the touch resets the distance to 0 and makes the direction the one given to
    // setDefaultDirection, 45.
    end(200, 150);
    EXPECT_FALSE(Joystick::isJoystickPressed(0));
    EXPECT_EQ(Joystick::getJoystickDisDir(0, true), 0);
    EXPECT_EQ(Joystick::getJoystickDisDir(0, false), 45) << "released: the default direction";

    begin(265, 200);  // just outside the ring
    // At 65 pixels from the centre, one past the radius of 64, the touch is not taken, while 64 at
    // (264,200) was, so the rim itself counts.
    EXPECT_FALSE(Joystick::isJoystickPressed(0));
}

// Each joystick tracks the finger that began on it, by id. Finger 8 begins 30 below joystick 1's
// centre and moves to (180,200), 420 to its left, which reads 180 degrees at full distance.
// Joystick 0 keeps the 360 from finger 7's start 10 to its right. Ending finger 7 anywhere
// releases only joystick 0.
TEST_F(Joysticks, TwoFingersDriveTwoJoysticks) {
    Joystick::addJoystick(0, 200, 200);
    Joystick::addJoystick(1, 600, 200);
    begin(210, 200, 7);
    begin(600, 230, 8);
    move(180, 200, 8);  // finger 8 belongs to joystick 1: far left of it, on its rim
    EXPECT_NEAR(Joystick::getJoystickDisDir(0, false), 360, 1e-6)
        << "joystick 0 follows finger 7 only";
    EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 180, 1e-6);
    EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1, true), 1);
    end(0, 0, 7);
    EXPECT_FALSE(Joystick::isJoystickPressed(0));
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
}

// In showWherePressed mode the numbers after the mode give a touch region of x 100, y 300, width
// 200 and height 100. getTouchRegionPropertyForRJ reads x at 1, y at 2 and width at 3.
TEST_F(Joysticks, AShowWherePressedJoystickCentresOnTheTouchInItsRegion) {
    Joystick::addJoystick(2, 0, 0, Joystick::showWherePressed, 100, 300, 200, 100, true);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 1), 100);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 2), 300);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 3), 200);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 9), 100);
    auto j = Joystick::joystickMap.at(2);
    EXPECT_FALSE(j->outerImage->visible) << "hidden while released";

    begin(50, 350);  // outside the region
    EXPECT_FALSE(Joystick::isJoystickPressed(2));
    // (300,400) is the region's bottom-right corner, so both far edges count. The press moves the
    // centre to the touch and shows both images; the earlier touch at (50,350) lay left of the
    // region and was ignored.
    begin(300, 400);  // the region's far corner counts
    EXPECT_TRUE(Joystick::isJoystickPressed(2));
    EXPECT_EQ(Joystick::getJoystickCenter(2, true), 300);
    EXPECT_EQ(Joystick::getJoystickCenter(2, false), 400);
    EXPECT_TRUE(j->outerImage->visible && j->innerImage->visible);
    end(300, 400);
    EXPECT_FALSE(j->outerImage->visible);
}

// setJoystickAlpha with a last argument of true sets the released opacity, 0.25, and with false
// the pressed opacity, 0.75. The outer image switches between them as a press starts and ends.
// This fixedCenter joystick, built with the trailing true, stays invisible even while pressed, so
// only its alpha changes.
TEST_F(Joysticks, OpacitiesFollowThePressAndAHiddenFixedJoystickStaysHiddenWhilePressed) {
    Joystick::addJoystick(0, 200, 200, Joystick::fixedCenter, 0, 0, 0, 0, true);
    Joystick::setJoystickAlpha(0, true, 0.25, true);
    Joystick::setJoystickAlpha(0, true, 0.75, false);
    auto j = Joystick::joystickMap.at(0);
    EXPECT_EQ(j->outerImage->alpha, 0.25);
    begin(300, 300);  // outside: nothing changes
    EXPECT_EQ(j->outerImage->alpha, 0.25);
    begin(200, 200);
    EXPECT_EQ(j->outerImage->alpha, 0.75);
    EXPECT_TRUE(Joystick::isJoystickPressed(0));
    EXPECT_FALSE(j->outerImage->visible || j->innerImage->visible);
    end(200, 200);
    EXPECT_EQ(j->outerImage->alpha, 0.25);
    EXPECT_FALSE(j->outerImage->visible);
}

// For a number with no joystick, queries answer 0 or false and setters do nothing. After
// removeJoystick the images have no parent, and nothing else keeps the joystick alive: the weak
// pointer expires once the test drops its own reference. stop() on a joystick leaves it in the
// map.
TEST_F(Joysticks, RemovingOneJoystickKeepsTheOthersAndUnknownNumbersAnswerNothing) {
    EXPECT_EQ(Joystick::getJoystickRadius(3), 0) << "before any joystick";
    EXPECT_FALSE(Joystick::isJoystickPressed(3));
    Joystick::setJoystickCenter(3, 1, 1);  // nothing to do, nothing breaks
    Joystick::addJoystick(0, 200, 200);
    Joystick::addJoystick(1, 600, 200);
    auto removed = Joystick::joystickMap.at(0);
    std::weak_ptr<Joystick> gone = removed;
    Joystick::removeJoystick(0);
    EXPECT_FALSE(removed->outerImage->parent()) << "its images leave the root sprite";
    removed.reset();
    EXPECT_TRUE(gone.expired()) << "the stage holds no listener of a removed joystick";
    begin(600, 200);
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    Joystick::joystickMap.at(1)->stop();
    EXPECT_EQ(Joystick::joystickMap.size(), 1u) << "stopping one joystick keeps the map";
}

// imagePath picks the file from Engine::SCALE. Scale 1 gives the plain name, and 1.5 and 2 give
// their own suffixes. Scales 3 and 4 both use the @4x file. At scale 3 the ring radius is half its
// 512 pixels divided by 3, 256/3, about 85.3.
TEST_F(Joysticks, ImagesFollowTheAssetScale) {
    struct Case {
        double scale;
        const char* path;
    };
    for (const Case& c : {Case{1, "assets/data/ring.png"}, Case{1.5, "assets/data/ring@1.5x.png"},
                          Case{2, "assets/data/ring@2x.png"}, Case{3, "assets/data/ring@4x.png"},
                          Case{4, "assets/data/ring@4x.png"}}) {
        Engine::SCALE = c.scale;
        EXPECT_EQ(Joystick::imagePath("ring"), c.path);
    }
    Engine::SCALE = 3;
    Joystick::addJoystick(0, 100, 100);
    EXPECT_EQ(Joystick::getJoystickRadius(0), 256.0 / 3) << "the 512-pixel ring of the @4x file";
    // SCALE is static, so it is set back to 1 for whatever runs after this test.
    Engine::SCALE = 1;
}

// The centre and the touch region are held by value: by name they read as the joystick's own
// point and rectangle, so that writes through them move it, and a written point is copied in.
TEST_F(Joysticks, CentreAndRegionByNameAreTheJoysticksOwn) {
    // Centre (100,100) and a region of x 0, y 0, width 50, height 60. getField then returns a
    // Point that is the joystick's own center, so writing x through it moves the centre
    // getJoystickCenter reports.
    Joystick::addJoystick(0, 100, 100, Joystick::showWherePressed, 0, 0, 50, 60);
    auto j = Joystick::joystickMap.at(0);
    auto centre = rt::getField(*j, "center").as<kit::Point>();
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->x, 100);
    centre->x = 150;
    EXPECT_EQ(Joystick::getJoystickCenter(0, true), 150);

    // setField copies the given point's coordinates into the joystick's center rather than
    // replacing it, so the point read earlier sees y become 40.
    rt::setField(*j, "center", rt::Value(std::make_shared<kit::Point>(30, 40)));
    EXPECT_EQ(j->center.x, 30);
    EXPECT_EQ(j->center.y, 40);
    EXPECT_EQ(centre->y, 40) << "the point read before is the joystick's own";

    // The region reads the same way: a height of 80 written through it is what index 4 of
    // getTouchRegionPropertyForRJ then reports.
    auto region = rt::getField(*j, "joystickBounds").as<kit::Rectangle>();
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 50);
    region->height = 80;
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(0, 4), 80);
}
