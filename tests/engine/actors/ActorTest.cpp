// The actor: construction, the step update, smooth motion, mouse states, position in each
// physics mode, tweens, filters, layer order, listeners, values and death.

#include <cmath>
#include <limits>

#include "ActorFixture.h"
#include "behavior/BehaviorManager.h"
#include "engine/Input.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "graphics/fonts/Label.h"
#include "kit/display/Tilesheet.h"
#include "kit/tween/Tweener.h"
#include "models/actor/AngleHolder.h"
#include "models/actor/Group.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

using namespace actortest;
using com::vennic::Input;
using com::vennic::models::actor::Group;
using com::vennic::models::actor::ShapeFixtureDef;

namespace {

// Two strips: "0" with two 100 ms frames and origin (16, 16), and "1" with frames of 450 and 150
// ms, looping, not synced, origin (8, 8); the type is in physics mode 1, the default of makeType.
class ActorTest : public ActorFixture {
protected:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<ActorType> type;

    void SetUp() override {
        ActorFixture::SetUp();
        sprite = makeSprite({{0, "0", {100, 100}}, {1, "1", {450, 150}, true, false, 8, 8}}, 0);
        type = makeType(sprite);
    }

    // Runs fixed steps of 10 ms through the tween kit and the actor's own update.
    void steps(const ActorRef& a, int n) {
        for (int i = 0; i < n; ++i) {
            clock += 10;
            kit::Tweener::update();
            a->innerUpdate(10, false);
        }
    }
};

// ---- construction ----

TEST_F(ActorTest, NoPhysicsEngineBuildsModeZeroActorsInSimpleMode) {
    // A world exists, but the no-physics switch wins: make passes no body definition, the mode-0
    // type yields a mode-1 actor without a body, and the pixel position is kept.
    withWorld();
    Engine::NO_PHYSICS = true;
    auto physicsType = makeType(sprite, 0);
    auto a = make(physicsType, 100, 50);
    EXPECT_EQ(a->physicsMode, 1);
    EXPECT_EQ(a->body, nullptr);
    EXPECT_DOUBLE_EQ(a->getX(), 100);
}

// A new actor is named "Unknown" and shows its sprite's default animation; the map holds the two
// strips plus "recyclingDefault", so three entries.
TEST_F(ActorTest, NewActorShowsItsDefaultAnimationAndHoldsTheRecyclingDefault) {
    auto a = make(type, 40, 60);
    EXPECT_EQ(a->getName(), "Unknown");
    EXPECT_EQ(a->getAnimation(), "0");
    EXPECT_EQ(a->animationMap.size(), 3u);
    ASSERT_TRUE(a->animationMap.count("recyclingDefault"));
    // Without an image it is the blank frame.
    EXPECT_EQ(a->animationMap["recyclingDefault"]->getFrameDurations(),
              (std::vector<int32_t>{1000000}));
    EXPECT_EQ(a->type, type);
    EXPECT_DOUBLE_EQ(a->cacheWidth, 32);
    // lastX starts at -1000, and the actor holds a single display child.
    EXPECT_DOUBLE_EQ(a->lastX, -1000.0);
    EXPECT_TRUE(a->isAlive());
    EXPECT_EQ(a->numChildren(), 1);
}

// The shape table {0: def} is handed to the strip at creation, so the default animation has one
// fixture definition for the body to take.
TEST_F(ActorTest, PhysicsActorEndsConstructionWithItsDefaultAnimationsFixtures) {
    withWorld();
    auto box = std::make_shared<physics2d::collision::shapes::P2PolygonShape>();
    // A half-size of 1.6 units is 16 pixels at the fixture's 10 pixels per unit, so the box covers
    // the 32 x 32 frame.
    box->setAsBox(1.6, 1.6);
    auto def = std::make_shared<ShapeFixtureDef>();
    def->setShape(box);
    def->groupID = -1000;
    auto shaped = makeSprite({{0, "0", {100}}}, 0, {{0, def}});
    auto a = make(makeType(shaped, 0), 100, 50);
    ASSERT_NE(a->body, nullptr);
    EXPECT_EQ(a->body->getFixtureCount(), 1);
    auto* fixture = a->body->getFixtureList();
    auto* poly =
        dynamic_cast<const physics2d::collision::shapes::P2PolygonShape*>(fixture->getShape());
    ASSERT_NE(poly, nullptr);
    // The 1 x 1 placeholder is gone: the box is the frame's, centred on the frame (origin 16, 16).
    EXPECT_NEAR(poly->getVertices()[0].x, -1.6, 1e-9);
    // Each fixture's user data points back at the actor.
    EXPECT_EQ(fixture->getUserData(), a.get());
    EXPECT_DOUBLE_EQ(a->getX(), 100);
    EXPECT_DOUBLE_EQ(a->getY(), 50);

    // Switching to an animation without shapes (as every recycling does) keeps the fixtures.
    a->switchAnimation("recyclingDefault");
    EXPECT_EQ(a->body->getFixtureCount(), 1);
}

// An actor built around a mask alone has no sprite, type or body definition and becomes terrain
// with the width and height it was given.
TEST_F(ActorTest, ActorBuiltAroundAMaskIsTerrainOfTheGivenSize) {
    auto mask = std::make_shared<com::vennic::models::collision::Mask>();
    Actor a(engine.get(), 100000000, 1, 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr,
            false, false, false, false, com::vennic::models::ActorShape{mask}, -1, true, false, 1);
    EXPECT_TRUE(a.isTerrain);
    EXPECT_DOUBLE_EQ(a.cacheWidth, 640);
    EXPECT_DOUBLE_EQ(a.cacheHeight, 480);
    EXPECT_EQ(a.get_shape(), mask);
}

// The constructor takes positions in physics units (make divides pixels by 10), so x = 5 here ends
// up as the body's x.
TEST_F(ActorTest, BodyBuiltFromShapesTakesTheirGroupAndSensorRules) {
    withWorld();
    using Shape = std::shared_ptr<const physics2d::collision::shapes::P2Shape>;
    auto box = [] {
        auto b = std::make_shared<physics2d::collision::shapes::P2PolygonShape>();
        b->setAsBox(1, 1);
        return Shape(b);
    };
    // A list of shapes: solid terrain fixtures on a static body.
    Actor terrain(engine.get(), 100000000, 1, 5, 6, 0, 32, 32, nullptr, nullptr, nullptr, nullptr,
                  true, true, false, false,
                  com::vennic::models::ActorShape{std::vector<Shape>{box(), box()}}, -1, true,
                  false, 0);
    // A list of shapes builds a static body with one fixture per shape, each in the actor's group
    // 1 and none a sensor.
    ASSERT_NE(terrain.body, nullptr);
    EXPECT_EQ(terrain.body->getType(), physics2d::dynamics::P2Body::p2_staticBody);
    EXPECT_EQ(terrain.body->getFixtureCount(), 2);
    for (auto* f = terrain.body->getFixtureList(); f; f = f->getNext()) {
        EXPECT_EQ(f->groupID, 1);
        EXPECT_FALSE(f->isSensor());
    }
    EXPECT_DOUBLE_EQ(terrain.body->getPosition().x, 5);

    // One shape: the sensor flag applies and the fixture takes the body's group.
    Actor sensor(engine.get(), 3, 4, 0, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr, true,
                 false, true, true, com::vennic::models::ActorShape{box()}, -1, true, false, 0);
    // A single shape with these flags builds a kinematic body whose fixture is a sensor in group
    // -1000, while the actor itself stays in group 4.
    ASSERT_NE(sensor.body, nullptr);
    EXPECT_EQ(sensor.body->getType(), physics2d::dynamics::P2Body::p2_kinematicBody);
    EXPECT_EQ(sensor.body->getFixtureCount(), 1);
    EXPECT_TRUE(sensor.body->getFixtureList()->isSensor());
    EXPECT_EQ(sensor.body->getFixtureList()->groupID, -1000);
    EXPECT_EQ(sensor.getGroupID(), 4);
}

// ---- animations ----

TEST_F(ActorTest, SwitchingToTheCurrentOrAnUnknownAnimationChangesNothing) {
    auto a = make(type);
    // Eleven 10 ms steps pass the first frame's 100 ms, so frame 1 is showing before the switches
    // are tried.
    steps(a, 11);
    ASSERT_EQ(a->getCurrentFrame(), 1);
    // Naming the current animation or one the actor lacks neither restarts nor changes anything.
    for (const char* n : {"0", "missing"}) {
        a->switchAnimation(n);
        EXPECT_EQ(a->getAnimation(), "0") << n;
        EXPECT_EQ(a->getCurrentFrame(), 1) << n;
    }
    // A real switch starts at frame 0 and replaces the shown animation rather than adding a second
    // child.
    a->switchAnimation("1");
    EXPECT_EQ(a->getCurrentFrame(), 0);
    EXPECT_EQ(a->numChildren(), 1);
    // Origin (8, 8) in a 32 x 32 frame keeps the left-top corner where it was.
    EXPECT_DOUBLE_EQ(a->currOffset->x, -8);
    // The left-top corner stays at x = 0 while the draw offset follows the new origin (8, 8).
    EXPECT_DOUBLE_EQ(a->getX(), 0);
}

// Nonsense written by name to the actor's size, its angle or the drawing scale gives wrong
// numbers and never a fault when the origin is placed again: by name, and by an animation switch
// (which places the new animation's origin).
TEST_F(ActorTest, OriginIsPlacedWhateverSizeOrAngleWasWrittenByName) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;  // a field of the actor, or the engine's static SCALE
        double value;
    };
    for (const Case& c :
         {Case{"cacheWidth", nan}, Case{"cacheWidth", inf}, Case{"cacheHeight", -inf},
          Case{"cacheHeight", 1e300}, Case{"realAngle", nan}, Case{"realAngle", inf},
          Case{"realAngle", -1e300}, Case{"SCALE", nan}, Case{"SCALE", 0.0}}) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        // The engine's SCALE is static, so it is saved here and put back at the end of each case;
        // the expectations do not stop a case early.
        const double scale = Engine::SCALE;
        auto a = make(type);
        // SCALE is written by name on the Engine class; every other case writes a field of the
        // actor.
        if (std::string(c.field) == "SCALE")
            rt::setStatic(Engine::staticClass(), c.field, rt::Value(c.value));
        else
            rt::setField(*a, c.field, rt::Value(c.value));
        // setOriginPoint is called by name with (3, 4), and the origin must be stored exactly as
        // given whatever nonsense the size, angle or scale holds.
        const rt::Value origin[] = {rt::Value(3), rt::Value(4)};
        rt::callMethod(*a, "setOriginPoint", origin);
        EXPECT_EQ(a->currOrigin->x, 3);
        EXPECT_EQ(a->currOrigin->y, 4);
        // The switch places the new animation's origin (8, 8), again without a fault.
        a->switchAnimation("1");
        EXPECT_EQ(a->currOrigin->x, 8);
        EXPECT_EQ(a->currOrigin->y, 8);
        Engine::SCALE = scale;
    }
}

TEST_F(ActorTest, AnimationAddedWithoutImageIsABlankFrameForAMillionMs) {
    auto a = make(type);
    // An animation added without an image is a single frame lasting 1,000,000 ms, 16 pixels wide
    // and not looping.
    a->addAnim(7, "blank", nullptr);
    auto d = a->animationMap["blank"];
    EXPECT_EQ(d->frameWidth, 16);
    EXPECT_EQ(d->getFrameDurations(), (std::vector<int32_t>{1000000}));
    EXPECT_FALSE(d->looping);
}

// ---- update cycle ----

TEST_F(ActorTest, SmoothMotionClosesAThirdOfTheGapAtLeastThreePixels) {
    struct Case {
        double gap, moved;
    };
    // Each case is a jump of the real x and the first move of the drawing: a third of 100 is 33 in
    // whole pixels; 5 closes only the minimum 3; 2 is below the minimum and is closed at once;
    // negative gaps mirror this.
    for (const Case c : {Case{100, 33}, Case{2, 2}, Case{5, 3}, Case{-100, -33}, Case{-5, -3}}) {
        auto a = make(type);
        a->enableSmoothMotion();
        // The first matrix update fixes drawX at the start; resetReal then moves only the real
        // position, so the next update shows one smoothing step.
        a->updateDrawingMatrix();
        double start = a->drawX;
        a->resetReal(a->realX + c.gap, a->realY);
        a->updateDrawingMatrix();
        EXPECT_DOUBLE_EQ(a->drawX - start, c.moved) << "gap " << c.gap;
    }
}

TEST_F(ActorTest, MouseStatesFollowThePointerAndButton) {
    auto a = make(type, 100, 100);
    std::vector<int32_t> seen;
    // The listener records the state each step reports, also 0 once the pointer is away.
    a->mouseOverListeners->push(rt::fn([&](int32_t state) { seen.push_back(state); }));
    struct Step {
        double x;
        bool pressed, down, released;
    };
    // The pointer is inside the 32 x 32 actor at (100, 100) for the first five steps and at x =
    // 500 for the last two; the button is pressed, held and released in steps three to five.
    const Step script[] = {{110, false, false, false}, {110, false, false, false},
                           {110, true, true, false},   {110, false, true, false},
                           {110, false, false, true},  {500, false, false, false},
                           {500, false, false, false}};
    for (const auto& s : script) {
        Input::mouseX = s.x;
        Input::mouseY = 110;
        Input::mousePressed = s.pressed;
        Input::mouseDown = s.down;
        Input::mouseReleased = s.released;
        a->innerUpdate(10, false);
    }
    // One state per step in script order: entering, over, pressed, held, released, leaving, then 0
    // when away.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, -1, 0}));
}

TEST_F(ActorTest, HaltedActorsDoNothingInTheirStep) {
    // Member pointers to four flags; each one alone must halt the step.
    for (auto halt : {&Actor::paused, &Actor::dying, &Actor::dead, &Actor::destroyed}) {
        auto a = make(type, 100, 100);
        int calls = 0;
        a->mouseOverListeners->push(rt::fn([&](int32_t) { ++calls; }));
        a->whenUpdatedListeners->push(rt::fn([&](double) { ++calls; }));
        (*a).*halt = true;
        // The pointer is over the actor, yet a halted step runs no listener and leaves the mouse
        // state at 0.
        Input::mouseX = Input::mouseY = 110;
        a->innerUpdate(10, false);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(a->mouseState, 0);
    }
}

// A label shown with the actor takes the actor's alpha in each step, also while the actor fades,
// and keeps its own while the actor is halted.
TEST_F(ActorTest, ALabelFollowsTheActorsAlphaEachStep) {
    auto a = make(type, 100, 100);
    a->label = std::make_shared<com::vennic::graphics::fonts::Label>();
    a->alpha = 0.4;
    a->innerUpdate(10, false);
    EXPECT_EQ(a->label->getAlpha(), 0.4);
    // Fading to 0 over 0.1 s and running 50 ms leaves the alpha between 0 and 0.4, and the label
    // follows it step by step.
    a->fadeTo(0, 0.1, rt::Value());
    steps(a, 5);
    EXPECT_GT(a->alpha, 0);
    EXPECT_LT(a->alpha, 0.4);
    EXPECT_EQ(a->label->getAlpha(), a->alpha);
    // While paused the step does not copy the alpha, so the label keeps its faded value although
    // the actor's alpha is now 1.
    a->paused = true;
    a->alpha = 1;
    a->innerUpdate(10, false);
    EXPECT_LT(a->label->getAlpha(), 0.4);
}

TEST_F(ActorTest, UpdateListenersRunOnlyBelowModeTwoAndGravityMovesSimpleActors) {
    engine->gravityY = 10;
    auto simple = make(makeType(sprite, 1, true, 3), 0, 0);
    // Gravity applies only to the mode-1 actor that does not ignore it; the mode-2 actor gets no
    // update listener call at all.
    simple->ignoreGravity = false;
    auto neither = make(makeType(sprite, 2), 0, 0);
    int simpleCalls = 0, neitherCalls = 0;
    simple->whenUpdatedListeners->push(rt::fn([&](double ms) { simpleCalls += ms == 10; }));
    neither->whenUpdatedListeners->push(rt::fn([&](double) { ++neitherCalls; }));
    double y0 = simple->realY;
    simple->innerUpdate(10, false);
    neither->innerUpdate(10, false);
    EXPECT_EQ(simpleCalls, 1);
    EXPECT_EQ(neitherCalls, 0);
    // Each 10 ms step adds the same 0.1 to ySpeed, 0.2 after two; the listener is called with ms =
    // 10.
    EXPECT_DOUBLE_EQ(simple->ySpeed, 0.1);
    EXPECT_NEAR(simple->realY - y0, 0.01, 1e-12);
    simple->innerUpdate(10, false);
    EXPECT_DOUBLE_EQ(simple->ySpeed, 0.2);
}

TEST_F(ActorTest, StillActorAsksForItsTransformOnlyInItsFirstStep) {
    auto a = make(type, 10, 10);
    // The first step sets updateMatrix even for an actor that has not moved; later still steps
    // leave it false.
    a->updateMatrix = false;
    a->innerUpdate(10, false);
    EXPECT_TRUE(a->updateMatrix);
    a->updateMatrix = false;
    a->innerUpdate(10, false);
    EXPECT_FALSE(a->updateMatrix);
}

TEST_F(ActorTest, FirstScreenCheckOfAnOnScreenActorReportsEnteringScreenAndScene) {
    // Scene and screen are both 1280 x 720, so an actor inside one is inside the other.
    Engine::sceneWidth = Engine::screenWidth = 1280;
    Engine::sceneHeight = Engine::screenHeight = 720;
    auto a = make(type, 10, 10);
    std::vector<bool> seen;
    a->positionListeners->push(rt::fn([&](bool es, bool xs, bool en, bool xn) {
        seen = {es, xs, en, xn};
    }));
    // The listener count is raised alongside the push, as registering a position listener would.
    a->positionListenerCount = 1;
    a->innerUpdate(10, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    // Moving the actor to x = -500 puts it outside both, so the next step reports leaving both.
    a->setX(-500);
    a->innerUpdate(10, false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

// ---- position ----

TEST_F(ActorTest, LocationIsTheLeftTopCornerWhateverTheOrigin) {
    auto a = make(type);
    // The location is the left-top corner; the centre is half the 32-pixel width further: 100 + 16
    // = 116.
    a->setLocation(100, 50);
    EXPECT_DOUBLE_EQ(a->getX(), 100);
    EXPECT_DOUBLE_EQ(a->getY(), 50);
    EXPECT_DOUBLE_EQ(a->getXCenter(), 116);
    // getX rounds by default, 10.4 to 10; getX(false) gives the exact value.
    a->setX(10.4);
    EXPECT_DOUBLE_EQ(a->getX(), 10);
    EXPECT_DOUBLE_EQ(a->getX(false), 10.4);
    // Moving the origin to (0, 0) leaves the left-top corner where it was.
    a->setOriginPoint(0, 0);
    EXPECT_DOUBLE_EQ(a->getX(false), 10.4);
    EXPECT_DOUBLE_EQ(a->getY(), 50);
}

TEST_F(ActorTest, PhysicsActorReadsItsPositionFromTheBody) {
    withWorld();
    auto a = make(makeType(sprite, 0), 100, 50);
    ASSERT_NE(a->body, nullptr);
    EXPECT_DOUBLE_EQ(a->getX(), 100);
    // The body sits at the actor's centre in physics units: (100 + 16) / 10 = 11.6.
    EXPECT_NEAR(a->body->getPosition().x, 11.6, 1e-12);
    // In physics mode the body is placed and the position read back from it after the step:
    // left-top 200, centre realX 216.
    a->setX(200);
    a->innerUpdate(10, false);
    EXPECT_DOUBLE_EQ(a->getX(), 200);
    EXPECT_DOUBLE_EQ(a->realX, 216);
}

TEST_F(ActorTest, AnglesUseTheGivenConversionConstants) {
    auto a = make(type);
    // With false the angle is taken in degrees as it is; by default radians are turned into
    // degrees with Utils::DEG, and getAngle turns them back with Utils::RAD, so exact equality
    // holds.
    a->setAngle(90, false);
    EXPECT_EQ(a->realAngle, 90);
    a->setAngle(1.5707963267948966);
    EXPECT_EQ(a->realAngle, 1.5707963267948966 * 57.29577951308402);
    EXPECT_EQ(a->getAngle(), a->realAngle * 0.01745329251994278);
}

TEST_F(ActorTest, OverlappingMovesLeaveNoPositionTweenRunning) {
    auto a = make(type, 0, 0);
    // Moving 10 pixels over 0.5 s and stopping after 200 ms leaves the actor at 4, which is 10 ×
    // 200 / 500.
    a->moveBy(10, 0, 0.5);
    steps(a, 20);
    double reached = a->getX(false);
    EXPECT_NEAR(reached, 4, 1e-9);
    // The second move starts from the position reached so far.
    a->moveBy(10, 0, 0.5);
    // The second move replaces the first, so only one position tween runs and the end is reached +
    // 10, not 20 beyond the start.
    EXPECT_EQ(a->activePositionTweens, 1);
    steps(a, 60);
    EXPECT_EQ(a->activePositionTweens, 0);
    EXPECT_DOUBLE_EQ(a->getX(false), reached + 10);

    a->spinBy(45, 0.2);
    // Both spins start from angle 0, so the actor ends at 45 degrees, not 90.
    a->spinBy(45, 0.2);  // in the same step: from the same angle
    steps(a, 30);
    EXPECT_EQ(a->activeAngleTweens, 0);
    EXPECT_DOUBLE_EQ(a->realAngle, 45);
}

TEST_F(ActorTest, CancelledMoveLeavesTheActorWhereItIs) {
    auto a = make(type, 0, 0);
    a->moveBy(100, 0, 1);
    steps(a, 50);
    double x = a->getX(false);
    EXPECT_GT(x, 30);
    // Cancelling stops the move where it is: 60 more steps leave x unchanged and the location
    // tween is no longer running.
    a->cancelTweens();
    EXPECT_EQ(a->activePositionTweens, 0);
    steps(a, 60);
    EXPECT_DOUBLE_EQ(a->getX(false), x);
    EXPECT_FALSE(kit::Tweener::isTweening(a->tweenLoc));
}

// ---- appearance ----

TEST_F(ActorTest, PixelFiltersWriteTheActorsOwnCopies) {
    struct Case {
        rt::ListRef filter;
        uint32_t before, after;
    };
    // Each filter is a list of its name and its numbers; setFilter takes a list of such lists.
    auto grey = [] { return rt::List::make({rt::Value("GrayscaleFilter")}); };
    // Grayscale averages the channels: red (255, 0, 0) gives 85 = 0x55 on each, while greys keep
    // their value; the colour matrix halves red, 0.5 × 255 = 127.5 giving 0x7F.
    const Case cases[] = {
        {grey(), 0xFF646464u, 0xFF646464u},  // (100, 100, 100) keeps its brightness
        {grey(), 0xFFC8C8C8u, 0xFFC8C8C8u},
        {grey(), 0xFFFF0000u, 0xFF555555u},
        {rt::List::make({rt::Value("NegativeFilter")}), 0xFFFF0000u, 0xFF00FFFFu},
        {rt::List::make({rt::Value("Halve"),
                         0.5,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0.5,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0.5,
                         0,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0}),
         0xFFFF0000u, 0xFF7F0000u},
    };
    for (const auto& c : cases) {
        auto a = make(type);
        // The sprite's strip image is shared by every actor of the sprite; filters must leave it
        // untouched.
        auto& shared = *sprite->animations[0]->imgData;
        shared.fillRect(kit::Rectangle(0, 0, 32, 32), static_cast<int32_t>(c.before));
        // Another actor's tilesheet image also holds the colour, so the expected result is the
        // same whichever image the filtered copy is taken from.
        auto other = make(type);
        other->animationMap["0"]->tilesheet->image()->fillRect(kit::Rectangle(0, 0, 32, 32),
                                                               static_cast<int32_t>(c.before));
        a->setFilter(rt::List::make({rt::Value(c.filter)}));
        auto& own = *a->animationMap["0"]->tilesheet->image();
        EXPECT_EQ(static_cast<uint32_t>(own.getPixel32(3, 3)), c.after)
            << rt::toText(rt::Value(c.filter));
        EXPECT_EQ(static_cast<uint32_t>(shared.getPixel32(3, 3)), c.before);
        a->clearFilters();
        // Clearing the filters brings the actor's own image back to the colour it had before.
        EXPECT_EQ(static_cast<uint32_t>(own.getPixel32(3, 3)), c.before);
    }
}

TEST_F(ActorTest, NegativeTwiceRestoresAndLeavesTransparentPixels) {
    auto a = make(type);
    auto negative = rt::List::make({rt::Value(rt::List::make({rt::Value("NegativeFilter")}))});
    // The first negative is applied only to get a reference to the actor's own image, which the
    // next two filters write in place.
    auto& own = [&]() -> kit::BitmapData& {
        a->setFilter(negative);
        return *a->animationMap["0"]->tilesheet->image();
    }();
    own.setPixel32(1, 1, 0x00123456);
    a->setFilter(negative);
    a->setFilter(negative);
    // Three negatives in all: red ends as cyan, and the fully transparent pixel keeps its colour
    // bits as well as alpha 0.
    EXPECT_EQ(static_cast<uint32_t>(own.getPixel32(5, 5)), 0xFF00FFFFu);  // three negatives of red
    EXPECT_EQ(static_cast<uint32_t>(own.getPixel32(1, 1)), 0x00123456u);
}

TEST_F(ActorTest, TintAmountBlendsTowardsWhite) {
    // Channels come as bytes, as the tint descriptor carries them: 51, 102, 153 are 0.2, 0.4, 0.6.
    auto a = make(type);
    a->setFilter(
        rt::List::make({rt::Value(rt::List::make({rt::Value("TintFilter"), 51, 102, 153, 0.0}))}));
    // With amount 0 every channel stays at 1, that is white.
    EXPECT_DOUBLE_EQ(a->currAnimation->redValue, 1);
    EXPECT_DOUBLE_EQ(a->currAnimation->blueValue, 1);
    a->setFilter(
        rt::List::make({rt::Value(rt::List::make({rt::Value("TintFilter"), 51, 102, 153, 1.0}))}));
    // With amount 1 the channels are the tint's own bytes over 255: 51 gives 0.2, 102 gives 0.4;
    // tinting switches the tile flags to TILE_RGB.
    EXPECT_DOUBLE_EQ(a->currAnimation->redValue, 0.2);
    EXPECT_DOUBLE_EQ(a->currAnimation->greenValue, 0.4);
    EXPECT_EQ(a->currAnimation->tileFlags(), kit::Tilesheet::TILE_RGB);
    a->clearFilters();
    EXPECT_FALSE(a->currAnimation->tint);
}

TEST_F(ActorTest, BlendModeReachesEveryAnimation) {
    auto a = make(type);
    // The blend mode is given by name and set on every animation in the map, including
    // recyclingDefault.
    a->setBlendMode(rt::Value("ADD"));
    for (const auto& [n, d] : a->animationMap) EXPECT_EQ(d->tileFlags(), 0x10004) << n;
    a->resetBlendMode();
    for (const auto& [n, d] : a->animationMap) EXPECT_EQ(d->tileFlags(), 4) << n;
}

TEST_F(ActorTest, DrawnImageIsCorrectedForEveryTurn) {
    // A 32 x 32 actor at (100, 100) with its origin at the centre: the display turns about the
    // origin, the drawn tile about the frame's left-top corner, and the draw is moved by the
    // difference: 16 - 16 cos a + 16 sin a on x.
    const double pi = 3.141592653589793;
    for (double angle : {30.0, -30.0, 0.0}) {
        auto a = make(type, 100, 100);
        a->setAngle(angle, false);
        a->updateDrawingMatrix();
        auto g = std::make_shared<com::vennic::graphics::G>();
        g->graphics = std::make_shared<kit::Graphics>();
        a->drawImage(*g);
        auto cmds = g->graphics->commands();
        ASSERT_EQ(cmds.size(), 1u) << angle;
        double r = angle * pi / 180;
        // For 30 degrees the draw's x is 16 - 13.856 + 8 = 10.144; the fourth number of the
        // command is the angle in radians.
        EXPECT_NEAR(cmds[0].data[0], 16 - 16 * std::cos(r) + 16 * std::sin(r), 1e-9) << angle;
        EXPECT_NEAR(cmds[0].data[3], r, 1e-12) << angle;
    }
}

TEST_F(ActorTest, ZIndexIsClampedToTheLayer) {
    // Three actors in one layer, so z indexes run from 0 to 2 and anything outside is clamped.
    auto layer = std::make_shared<kit::Sprite>();
    std::vector<ActorRef> actors;
    for (int i = 0; i < 3; ++i) {
        actors.push_back(make(type, 0, 0, i));
        layer->addChild(actors.back());
    }
    actors[1]->setZIndex(-5);
    EXPECT_EQ(actors[1]->getZIndex(), 0);
    actors[1]->setZIndex(999);
    EXPECT_EQ(actors[1]->getZIndex(), 2);
    // moveDown from the top index 2 goes one place down, to 1.
    actors[1]->moveDown();
    EXPECT_EQ(actors[1]->getZIndex(), 1);
    actors[1]->moveToBottom();
    EXPECT_EQ(actors[1]->getZIndex(), 0);
}

// ---- listeners, behaviours, values and death ----

TEST_F(ActorTest, DeathCallsOwnListenersThenTypeAndGroupListenersAndDropsRegisteredOnes) {
    // The group's ID 3 matches the type's group, so the engine's group listeners apply to this
    // actor.
    auto group = std::make_shared<Group>(3, "Actors");
    engine->groups.set(3, group);
    auto a = make(type);
    auto b = make(type, 0, 0, 2);
    std::vector<std::string> order;
    a->whenKilledListeners->push(rt::fn([&] { order.push_back("own"); }));
    auto typeList = rt::List::make({rt::Value(rt::fn(
        [&](rt::Value actor) { order.push_back(actor.ptr<Actor>() == a.get() ? "type" : "?"); }))});
    auto groupList =
        rt::List::make({rt::Value(rt::fn([&](rt::Value) { order.push_back("group"); }))});
    // Type and group listeners are keyed in the engine's table by the type and group objects
    // themselves.
    engine->whenTypeGroupDiesListeners->set(rt::Value(type), rt::Value(typeList));
    engine->whenTypeGroupDiesListeners->set(rt::Value(group), rt::Value(groupList));
    // Listeners the actors registered in an engine list: a's twice.
    auto fa = rt::fn([] {});
    // fa is pushed twice and registered only by a; fb is registered by b, which does not die.
    auto fb = rt::fn([] {});
    engine->whenUpdatedListeners->push(rt::Value(fa));
    engine->whenUpdatedListeners->push(rt::Value(fb));
    engine->whenUpdatedListeners->push(rt::Value(fa));
    a->registerListener(engine->whenUpdatedListeners, rt::Value(fa));
    b->registerListener(engine->whenUpdatedListeners, rt::Value(fb));

    a->die();
    // Death runs the actor's own listeners first, then those of its type, then those of its group.
    EXPECT_EQ(order, (std::vector<std::string>{"own", "type", "group"}));
    EXPECT_TRUE(a->isDying());
    EXPECT_FALSE(a->isAlive());
    // Every copy of the listener a registered is removed, both copies of fa; b's fb stays.
    ASSERT_EQ(engine->whenUpdatedListeners->size(), 1);
    EXPECT_TRUE(rt::dynEquals(engine->whenUpdatedListeners->at(0), rt::Value(fb)));
}

TEST_F(ActorTest, CreatedListenerFailureIsTracedAndTheNextRuns) {
    auto a = make(type);
    int ran = 0;
    // The first created listener throws a text error; it is traced to standard output and the next
    // listener still runs.
    a->whenCreatedListeners->push(rt::fn([] { throw rt::TextError("broken"); }));
    a->whenCreatedListeners->push(rt::fn([&] { ++ran; }));
    testing::internal::CaptureStdout();
    a->initScripts();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ran, 1);
    // The trace line holds the error's text after this prefix.
    EXPECT_NE(out.find("Actor:923: broken"), std::string::npos) << out;
    EXPECT_TRUE(a->handlesCollisions);

    // A mode-2 actor runs no created listeners and does not handle collisions.
    auto neither = make(makeType(sprite, 2));
    neither->whenCreatedListeners->push(rt::fn([&] { ++ran; }));
    neither->initScripts();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(neither->handlesCollisions);
}

TEST_F(ActorTest, PauseIsGatedByTheTypeAndActorsWithoutOneCannotPauseOrKeyByType) {
    // The type of this actor is not pausable, so pause is ignored.
    auto fixed = make(makeType(sprite, 1, false));
    fixed->pause();
    EXPECT_FALSE(fixed->isPaused());

    // Without a sprite or type the actor has type key -1 and cannot pause.
    Actor camera(engine.get(), -1, 3, 0, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr, false,
                 false, false, false, com::vennic::models::ActorShape{}, -1, true, false, 1);
    EXPECT_EQ(camera.typeKey(), -1);
    EXPECT_FALSE(camera.isPausable());
    // Built without a sprite, an actor has no type even when its type id names one: the type
    // key, getType() and the pause gate all see none.
    Actor spriteless(engine.get(), 2, 3, 0, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr, false,
                     false, false, false, com::vennic::models::ActorShape{}, type->ID, true, false,
                     1);
    EXPECT_EQ(spriteless.getType(), nullptr);
    EXPECT_EQ(spriteless.typeKey(), -1);
    EXPECT_FALSE(spriteless.isPausable());

    auto pausable = make(type);
    EXPECT_EQ(pausable->getType(), type);
    EXPECT_EQ(pausable->typeKey(), type->ID);
    pausable->moveBy(100, 0, 1);
    pausable->pause();
    EXPECT_TRUE(pausable->isPaused());
    // A move started before pause is frozen: 30 steps leave x at 0, and after unpause it moves
    // again.
    steps(pausable, 30);
    EXPECT_DOUBLE_EQ(pausable->getX(), 0);
    pausable->unpause();
    steps(pausable, 30);
    EXPECT_GT(pausable->getX(), 0);
}

TEST_F(ActorTest, DestroyedActorAnswersNoneAndDestroyTwiceIsHarmless) {
    auto a = make(type);
    a->name = "Player";
    a->ID = 4;
    a->setActorValue("score", rt::Value(3));
    EXPECT_TRUE(a->hasActorValue("score").asBool());
    // Setting a value to null counts as not having it.
    a->setActorValue("none", rt::Value());
    EXPECT_FALSE(a->hasActorValue("none").asBool());
    // The second destroy must do nothing; afterwards the text form keeps ID and name, and every
    // value or message query answers null.
    a->destroy();
    a->destroy();
    EXPECT_EQ(a->toString(), "[Actor 4,Player]");
    EXPECT_TRUE(a->hasActorValue("score").isNull());
    EXPECT_TRUE(a->getActorValue("score").isNull());
    EXPECT_TRUE(a->getValue("b", "c").isNull());
    EXPECT_TRUE(a->shout("hello").isNull());
    EXPECT_TRUE(a->say("b", "hello").isNull());
    EXPECT_FALSE(a->hasBehavior("b"));
    EXPECT_EQ(a->numChildren(), 0);
    // A step on a destroyed actor must not fail.
    a->innerUpdate(10, false);
}

TEST_F(ActorTest, DestroyedPhysicsActorLeavesTheWorld) {
    withWorld();
    int before = engine->world->getBodyCount();
    auto a = make(makeType(sprite, 0), 10, 10);
    ASSERT_EQ(engine->world->getBodyCount(), before + 1);
    // Destroying a physics actor takes its body out of the world and leaves body null.
    a->destroy();
    EXPECT_EQ(engine->world->getBodyCount(), before);
    EXPECT_EQ(a->body, nullptr);
}

}  // namespace
