// Collision records and their pool, and the simple collision masks: box tests, the tile grid's
// cell scan, mask lists and the shapes that never report a hit.

#include "CollisionFixture.h"
#include "kit/display/BitmapData.h"
#include "models/actor/ActorType.h"
#include "models/collision/Pixelmask.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::models::collision::Mask;
using com::vennic::models::collision::MaskRef;
using com::vennic::models::collision::Pixelmask;

namespace {

// switchData swaps which side each flag belongs to but keeps its direction: a's thisFromBottom
// becomes b's otherFromBottom, and a's otherFromTop becomes b's thisFromTop.
TEST(CollisionRecord, SwitchDataMirrorsTheSidesSharesThePointsAndLinksBothWays) {
    auto a = std::make_shared<Collision>();
    EXPECT_EQ(a->switchData(nullptr), nullptr);
    EXPECT_TRUE(a->linkedCollision.expired());
    a->thisFromBottom = true;
    a->thisCollidedWithTile = true;
    a->otherFromTop = true;
    a->otherCollidedWithSensor = true;
    a->groupA = 4;
    a->groupB = 1;
    a->solidCollision = true;
    a->remove = true;
    a->points->push(rt::Value(1));
    auto b = std::make_shared<Collision>();
    EXPECT_EQ(a->switchData(b), b);
    EXPECT_TRUE(b->thisFromTop && b->thisCollidedWithSensor && b->otherFromBottom &&
                b->otherCollidedWithTile);
    EXPECT_FALSE(b->thisFromBottom || b->otherFromTop);
    EXPECT_EQ(b->groupA, 4) << "groups are copied, not swapped";
    EXPECT_TRUE(b->solidCollision);
    EXPECT_FALSE(b->remove) << "remove is not copied";
    EXPECT_EQ(b->linkedCollision.lock(), a);
    EXPECT_EQ(a->linkedCollision.lock(), b);
    // Clearing b also empties a's points, because the two records share one point list.
    b->clear();
    EXPECT_TRUE(a->points->empty()) << "the two records share one point list";
}

// The pool is static and shared between tests, so it is emptied both before and after this test.
TEST(CollisionRecord, ThePoolIsLastInFirstOutAndHandsOutClearedRecordsThatKeepTheirGroups) {
    Collision::recycledCollisions.clear();
    auto fresh = Collision::get();
    ASSERT_TRUE(fresh);
    std::vector<CollisionRef> three{std::make_shared<Collision>(), std::make_shared<Collision>(),
                                    std::make_shared<Collision>()};
    three[2]->thisFromLeft = true;
    three[2]->useBounds = true;
    three[2]->bounds->setTo(1, 2, 3, 4);
    three[2]->groupA = 7;
    three[2]->groupB = 8;
    three[2]->thisActor = std::make_shared<Actor>();
    // Records come back in reverse order of recycling: three[2], the last one recycled, is handed
    // out first and three[1] next.
    for (auto& c : three) Collision::recycle(c);
    auto c = Collision::get();
    EXPECT_EQ(c, three[2]);
    EXPECT_EQ(Collision::get(), three[1]);
    EXPECT_FALSE(c->thisFromLeft || c->useBounds);
    EXPECT_EQ(c->thisActor, nullptr);
    EXPECT_TRUE(c->bounds->x == 0 && c->bounds->width == 0);
    // Flags, bounds and the actor are reset on reuse, but groupA and groupB keep their old values.
    EXPECT_EQ(c->groupA, 7);
    EXPECT_EQ(c->groupB, 8);
    Collision::recycledCollisions.clear();
}

class CollisionShapes : public CollisionFixture {};

// Responses are keyed by the types' groups, so t1 and t2, both in group 5, share the single [5][5]
// entry.
TEST_F(CollisionShapes, ResponsesAreStoredBothWaysAndReplacedByALaterOne) {
    auto sprite = makeSprite({{0, "0", {100}}}, 0);
    auto t1 = makeType(sprite, 1, true, 5), t2 = makeType(sprite, 1, true, 5),
         t3 = makeType(sprite, 1, true, 4);
    Collision::addResponse(t1, t2, "sensor");
    ASSERT_EQ(Collision::collisionResponses.size(), 1u);
    EXPECT_EQ(Collision::collisionResponses[5][5], "sensor");
    Collision::addResponse(t1, t3, "sensor");
    // The later "solid" replaces the earlier "sensor" in both directions, [5][4] and [4][5].
    Collision::addResponse(t3, t1, "solid");
    EXPECT_EQ(Collision::collisionResponses[5][4], "solid");
    EXPECT_EQ(Collision::collisionResponses[4][5], "solid");
}

// The boxes are 32 pixels square. An offset of exactly 32 only touches an edge and must not hit,
// while 31 overlaps by one pixel and must.
TEST_F(CollisionShapes, BoxesCollideOnlyWhenTheyOverlapWithArea) {
    Engine::NO_PHYSICS = true;
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{32, 0, false},   {31, 0, true},   {0, 32, false},
                 {-32, 31, false}, {-31, 31, true}, {10, 10, true}};
    auto a = box(1, 3, 0, 0);
    for (const auto& c : cases) {
        auto b = box(2, 4, c.x, c.y);
        auto& ha = static_cast<Masklist&>(*a->HITBOX);
        // The same case is checked three ways: the whole mask list, its first hitbox against the
        // other list, and the two whole boxes.
        EXPECT_EQ(ha.collide(*b->HITBOX), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(ha.getMask(0)->collide(*b->HITBOX), c.hit)
            << "hitbox against list " << c.x << "," << c.y;
        EXPECT_EQ(a->HITBOX->collideMask(*b->HITBOX), c.hit) << "whole boxes " << c.x << "," << c.y;
    }
}

// The grid is 640 by 64 with 32-pixel cells, and one cell in row 0 is solid. The mover's covered x
// range is divided by 32 with truncation toward zero.
TEST_F(CollisionShapes, TheGridScansTheCellsTheBoxCoversTruncatingTowardZero) {
    Engine::NO_PHYSICS = true;
    struct Case {
        double x;
        int width;
        int solidColumn;
        bool hit;
    } cases[] = {{31, 1, 0, true},   {31, 1, 1, false},   {32, 1, 1, true},   {32, 1, 0, false},
                 {-40, 10, 0, true}, {-40, 10, 1, false}, {-64, 10, 0, false}};
    for (const auto& c : cases) {
        auto grid = std::make_shared<Grid>(640, 64, 32, 32);
        grid->setTile(c.solidColumn, 0);
        auto tileActor = std::make_shared<Actor>();
        grid->assignTo(tileActor.get());
        auto mover = std::make_shared<Actor>();
        mover->colX = c.x;
        mover->colY = 0;
        Hitbox h(c.width, 8);
        h.assignTo(mover.get());
        EXPECT_EQ(h.collide(*grid), c.hit)
            << c.x << " width " << c.width << " column " << c.solidColumn;
        if (c.hit) {
            EXPECT_EQ(grid->lastBounds.x, c.solidColumn * 32);
            EXPECT_EQ(h.lastColID, GameModel::TERRAIN_ID);
        }
    }
}

// A 96 by 64 grid of 32-pixel cells has 3 columns and 2 rows. Column 5 and column -1 lie outside
// it, so setting them changes nothing.
TEST_F(CollisionShapes, GridCellsOutsideTheGridAreIgnoredAndRectsFillRowByRow) {
    auto grid = std::make_shared<Grid>(96, 64, 32, 32);
    EXPECT_EQ(grid->columns, 3);
    EXPECT_EQ(grid->rows, 2);
    grid->setTile(5, 0);
    grid->setTile(-1, 0);
    EXPECT_FALSE(grid->getTile(5, 0));
    // setRect fills columns 1 and 2 of both rows, leaving column 0 empty.
    grid->setRect(1, 0, 2, 2);
    EXPECT_TRUE(grid->getTile(2, 1) && grid->getTile(1, 0));
    EXPECT_FALSE(grid->getTile(0, 1));
    // With usePositions set, arguments are pixels. clearRect(32, 32, 64, 32) clears columns 1 and
    // 2 of row 1, and (64, 0) still finds column 2 of row 0.
    grid->usePositions = true;
    grid->clearRect(32, 32, 64, 32);
    EXPECT_FALSE(grid->getTile(32, 32));
    EXPECT_TRUE(grid->getTile(64, 0));
    try {
        Grid bad(64, 64, 0, 32);
        FAIL() << "a zero tile size is refused";
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Illegal Grid, sizes cannot be 0.");
    }
}

TEST_F(CollisionShapes, AMaskListResolvesInheritedGroupsMergesCollideTypesAndCoversItsBoxes) {
    auto owner = std::make_shared<Actor>(nullptr, 1, 4, 0, 0);
    // Mask a takes the owner's group 4 through INHERIT_ID. The list's box covers x -3 (from c) to
    // 30 (from b), a width of 33, and y 0 to 10 (from a).
    auto a = std::make_shared<Hitbox>(10, 10, 0, 0, false, GameModel::INHERIT_ID);
    auto b = std::make_shared<Hitbox>(10, 5, 20, 4, true, 5);
    auto c = std::make_shared<Hitbox>(1, 1, -3, 2, false, 3);
    Masklist list({a, b, c}, owner.get());
    EXPECT_EQ(a->groupID, 4);
    EXPECT_TRUE(list.solid) << "solid when any mask is";
    EXPECT_EQ(list._x, -3);
    EXPECT_EQ(list._y, 0);
    EXPECT_EQ(list._width, 33);
    EXPECT_EQ(list._height, 10);
    for (int g : {1, 3, 4, 5})
        EXPECT_NE(std::find(list.collideTypes.begin(), list.collideTypes.end(), g),
                  list.collideTypes.end())
            << g;
    // Removing index 1 takes out b and leaves c first and a second.
    list.removeAt(1);
    ASSERT_EQ(list._masks.size(), 2u);
    EXPECT_EQ(list._masks[0], c);
    EXPECT_EQ(list._masks[1], a);
    // Index 3 wraps to 3 mod 2, which is 1, and so gives a.
    EXPECT_EQ(list.getMask(3), a) << "the index wraps";
    list.removeAll();
    EXPECT_EQ(list.getMask(0), nullptr) << "an empty list has no mask to give";
    // An empty list resets its bounds to 100000 and -100000.
    EXPECT_EQ(list._x, 100000);
    EXPECT_EQ(list._width, -100000);
}

// By name a box's x, y, width and height go through its setters, so the holding list covers the
// new box, while the raw _x only stores; the last bounds cross as a copy; the links the owners keep
// are read, not written; the pairwise tests take the other mask by reference.
TEST_F(CollisionShapes, MasksByNameWriteThroughTheSettersAndKeepTheirLinks) {
    auto owner = std::make_shared<Actor>(nullptr, 1, 4, 0, 0);
    owner->cacheWidth = owner->cacheHeight = 64;
    auto a = std::make_shared<Hitbox>(10, 10, 0, 0);
    auto b = std::make_shared<Hitbox>(10, 10, 20, 0);
    auto list = std::make_shared<Masklist>(std::vector<MaskRef>{a, b}, owner.get());
    // The list starts covering 0 to 30. Moving b to x 40 stretches it to 50, and after the raw
    // write to 90 the width setter makes it 90 plus 30, which is 120.
    ASSERT_EQ(list->_width, 30);

    rt::setField(*b, "x", rt::Value(40));
    EXPECT_EQ(b->_x, 40);
    EXPECT_EQ(list->_width, 50) << "the setter updated the list";
    rt::setField(*b, "_x", rt::Value(90));
    EXPECT_EQ(list->_width, 50) << "the raw field only stores";
    rt::setField(*b, "width", rt::Value(30));
    EXPECT_EQ(list->_width, 120) << "90 + 30, through the width setter";

    a->lastBounds.setTo(1, 2, 3, 4);
    auto bounds = rt::getField(*a, "lastBounds").as<kit::Rectangle>();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->width, 3);
    bounds->width = 99;
    EXPECT_EQ(a->lastBounds.width, 3) << "a read gives a copy";
    rt::setField(*a, "lastBounds", rt::Value(bounds));
    EXPECT_EQ(a->lastBounds.width, 99) << "a write copies the values in";

    EXPECT_EQ(rt::getField(*a, "parent").asObject(), owner);
    EXPECT_EQ(rt::getField(*a, "list").asObject(), list);
    {
        rt::TraceCapture trace;
        rt::setField(*a, "list", rt::Value());
        EXPECT_FALSE(trace.lines().empty()) << "a write to the list link is refused";
    }
    EXPECT_EQ(a->list, list.get());

    auto other = std::make_shared<Hitbox>(64, 64);
    other->assignTo(owner.get());
    rt::Value hit = rt::Value(other);
    // A hitbox of 64 by 64 on the same owner overlaps a. A collide call by name records a as the
    // mask last checked.
    EXPECT_TRUE(rt::callMethod(*a, "collide", std::span<const rt::Value>(&hit, 1)).asBool());
    EXPECT_EQ(rt::getField(*a, "lastCheckedMask").asObject(), a);
    rt::Value none;
    EXPECT_FALSE(rt::callMethod(*a, "collide", std::span<const rt::Value>(&none, 1)).asBool())
        << "no other mask, no hit";
}

// The pixel mask reports no hit in either direction, even against a whole-entity Mask that the
// hitbox does hit.
TEST_F(CollisionShapes, PixelMasksNeverHitAndAMaskWithoutParentCannotBeTested) {
    auto owner = std::make_shared<Actor>();
    owner->cacheWidth = owner->cacheHeight = 64;
    Pixelmask px(
        std::make_shared<kit::BitmapData>(64, 64, false, static_cast<int32_t>(0xFFFFFFFF)));
    px.assignTo(owner.get());
    Hitbox h(64, 64);
    h.assignTo(owner.get());
    Mask whole;
    whole.assignTo(owner.get());
    EXPECT_FALSE(px.collide(h));
    EXPECT_FALSE(h.collide(px));
    EXPECT_FALSE(px.collide(whole));
    EXPECT_TRUE(h.collide(whole));
    // A pixel mask needs bitmap data, and a hitbox with no parent cannot be tested.
    EXPECT_THROW(Pixelmask(nullptr), rt::TextError);
    Hitbox orphan;
    try {
        orphan.collide(h);
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "Mask must be attached to a parent Entity");
    }
}

}  // namespace
