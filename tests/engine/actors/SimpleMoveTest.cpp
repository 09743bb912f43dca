// Simple-collision movement: the whole-move test, the pixel sweep x before y, stopping flush,
// the records on both sides with their sides, kinds and groups, responses, and the regions a move
// reaches.

#include "CollisionFixture.h"
#include "models/actor/ActorType.h"
#include "rt/Runtime.h"

using namespace actortest;

namespace {

// The fixture puts the engine in no-physics mode after the base setup, so every move in these
// tests goes through simple collision. The flag is static and is not restored here.
class SimpleMove : public CollisionFixture {
protected:
    void SetUp() override {
        CollisionFixture::SetUp();
        Engine::NO_PHYSICS = true;
    }
    // Returns a pointer to the actor's own group list, which is the form moveActorBy takes.
    // Passing null instead, as a later test does, skips every collision test.
    const std::vector<int32_t>* groups(const ActorRef& a) { return &a->groupsToCollideWith; }
    // Skips null entries and records flagged for removal, so the records it returns are the ones
    // the latest move confirmed.
    static std::vector<CollisionRef> live(const Actor& a) {
        std::vector<CollisionRef> out;
        for (const auto& [k, r] : *a.simpleCollisions)
            if (r && !r->remove) out.push_back(r);
        return out;
    }
};

TEST_F(SimpleMove, AMoveRightIntoAWallStopsFlushAndRecordsTheSidesOnBothActors) {
    // The wall's left edge is at 100. The mover is 32 wide, so a target of 80 would span 80..112
    // and overlap the wall.
    auto wall = box(2, 4, 100, 0, 32, 64);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    a->xSpeed = 500;
    a->ySpeed = 7;
    a->moveActorBy(80, 0, groups(a));
    // realX is the centre. The sweep stops the left edge at 68, and half the 32 width added to
    // that gives 84.
    EXPECT_EQ(a->realX, 84);
    EXPECT_EQ(left(*a) + 32, 100) << "the right edge touches the wall";
    // Only the blocked axis loses its speed: xSpeed drops to 0 while ySpeed keeps 7.
    EXPECT_EQ(a->xSpeed, 0);
    EXPECT_EQ(a->ySpeed, 7);
    auto mine = live(*a), theirs = live(*wall);
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_TRUE(mine[0]->thisFromRight && mine[0]->otherFromLeft);
    EXPECT_FALSE(mine[0]->thisFromLeft || mine[0]->thisFromTop || mine[0]->thisFromBottom);
    EXPECT_TRUE(mine[0]->solidCollision && mine[0]->thisCollidedWithActor);
    EXPECT_EQ(mine[0]->otherActor, wall);
    EXPECT_EQ(theirs[0]->thisActor, wall);
    EXPECT_TRUE(theirs[0]->thisFromLeft);
    // groupA is the mover's group, and groupB is the group of the shape it struck.
    EXPECT_EQ(mine[0]->groupA, 3);
    EXPECT_EQ(mine[0]->groupB, 4) << "the group of the shape that was hit";
    // The wall's record points back to the mover's record, so each side of the pair reaches the
    // other.
    EXPECT_EQ(theirs[0]->linkedCollision.lock(), mine[0]);
}

// By name, collideTypes given a text collects the one group the text numbers, at the point given,
// into the actor's collided list; a text that numbers nothing is traced and collects nothing.
TEST_F(SimpleMove, CollideTypesByNameWithATextCollectsThatGroupAlone) {
    auto wall = box(2, 4, 100, 0);
    auto other = box(3, 5, 100, 0);
    auto a = box(1, 3, 0, 0);
    // Calls the script method by name with the group text, an x and a y of 0.
    auto collide = [&](const rt::Value& types, double x) {
        return rt::callMethod(*a, "collideTypes",
                              std::vector<rt::Value>{types, rt::Value(x), rt::Value(0.0)});
    };
    EXPECT_TRUE(collide(rt::Value("4"), 0).isNull()) << "nothing at the actor's own place";
    // At x 90 the mover would span 90..122, which overlaps the wall at 100.
    EXPECT_EQ(collide(rt::Value("4"), 90).asObject(), wall);
    EXPECT_EQ(a->collidedList, std::vector<ActorRef>{wall}) << "group 5 is not collected";
    // The wall is already in collidedList, so a second find at the same point returns null.
    EXPECT_TRUE(collide(rt::Value("4"), 90).isNull()) << "an actor already listed is not new";
    rt::TraceCapture trace;
    EXPECT_TRUE(collide(rt::Value("walls"), 90).isNull());
    EXPECT_TRUE(trace.contains("\"walls\" names no group"));
    EXPECT_EQ(a->collidedList.size(), 1u);
}

TEST_F(SimpleMove, TheWholeMoveIsTestedAtItsTargetOnly) {
    auto wall = box(2, 4, 100, 0);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    // A target of 200 lies past the wall's right edge at 132. Only the target is tested, so the
    // move goes through.
    a->moveActorBy(200, 0, groups(a));
    EXPECT_EQ(left(*a), 200) << "a target beyond the wall is free: the move is not swept";
    // The fourth argument forces a sweep, so moving back from 200 stops flush at the wall's right
    // edge, 132.
    a->moveActorBy(-200, 0, groups(a), true);
    EXPECT_EQ(left(*a), 132) << "a sweep stops at the wall";
}

TEST_F(SimpleMove, ANullOrZeroMoveTouchesNothingAndAFreeMoveIsOneStep) {
    auto wall = box(2, 4, 100, 0);
    auto a = box(1, 3, 60, 0);
    a->groupsToCollideWith = {4};
    // A target of 70 spans 70..102 and hits the wall, so the sweep stops at left 68 (realX 84) and
    // leaves one record.
    a->moveActorBy(10, 0, groups(a));
    auto record = live(*a).at(0);
    a->moveActorBy(0, 0, groups(a));
    EXPECT_FALSE(record->remove) << "a zero move leaves the records as they are";
    a->moveActorBy(-40.5, 0, groups(a));
    EXPECT_TRUE(record->remove)
        << "a move that no longer finds the wall leaves the record unconfirmed";
    EXPECT_EQ(a->realX, 84 - 40.5) << "the free move goes the whole way at once";
    // Null groups skip every test, so even a move of 1000 on both axes lands in full.
    a->moveActorBy(1000, 1000, nullptr);
    EXPECT_EQ(a->realX, 43.5 + 1000) << "without groups nothing is tested";
}

TEST_F(SimpleMove, FallingOnTilesStopsFlushOnTheTopWithTileSides) {
    tiles({{0, 10}, {1, 10}, {2, 10}});
    auto a = box(1, 3, 10, 250);
    a->groupsToCollideWith = {1};
    // Falling 50 from 250 would span 300..332, past the tile tops at 320, so the actor stops with
    // its top at 288.
    a->moveActorBy(0, 50, groups(a));
    EXPECT_EQ(top(*a) + 32, 320);
    auto mine = live(*a);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_TRUE(mine[0]->thisCollidedWithTile && mine[0]->thisFromBottom && mine[0]->otherFromTop);
    EXPECT_EQ(mine[0]->groupB, GameModel::TERRAIN_ID);
    a->moveActorBy(40, 0, groups(a));
    // Sliding 40 along a row of tiles at the same height reaches left 50 without any side hit at
    // the tile joins.
    EXPECT_EQ(left(*a), 50) << "sliding along the tops does not catch on the tile joins";
    a->moveActorBy(-3, 0, groups(a));
    EXPECT_EQ(left(*a), 47);
}

TEST_F(SimpleMove, ASensorResponseLetsThePairPassAndMarksTheSensor) {
    auto sprite = makeSprite({{0, "0", {100}}}, 0);
    // The sensor response pairs groups 3 and 4, so the mover overlaps the box at 50 and reaches
    // left 40 instead of stopping flush at 18.
    Collision::addResponse(makeType(sprite, 1, true, 3), makeType(sprite, 1, true, 4), "sensor");
    auto other = box(2, 4, 50, 0);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    a->moveActorBy(40, 0, groups(a));
    EXPECT_EQ(left(*a), 40);
    auto mine = live(*a);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_TRUE(mine[0]->thisCollidedWithSensor);
    EXPECT_FALSE(mine[0]->solidCollision);
}

TEST_F(SimpleMove, ASecondConfirmationReplacesTheRecordAndRewritesThePartnersInPlace) {
    auto wall = box(2, 4, 40, 40);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    // The x step to 20 keeps y at 0..32, above the wall's top at 40. The y step to 20 would span
    // 20..52, so it stops at top 8.
    a->moveActorBy(20, 20, groups(a));  // x passes above the wall, then y lands on it
    auto before = live(*wall);
    ASSERT_EQ(before.size(), 1u);
    auto partnerRecord = before[0];
    // A further push down is blocked again and confirms the same pair a second time.
    a->moveActorBy(0, 5, groups(a));
    auto after = live(*wall);
    ASSERT_EQ(after.size(), 1u) << "one record per pair";
    EXPECT_EQ(after[0], partnerRecord) << "the partner's record is reused";
    EXPECT_TRUE(after[0]->thisFromTop);
    EXPECT_FALSE(after[0]->thisFromLeft || after[0]->thisFromRight) << "the y test's sides";
    EXPECT_EQ(live(*a).size(), 1u);
}

TEST_F(SimpleMove, RegionsLearnOfTheActorOnASweepStoppedByAWallAndOnAFreeMove) {
    auto region = engine->createBoxRegion(40, 0, 20, 32);
    auto wall = box(2, 4, 100, 0);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    a->moveActorBy(80, 0, groups(a));
    // The wall at 100 stops the sweep at 68, after the actor has crossed the region at 40..60.
    EXPECT_EQ(left(*a), 68);
    EXPECT_TRUE(region->containsActor(a));
    auto b = box(3, 3, 0, 100);
    auto far = engine->createBoxRegion(300, 100, 20, 32);
    b->groupsToCollideWith = {4};
    // A target of 290 spans 290..322 at y 100, clear of the wall, so there is no sweep. The region
    // at 300 is still entered.
    b->moveActorBy(290, 0, groups(b));
    EXPECT_TRUE(far->containsActor(b))
        << "a move that skips the sweep still enters the region it ends in";
}

TEST_F(SimpleMove, TheStepReportsEachLiveRecordOnceAndStopsWhenAMoveLeavesIt) {
    auto wall = box(2, 4, 40, 0);
    auto a = box(1, 3, 0, 0);
    a->groupsToCollideWith = {4};
    // Each step moves 10 pixels, so the first step's target of 10..42 hits the wall at 40 and
    // stops at 8.
    a->xSpeed = 100;  // 10 pixels per step
    std::vector<rt::Value> mine;
    a->collisionListeners->push(rt::Value(recorder(mine)));
    // The count is set by hand next to the push; the listener is added through both fields.
    a->collisionListenerCount = 1;
    steps(1);
    EXPECT_EQ(left(*a), 8);
    ASSERT_EQ(mine.size(), 1u);
    steps(2);
    EXPECT_EQ(mine.size(), 3u) << "one report per step while the actor rests against the wall";
    a->xSpeed = -100;
    // The step moves the actor away from the wall, so no record is confirmed and no report is
    // made.
    steps(1);
    EXPECT_EQ(mine.size(), 3u) << "moving away leaves the record unconfirmed";
}

}  // namespace
