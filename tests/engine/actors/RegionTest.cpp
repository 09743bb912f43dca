// Regions and terrain regions: the enter and exit queue, the mouse test, sizes, and the engine's
// registry of both.

#include "CollisionFixture.h"
#include "engine/Input.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::Input;

namespace {

// The tests run without physics, so the region is filled only by addActor. The region is 100 by 50
// at the origin, and every test actor sits inside it at (10, 10). ids turns the recorded listener
// calls into actor IDs.
class RegionEvents : public CollisionFixture {
protected:
    RegionRef region;
    std::vector<rt::Value> enters, exits;
    void SetUp() override {
        CollisionFixture::SetUp();
        Engine::NO_PHYSICS = true;
        region = engine->createBoxRegion(0, 0, 100, 50);
        region->whenActorEntersListeners->push(rt::Value(recorder(enters)));
        region->whenActorExitsListeners->push(rt::Value(recorder(exits)));
    }
    ActorRef actor(int32_t id) { return box(id, 3, 10, 10); }
    std::vector<int32_t> ids(const std::vector<rt::Value>& calls) {
        std::vector<int32_t> out;
        for (const auto& v : calls) out.push_back(v.as<Actor>()->ID);
        return out;
    }
};

TEST_F(RegionEvents, EntersComeLastInFirstOutBeforeExitsAndAreQueuedUntilTheUpdate) {
    auto a = actor(1), b = actor(2), c = actor(3), d = actor(4);
    region->addActor(d);
    // d is flushed first, so its later removal is a real exit and not an entry cancelled in the
    // same step.
    region->innerUpdate(10, true);
    enters.clear();
    region->addActor(a);
    region->addActor(b);
    region->addActor(c);
    // a is added a second time, but it counts only once.
    region->addActor(a);
    region->removeActor(d);
    EXPECT_TRUE(region->containsActor(a)) << "inside from the moment of addActor";
    EXPECT_TRUE(enters.empty());
    region->innerUpdate(10, true);
    // The queued entries are reported newest first, so c, b, a. Each actor is reported once, and
    // all entries come before the exit of d.
    EXPECT_EQ(ids(enters), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(ids(exits), (std::vector<int32_t>{4}));
}

TEST_F(RegionEvents, LeavingAndComingBackInOneStepIsSilentButEnteringAndLeavingGivesBoth) {
    auto a = actor(1), b = actor(2);
    region->addActor(a);
    region->innerUpdate(10, true);
    enters.clear();
    // Removing and re-adding a in the same step cancel out, so neither event is reported.
    region->removeActor(a);
    region->addActor(a);
    region->addActor(b);
    // b enters and then leaves within the step, and both events are reported. The second remove
    // adds no extra exit.
    region->removeActor(b);
    region->removeActor(b);
    // An actor with ID -1 and a null actor are ignored: neither enters nor is counted.
    auto unregistered = actor(-1);
    region->addActor(unregistered);
    region->addActor(nullptr);
    region->innerUpdate(10, true);
    EXPECT_EQ(ids(enters), (std::vector<int32_t>{2}));
    EXPECT_EQ(ids(exits), (std::vector<int32_t>{2}));
    EXPECT_TRUE(region->containsActor(a));
    EXPECT_FALSE(region->containsActor(unregistered));
}

TEST_F(RegionEvents, TheSimpleModeLetsGoOfAnActorThatNoLongerOverlaps) {
    auto a = actor(1);
    region->addActor(a);
    region->innerUpdate(10, true);
    // Moving 200 pixels right puts the box past the region's 100-pixel width. The next update in
    // simple mode finds no overlap and reports the exit.
    a->moveActorBy(200, 0, nullptr);
    region->innerUpdate(10, true);
    EXPECT_EQ(ids(exits), (std::vector<int32_t>{1}));
}

TEST_F(RegionEvents, AnActorRemovedFromTheSceneWhileInsideLeavesOnce) {
    auto a = actor(1);
    region->addActor(a);
    region->innerUpdate(10, true);
    engine->removeActor(a);
    // Two updates after the removal still give a single exit.
    region->innerUpdate(10, true);
    region->innerUpdate(10, true);
    EXPECT_EQ(ids(exits), (std::vector<int32_t>{1}));
    EXPECT_FALSE(region->containsActor(a));
}

// The parameter chooses the mode: true runs with a physics world, false runs with physics off.
class RegionShapes : public CollisionFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollisionFixture::SetUp();
        Engine::NO_PHYSICS = !GetParam();
        if (GetParam()) physicsWorld();
    }
};

TEST_P(RegionShapes, ABoxRegionHasItsPixelSizeAtItsCornerAndTheMouseIsOverItInsideOnly) {
    auto r = engine->createBoxRegion(10, 20, 100, 50);
    EXPECT_EQ(r->getWidth(), 100);
    EXPECT_EQ(r->getHeight(), 50);
    EXPECT_EQ(r->getX(), 10);
    EXPECT_EQ(r->getY(), 20);
    // The box spans x from 10 up to but not including 110, and y from 20 up to but not including
    // 70. The left and top edges count as inside, the right and bottom edges do not. So (109, 69)
    // and (10, 20) are over the region, while (110, 69), (9, 20) and (50, 70) are not.
    struct Case {
        double x, y;
        bool over;
    } cases[] = {
        {109, 69, true}, {110, 69, false}, {10, 20, true}, {9, 20, false}, {50, 70, false}};
    for (const auto& c : cases) {
        Input::mouseX = c.x;
        Input::mouseY = c.y;
        EXPECT_EQ(r->isMouseOver(), c.over) << c.x << "," << c.y;
    }
}

TEST_P(RegionShapes, ResizingKeepsTheTopLeftCornerAndResetSizeRestoresIt) {
    auto r = engine->createBoxRegion(100, 40, 64, 32);
    // The size grows to 200 by 100 with the corner held at (100, 40). The box now reaches x = 300
    // and y = 140, so the mouse at (290, 130) is inside.
    r->setRegionSize(200, 100);
    EXPECT_EQ(r->getWidth(), 200);
    EXPECT_EQ(r->getHeight(), 100);
    EXPECT_EQ(r->getX(), 100);
    EXPECT_EQ(r->getY(), 40);
    Input::mouseX = 290;
    Input::mouseY = 130;
    EXPECT_TRUE(r->isMouseOver());
    // resetSize returns the region to the 64 by 32 it was created with, at the same corner.
    r->resetSize();
    EXPECT_EQ(r->getWidth(), 64);
    EXPECT_EQ(r->getX(), 100);
    EXPECT_EQ(r->getY(), 40);
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionShapes, ::testing::Bool(), modeName);

TEST_F(CollisionFixture, SimpleBoundsRoundToWholePixels) {
    Engine::NO_PHYSICS = true;
    // The bounds have fractional sizes. A width of 64.4 is read as 64 and a height of 31.6 as 32,
    // each rounded to the nearest whole pixel.
    auto r = std::make_shared<Region>(engine.get(), 0, 0, Region::ShapeList{},
                                      std::make_shared<kit::Rectangle>(0, 0, 64.4, 31.6));
    EXPECT_EQ(r->getWidth(), 64);
    EXPECT_EQ(r->getHeight(), 32);
}

TEST_F(CollisionFixture, RegionIdsFollowTheLargestAndARemovedRegionIsNoLongerAsked) {
    Engine::NO_PHYSICS = true;
    // The registry is empty, so the first region ID is 0.
    EXPECT_EQ(engine->nextRegionID(), 0);
    for (int id : {0, 1, 5}) {
        auto r = std::make_shared<Region>(engine.get(), 0, 0, Region::ShapeList{},
                                          std::make_shared<kit::Rectangle>(0, 0, 10, 10));
        r->ID = id;
        engine->addRegion(r);
    }
    auto r = engine->createBoxRegion(0, 0, 10, 10);
    // The next ID is one past the largest ID in use: 5 + 1 = 6. It is not the count of regions,
    // which would be 3.
    EXPECT_EQ(r->ID, 6);
    EXPECT_EQ(engine->getRegion(6), r);
    auto a = box(1, 3, 0, 0);
    r->addActor(a);
    EXPECT_TRUE(engine->isInRegion(a, r));
    engine->removeRegion(6);
    rt::TraceCapture trace;
    // After removal, asking about the region traces a message and answers false, even though the
    // caller still holds the Region object.
    EXPECT_FALSE(engine->isInRegion(a, r));
    EXPECT_TRUE(trace.contains("Region does not exist."));
    EXPECT_EQ(engine->getRegion(6), nullptr);
    // Once region 6 is gone the largest ID is 5 again, so the next ID is 6 once more.
    EXPECT_EQ(engine->nextRegionID(), 6);
    engine->removeRegion(42);
    // Removing an ID that does not exist changes nothing, and the three regions made first are
    // still in the region group.
    EXPECT_EQ(engine->getGroup(GameModel::REGION_ID)->list->size(), 3);
}

TEST_F(CollisionFixture, TerrainRegionsMeasureTheirShapesAndStaySolidWhenResized) {
    physicsWorld();
    auto circle = std::make_shared<physics2d::collision::shapes::P2CircleShape>();
    circle->setRadius(1.6);
    auto round = engine->createTerrainRegion(0, 0, circle);
    // A circle of radius 1.6 units has a diameter of 3.2 units, which is 32 pixels at 10 pixels
    // per unit. A terrain region takes group 1 unless told otherwise.
    EXPECT_EQ(round->getWidth(), 32);
    EXPECT_EQ(round->getHeight(), 32);
    EXPECT_EQ(round->groupID, 1);
    EXPECT_EQ(round->getFillColor(), 0);
    auto left = std::make_shared<physics2d::collision::shapes::P2PolygonShape>();
    // Two 3.2-unit boxes are centred at 1.6 and 4.8. Together they span 0 to 6.4 units, which is
    // 64 by 32 pixels.
    left->setAsOrientedBox(1.6, 1.6, P2Vec2(1.6, 1.6));
    auto right = std::make_shared<physics2d::collision::shapes::P2PolygonShape>();
    right->setAsOrientedBox(1.6, 1.6, P2Vec2(4.8, 1.6));
    auto pair = std::make_shared<Terrain>(engine.get(), 0, 0, Terrain::ShapeList{left, right}, 4);
    engine->addTerrainRegion(pair);
    EXPECT_EQ(pair->getWidth(), 64);
    EXPECT_EQ(pair->getHeight(), 32);
    // This is the second terrain registered, after the circle, so it takes ID 1.
    EXPECT_EQ(pair->ID, 1);
    int fixtures = 0;
    for (auto* f = pair->body->getFixtureList(); f; f = f->getNext()) ++fixtures;
    EXPECT_EQ(fixtures, 2) << "each shape once";
    auto ground = engine->createBoxTerrainRegion(0, 100, 64, 32);
    double x = ground->getX(), y = ground->getY();
    // Resizing a terrain rebuilds its fixture. It stays solid and in group 1, and its corner does
    // not move.
    ground->setRegionSize(128, 16);
    EXPECT_EQ(ground->getX(), x);
    EXPECT_EQ(ground->getY(), y);
    auto* f = ground->body->getFixtureList();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isSensor()) << "a resized terrain is still ground";
    EXPECT_EQ(f->groupID, 1);
    ground->resetSize();
    EXPECT_EQ(ground->getWidth(), 64);
    EXPECT_EQ(ground->getX(), x);
    engine->removeTerrainRegion(ground->ID);
    EXPECT_EQ(engine->getTerrainRegion(ground->ID), nullptr);
}

}  // namespace
