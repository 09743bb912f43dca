// Hostile writes by name on what the collision library keeps in step (counts, links, ids, user
// data, buffers, pairs): each is refused with a trace, the field reading as before, or clamped to
// what the object holds; the operations that read those fields afterwards run without a fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CollisionByName.h"
#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "rt/List.h"
#include "rt/Trace.h"

namespace {

using bynametest::num;
using bynametest::vec;
using collisiontest::call;
using collisiontest::callStatic;
using collisiontest::get;
using collisiontest::make;
using collisiontest::transform;
using physics2d::collision::IBroadPhase;
using physics2d::collision::P2Manifold;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;
using physics2d::dynamics::P2BodyDef;
using physics2d::dynamics::P2World;
using rt::Value;

Value box(double x0, double y0, double x1, double y1) {
    return make("physics2d.collision.P2AABB", {vec(x0, y0), vec(x1, y1)});
}
Value list(std::vector<Value> items) {
    auto l = rt::List::make();
    for (Value& v : items) l->push(std::move(v));
    return Value(l);
}

// What a field reads as, for telling whether a refused write left it as it was: numbers and text
// as text, an object as the instance it stands for, a list as its entries.
std::string identity(const Value& v) {
    if (auto* l = v.ptr<rt::List>()) {
        std::string s = "[";
        for (const Value& item : l->items()) s += identity(item) + ",";
        return s + "]";
    }
    if (auto* b = v.ptr<rt::Box>())
        return "box@" + std::to_string(reinterpret_cast<uintptr_t>(b->root().get()));
    return rt::toText(v);
}

// One hostile write: the value written, and what the field reads afterwards (nothing: the write is
// refused, the field reads as before and the refusal is traced).
struct Write {
    const char* what;
    Value object;
    const char* field;
    Value value;
    std::optional<double> reads;
};

void checkWrites(const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        SCOPED_TRACE(std::string(w.what) + "." + w.field + " = " + rt::toText(w.value));
        const std::string before = identity(get(w.object, w.field));
        rt::TraceCapture trace;
        EXPECT_NO_THROW(rt::setField(*w.object.asObject(), w.field, w.value));
        if (w.reads) {
            EXPECT_EQ(num(get(w.object, w.field)), *w.reads);
        } else {
            EXPECT_EQ(identity(get(w.object, w.field)), before);
            EXPECT_TRUE(trace.contains("read-only"));
        }
    }
}

struct FencedWrites : ::testing::Test {
    void SetUp() override { physics2d::registerClasses(); }
};

// A box resting on a ground box in a world: a touching contact whose manifold the next step reads
// back (its old manifold) and a fixture polygon that every step collides.
struct RestingBox {
    P2World world{P2Vec2(0, 10), true};
    P2Body* box = nullptr;

    RestingBox() {
        P2BodyDef def;
        P2Body* ground = world.createBody(def);
        P2PolygonShape groundShape = P2PolygonShape::asBox(5, 0.5);
        ground->createFixture2(groundShape, 0);
        def.type = P2Body::p2_dynamicBody;
        def.position.set(0, -0.99);
        box = world.createBody(def);
        P2PolygonShape boxShape = P2PolygonShape::asBox(0.5, 0.5);
        box->createFixture2(boxShape, 1);
        run(30);
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.step(0.01, 3, 3);
            world.clearForces();
        }
    }
};

TEST_F(FencedWrites, ManifoldAndPolygonCountsAreClampedToWhatTheyHold) {
    RestingBox scene;
    ASSERT_TRUE(scene.world.getContactList());
    ASSERT_EQ(scene.world.getContactList()->m_manifold->m_pointCount, 2);
    Value contactManifold = rt::Conv<P2Manifold*>::to(scene.world.getContactList()->m_manifold);
    Value fixturePolygon = rt::Conv<P2Shape*>::to(scene.box->getFixtureList()->getShape());

    Value a =
        callStatic("physics2d.collision.shapes.P2PolygonShape", "asBox", {Value(1.0), Value(1.0)});
    Value manifold = make("physics2d.collision.P2Manifold");
    callStatic("physics2d.collision.P2Collision", "collidePolygons",
               {manifold, a, transform(0, 0), a, transform(1.5, 0.5)});
    Value polygon = make("physics2d.collision.shapes.P2PolygonShape");
    call(polygon, "setAsBox", {Value(1.0), Value(2.0)});
    Value empty = make("physics2d.collision.shapes.P2PolygonShape");

    checkWrites({
        {"manifold", manifold, "m_pointCount", Value(100000), 2},
        {"manifold", manifold, "m_pointCount", Value(-1), 0},
        {"manifold", manifold, "m_pointCount", Value(1), 1},
        {"contact's manifold", contactManifold, "m_pointCount", Value(100000), 2},
        {"polygon", polygon, "m_vertexCount", Value(100000), 4},
        {"polygon", polygon, "m_vertexCount", Value(-1), 2},
        {"polygon without vertices", empty, "m_vertexCount", Value(5), 0},
        {"fixture's polygon", fixturePolygon, "m_vertexCount", Value(-1), 2},
    });
    // The step reads the contact's manifold back as its old one and collides the two-vertex box.
    EXPECT_NO_THROW(scene.run(2));
    rt::setField(*fixturePolygon.asObject(), "m_vertexCount", Value(4));
    EXPECT_NO_THROW(scene.run(2));

    // The world manifold reads as many points as the manifold holds.
    rt::setField(*manifold.asObject(), "m_pointCount", Value(100000));
    Value wm = make("physics2d.collision.P2WorldManifold");
    call(wm, "initialize",
         {manifold, transform(0, 0), Value(0.0), transform(1.5, 0.5), Value(0.0)});
    EXPECT_EQ(bynametest::vecOf(get(wm, "m_normal")), P2Vec2(1, 0));

    // The two-vertex polygon still collides, bounds and casts.
    Value polygonManifold = make("physics2d.collision.P2Manifold");
    callStatic("physics2d.collision.P2Collision", "collidePolygons",
               {polygonManifold, polygon, transform(0, 0), a, transform(0.5, 0)});
    Value aabb = box(0, 0, 0, 0);
    call(polygon, "computeAABB", {aabb, transform(0, 0)});
    EXPECT_EQ(get(polygon, "m_vertices").ptr<rt::List>()->size(), 2u);
    // Written back up, the count takes the vertices the polygon still holds.
    rt::setField(*polygon.asObject(), "m_vertexCount", Value(4));
    EXPECT_EQ(bynametest::vecOf(get(polygon, "m_vertices").ptr<rt::List>()->at(2)), P2Vec2(1, 2));
}

TEST_F(FencedWrites, SimplexCountsAreClampedToTheirThreeVertices) {
    Value input = make("physics2d.collision.P2DistanceInput");
    Value square =
        callStatic("physics2d.collision.shapes.P2PolygonShape", "asBox", {Value(1.0), Value(1.0)});
    call(get(input, "proxyA"), "set", {square});
    call(get(input, "proxyB"), "set", {square});
    call(get(input, "transformA"), "set", {transform(0, 0)});
    call(get(input, "transformB"), "set", {transform(5, 0.5)});
    Value output = make("physics2d.collision.P2DistanceOutput");
    Value cache = make("physics2d.collision.P2SimplexCache");
    Value simplex = make("physics2d.collision.P2Simplex");

    checkWrites({
        {"cache", cache, "count", Value(100000), 3},
        {"cache", cache, "count", Value(-1), 0},
        {"simplex", simplex, "m_count", Value(100000), 3},
        {"simplex", simplex, "m_count", Value(-1), 0},
    });
    // A cache of any count written warm-starts the distance (a count it cannot use restarts it).
    for (int count : {100000, -1, 2}) {
        rt::setField(*cache.asObject(), "count", Value(count));
        EXPECT_NO_THROW(
            callStatic("physics2d.collision.P2Distance", "distance", {output, cache, input}));
        EXPECT_NEAR(num(get(output, "distance")), 3, 1e-9);
    }
    // A simplex of any count written is read from and written into a cache within its vertices.
    call(simplex, "readCache",
         {cache, get(input, "proxyA"), transform(0, 0), get(input, "proxyB"), transform(5, 0.5)});
    rt::setField(*simplex.asObject(), "m_count", Value(100000));
    EXPECT_NO_THROW(call(simplex, "writeCache", {cache}));
    EXPECT_EQ(num(get(cache, "count")), 3);
}

// A tree made by name: its root, free list, node ids, links and user data read and are not
// written; the tree then goes on being queried and changed by name.
TEST_F(FencedWrites, TreeLinksIdsAndUserDataAreReadOnly) {
    Value tree = make("physics2d.collision.P2DynamicTree");
    Value a = call(tree, "createProxy", {box(0, 0, 1, 1), Value("a")});
    Value b = call(tree, "createProxy", {box(2, 0, 3, 1), Value("b")});
    Value c = call(tree, "createProxy", {box(0.5, 0, 2.5, 1), Value("c")});
    call(tree, "destroyProxy", {c});  // a node on the free list
    Value root = get(tree, "m_root");

    checkWrites({
        {"tree", tree, "m_root", Value(), std::nullopt},
        {"tree", tree, "m_root", a, std::nullopt},
        {"tree", tree, "m_freeList", Value(), std::nullopt},
        {"tree", tree, "m_insertionCount", Value(std::numeric_limits<int32_t>::max()),
         std::nullopt},
        {"leaf", a, "id", Value(-1), std::nullopt},
        {"leaf", a, "userData", Value("x"), std::nullopt},
        {"leaf", a, "parent", Value(), std::nullopt},
        {"leaf", a, "parent", b, std::nullopt},
        {"root", root, "child1", Value(), std::nullopt},
        {"root", root, "child2", root, std::nullopt},
    });
    // The tree is whole: a query over everything finds both leaves by their user data.
    std::vector<std::string> found;
    call(tree, "query",
         {Value(rt::fn([&](Value node) {
              found.push_back(rt::toText(get(node, "userData")));
              return true;
          })),
          box(-5, -5, 5, 5)});
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"a", "b"}));
    call(tree, "rebalance", {Value(4)});
    call(tree, "destroyProxy", {a});
    call(tree, "destroyProxy", {b});
    EXPECT_TRUE(get(tree, "m_root").isNull());
    // A destroyed proxy's user data is gone with it.
    EXPECT_TRUE(get(a, "userData").isNull());
}

// A broad phase made by name: its count, buffers and pairs read and are not written; it then finds
// and reports its pairs as before.
TEST_F(FencedWrites, BroadPhaseCountsBuffersAndPairsAreReadOnly) {
    Value bp = make("physics2d.collision.P2DynamicTreeBroadPhase");
    call(bp, "createProxy", {box(0, 0, 1, 1), Value(1)});
    call(bp, "createProxy", {box(0.5, 0, 2, 1), Value(2)});
    call(bp, "updatePairs", {Value(rt::fn([](Value, Value) {}))});
    Value pair = get(bp, "m_pairBuffer").ptr<rt::List>()->at(0);

    checkWrites({
        {"broad phase", bp, "m_proxyCount", Value(-1), std::nullopt},
        {"broad phase", bp, "m_proxyCount", Value(100000), std::nullopt},
        {"broad phase", bp, "m_pairCount", Value(100000), std::nullopt},
        {"broad phase", bp, "m_moveBuffer", Value(), std::nullopt},
        {"broad phase", bp, "m_pairBuffer", list({}), std::nullopt},
        {"broad phase", bp, "m_tree", Value(), std::nullopt},
        {"pair", pair, "proxyA", Value(), std::nullopt},
        {"pair", pair, "proxyB", get(pair, "proxyA"), std::nullopt},
    });
    Value third = call(bp, "createProxy", {box(1.5, 0, 3, 1), Value(3)});
    EXPECT_EQ(num(call(bp, "getProxyCount")), 3);
    std::vector<std::pair<int, int>> pairs;
    call(bp, "updatePairs", {Value(rt::fn([&](Value x, Value y) {
             pairs.emplace_back(rt::Conv<int32_t>::from(x), rt::Conv<int32_t>::from(y));
         }))});
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{2, 3}}));
    call(bp, "destroyProxy", {third});
    EXPECT_EQ(num(get(bp, "m_proxyCount")), 2);
}

// A world's broad phase by name: its count is the world's, the next steps keep to it.
TEST_F(FencedWrites, WorldBroadPhaseCountIsTheWorlds) {
    RestingBox scene;
    Value bp = rt::Conv<IBroadPhase*>::to(scene.world.m_contactManager.m_broadPhase);
    checkWrites({
        {"world's broad phase", bp, "m_proxyCount", Value(-5), std::nullopt},
        {"world's broad phase", bp, "m_pairCount", Value(100000), std::nullopt},
    });
    EXPECT_NO_THROW(scene.run(5));
    EXPECT_EQ(scene.world.getProxyCount(), 2);
}

// What a broad phase keeps in step also holds against its operations by name: its tree is changed
// through it, its pair report is not changed under it, and a node of one tree never joins another.
TEST_F(FencedWrites, BroadPhaseStateHoldsAgainstOperationsByName) {
    Value bp = make("physics2d.collision.P2DynamicTreeBroadPhase");
    call(bp, "createProxy", {box(0, 0, 1, 1), Value(1)});
    call(bp, "createProxy", {box(0.5, 0, 2, 1), Value(2)});
    Value tree = get(bp, "m_tree");
    {
        rt::TraceCapture trace;
        EXPECT_TRUE(call(tree, "createProxy", {box(5, 5, 6, 6), Value(9)}).isNull());
        call(tree, "destroyProxy", {get(tree, "m_root")});
        EXPECT_TRUE(trace.contains("through its broad phase"));
        EXPECT_EQ(num(call(bp, "getProxyCount")), 2);
    }
    // While updatePairs reports pairs to a script function, the broad phase is not changed.
    int reported = 0;
    rt::TraceCapture trace;
    call(bp, "updatePairs", {Value(rt::fn([&](Value, Value) {
             ++reported;
             for (int i = 0; i < 64; ++i) call(bp, "createProxy", {box(0, 0, 1, 1), Value(i)});
             call(bp, "updatePairs", {Value(rt::fn([](Value, Value) {}))});
         }))});
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(trace.contains("reporting its pairs"));
    EXPECT_EQ(num(call(bp, "getProxyCount")), 2);

    // A node allocated by another tree is neither inserted nor freed here.
    Value here = make("physics2d.collision.P2DynamicTree");
    Value there = make("physics2d.collision.P2DynamicTree");
    Value stranger = call(there, "allocateNode");
    call(here, "insertLeaf", {stranger});
    call(here, "freeNode", {stranger});
    EXPECT_TRUE(get(here, "m_root").isNull());
    EXPECT_TRUE(get(here, "m_freeList").isNull());
    Value own = call(here, "allocateNode");
    call(here, "insertLeaf", {own});
    EXPECT_FALSE(get(here, "m_root").isNull());
}

// A destroyed fixture's proxy node, read by name from the world's free list, holds no user data.
TEST_F(FencedWrites, FreedProxiesOfAWorldHoldNoUserData) {
    RestingBox scene;
    scene.world.destroyBody(scene.box);
    Value bp = rt::Conv<IBroadPhase*>::to(scene.world.m_contactManager.m_broadPhase);
    Value freeNode = get(get(bp, "m_tree"), "m_freeList");
    int freed = 0;
    for (; !freeNode.isNull(); freeNode = get(freeNode, "parent")) {
        EXPECT_TRUE(get(freeNode, "userData").isNull());
        EXPECT_TRUE(call(bp, "getUserData", {freeNode}).isNull());
        ++freed;
    }
    EXPECT_GE(freed, 1);
}

}  // namespace
