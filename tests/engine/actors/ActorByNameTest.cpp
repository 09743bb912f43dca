// The actor's members by name where the write or the call does more than move a value: writes that
// go through the operations that keep the engine's tables, shape tables that must keep owning
// their shapes, and the adapters of the shape operations.

#include <cmath>

#include "CollisionFixture.h"
#include "models/actor/Animation.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "rt/Trace.h"

using namespace actortest;
using com::vennic::models::actor::ShapeFixtureDef;
using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::dynamics::P2FixtureDef;
using rt::Value;

namespace {

// Adds nothing to CollisionFixture, so these tests share its setup and helpers (box, physicsWorld,
// engine) under a suite name of their own.
class ActorByName : public CollisionFixture {};

// Calls an instance method through the runtime's by-name dispatch, as a script would, so the
// adapter that converts the arguments is exercised and not only the C++ method.
Value call(rt::Object& obj, const char* name, std::vector<Value> args) {
    return rt::callMethod(obj, name, args);
}

// Same as call, but for a static method looked up on the Actor class.
Value callStatic(const char* name, std::vector<Value> args) {
    return rt::callStatic(Actor::staticClass(), name, args);
}

// Walks the body's fixture list from its head through getNext until null; the actor must have a
// body, since body is dereferenced without a check.
int fixtureCount(const Actor& a) {
    int n = 0;
    for (auto* f = a.body->getFixtureList(); f; f = f->getNext()) ++n;
    return n;
}

TEST_F(ActorByName, AnchoringAndAlwaysSimulatingWrittenByNameRegisterWithTheEngine) {
    physicsWorld();
    auto a = box(1, 3, 0, 0);
    // The HUD layer is given before isHUD is written, so the test can see the write move the actor
    // into exactly this layer.
    engine->hudLayer = std::make_shared<kit::Sprite>();

    // A by-name write goes through the setter: besides the flag it anchors the actor, enters its
    // ID in engine->hudActors, reparents it and keeps its body always active.
    rt::setField(*a, "isHUD", Value(true));
    EXPECT_TRUE(a->isAnchoredToScreen());
    EXPECT_TRUE(engine->hudActors.has(a->ID));
    EXPECT_EQ(a->parent(), engine->hudLayer.get());
    EXPECT_TRUE(a->body->isAlwaysActive());
    // Clearing the flag takes the actor out of the table and out of the HUD layer again; the
    // body's active flag is not checked on this path.
    rt::setField(*a, "isHUD", Value(false));
    EXPECT_FALSE(a->isHUD);
    EXPECT_FALSE(engine->hudActors.has(a->ID));
    EXPECT_NE(a->parent(), engine->hudLayer.get());

    // alwaysSimulate uses the same hudActors table as isHUD, and its own write turns the body's
    // always-active flag on and off.
    rt::setField(*a, "alwaysSimulate", Value(true));
    EXPECT_TRUE(a->alwaysSimulates());
    EXPECT_TRUE(engine->hudActors.has(a->ID));
    EXPECT_TRUE(a->body->isAlwaysActive());
    rt::setField(*a, "alwaysSimulate", Value(false));
    EXPECT_FALSE(engine->hudActors.has(a->ID));
    EXPECT_FALSE(a->body->isAlwaysActive());
}

// Fixture definitions written back by name stay the record's own; one made by name is copied with
// its shape, so the record keeps a shape of its own once the script's is gone.
TEST_F(ActorByName, FixtureDefinitionsWrittenByNameKeepOwningTheirShapes) {
    // A definition with a circle of its own, given to the animation at creation under key 0.
    auto own = std::make_shared<ShapeFixtureDef>();
    own->setShape(std::make_shared<P2CircleShape>(1.5));
    auto anim = Animation::create(0, "a", 1, {}, {{0, own}}, false, false, 32, 32, 0, 0, {100}, 1,
                                  1, 1, -1);

    // Reading the table by name and writing it straight back must keep the very same object; the
    // check compares pointers.
    rt::setField(*anim, "physicsShapes", rt::getField(*anim, "physicsShapes"));
    ASSERT_EQ(anim->physicsShapes.size(), 1u);
    EXPECT_EQ(anim->physicsShapes[0], own) << "its own definition is not copied";

    {
        // The definition and circle are made by class name, as a script makes them; everything in
        // this block is released at its end, so the checks below see only what the record took.
        rt::Ref def = rt::createInstance("physics2d.dynamics.P2FixtureDef", {});
        rt::Ref circle = rt::createInstance("physics2d.collision.shapes.P2CircleShape", {});
        ASSERT_TRUE(def && circle);
        rt::setField(*circle, "m_radius", Value(4.0));
        rt::setField(*def, "shape", Value(circle));
        rt::setField(*def, "density", Value(2.0));
        auto map = rt::IntMap::make();
        // Key 0 carries the record's own definition as a by-name value, which must come back as
        // the same object and not a copy.
        map->set(0, rt::Conv<std::shared_ptr<ShapeFixtureDef>>::to(own));
        map->set(1, Value(def));
        // A text under key 2 is no definition and is dropped, which is why the table ends with two
        // entries.
        map->set(2, Value("not a definition"));
        rt::setField(*anim, "physicsShapes", Value(map));
    }
    ASSERT_EQ(anim->physicsShapes.size(), 2u) << "a value that is no definition is left out";
    EXPECT_EQ(anim->physicsShapes[0], own);
    const auto& made = anim->physicsShapes[1];
    ASSERT_TRUE(made && made->ownedShape);
    // The definition made from the script's uses the shape it owns, not the script's circle, which
    // no longer exists here.
    EXPECT_EQ(made->shape, made->ownedShape.get());
    EXPECT_EQ(made->density, 2.0);
    auto* copied = dynamic_cast<const P2CircleShape*>(made->ownedShape.get());
    ASSERT_TRUE(copied);
    // The radius written by name as m_radius survives the copy, and density 2 is carried over
    // beside it.
    EXPECT_EQ(copied->getRadius(), 4.0);
}

// The actor's shape table by name is what its mode keeps: fixture definitions with a body, one
// mask per animation in the simple mode.
TEST_F(ActorByName, TheShapeTableByNameIsTheOneTheModeUses) {
    // One definition and one mask list serve both modes; what differs is which table the by-name
    // name reads and writes.
    auto def = std::make_shared<ShapeFixtureDef>();
    def->setShape(std::make_shared<P2CircleShape>(1.0));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Mode 0 runs with physics and a world; mode 1 sets the engine to simple mode before the
        // actor is built.
        Engine::NO_PHYSICS = mode == 1;
        if (mode == 0) physicsWorld();
        auto a = box(1, 3, 0, 0);
        // Both tables are filled so the test can tell which one "shapeMap" reads and which one an
        // empty write clears.
        a->shapeMap["walk"] = {def};
        a->maskMap["walk"] = std::make_shared<Masklist>(std::vector<Actor::MaskRef>{}, a.get());
        // Whatever the mode, the by-name value is a string map keyed by animation name.
        auto table = rt::getField(*a, "shapeMap").as<rt::StrMap>();
        ASSERT_TRUE(table);
        Value walk = table->get("walk");
        if (mode == 0) {
            auto list = walk.as<rt::List>();
            ASSERT_TRUE(list && list->size() == 1);
            // With a body the entry is a list whose single item converts back to the same fixture
            // definition pointer.
            EXPECT_EQ(rt::Conv<P2FixtureDef*>::from(list->items()[0]), def.get());
        } else {
            EXPECT_EQ(walk.as<Masklist>(), a->maskMap["walk"]);
        }
        // Writing an empty map empties only the table of the current mode.
        rt::setField(*a, "shapeMap", Value(rt::StrMap::make()));
        EXPECT_TRUE((mode == 0 ? a->shapeMap.empty() : a->maskMap.empty()));
        EXPECT_FALSE((mode == 0 ? a->maskMap.empty() : a->shapeMap.empty()))
            << "the other mode's table is left alone";
    }
}

TEST_F(ActorByName, ScaleShapeScalesAboutThePointAndKeepsACirclesCentre) {
    // A fresh square with corners (1, 1), (3, 1), (3, 2), (1, 2) for each case, so no case sees
    // another's scaling.
    auto square = [] {
        auto p = std::make_shared<P2PolygonShape>();
        p->setAsVector({P2Vec2(1, 1), P2Vec2(3, 1), P2Vec2(3, 2), P2Vec2(1, 2)});
        return p;
    };
    // Each vertex v becomes c + f (v - c) about c = (1, 1): with f = 2, (3, 2) goes to (5, 3);
    // with f = -1, (3, 2) goes to (-1, 0).
    struct Case {
        double factor;
        std::vector<P2Vec2> vertices;  // about the centre (1, 1)
    } cases[] = {{2, {P2Vec2(1, 1), P2Vec2(5, 1), P2Vec2(5, 3), P2Vec2(1, 3)}},
                 {-1, {P2Vec2(1, 1), P2Vec2(-1, 1), P2Vec2(-1, 0), P2Vec2(1, 0)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        auto p = square();
        // Arguments are the shape, the centre and the factor, each converted to its by-name form.
        callStatic("scaleShape", {rt::Conv<std::shared_ptr<P2Shape>>::to(p),
                                  rt::Conv<P2Vec2>::to({1, 1}), Value(c.factor)});
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_NEAR(p->getVertices()[i].x, c.vertices[i].x, 1e-12) << i;
            EXPECT_NEAR(p->getVertices()[i].y, c.vertices[i].y, 1e-12) << i;
        }
    }
    // A circle's radius is multiplied by the size of the factor, so 3 and -3 both give 0.5 to 1.5,
    // and its centre (4, 5) is not moved about the point (0, 0).
    for (double factor : {3.0, -3.0}) {
        auto circle = std::make_shared<P2CircleShape>(0.5);
        circle->setLocalPosition(P2Vec2(4, 5));
        callStatic("scaleShape", {rt::Conv<std::shared_ptr<P2Shape>>::to(circle),
                                  rt::Conv<P2Vec2>::to({0, 0}), Value(factor)});
        EXPECT_EQ(circle->getRadius(), 1.5) << factor;
        EXPECT_EQ(circle->getLocalPosition().x, 4) << factor;
        EXPECT_EQ(circle->getLocalPosition().y, 5) << factor;
    }
    // TraceCapture collects the trace while it lives; a zero factor is reported under the name
    // scaleShape and leaves the vertices as they were, so (3, 1) keeps x = 3.
    rt::TraceCapture trace;
    auto p = square();
    callStatic("scaleShape", {rt::Conv<std::shared_ptr<P2Shape>>::to(p),
                              rt::Conv<P2Vec2>::to({1, 1}), Value(0.0)});
    EXPECT_TRUE(trace.contains("scaleShape"));
    EXPECT_EQ(p->getVertices()[1].x, 3) << "a zero factor changes nothing";
}

// The vertex list a script builds with addVertex is its own list, in the actor's frame, and makes
// a polygon fixture; a list of two points makes none.
TEST_F(ActorByName, VerticesAddedByNameGoIntoTheScriptsListAndMakeAPolygon) {
    physicsWorld();
    auto a = box(1, 3, 0, 0);
    auto list = rt::List::make();
    // addVertex pushes into the script's own list; pixel points are turned into the actor's frame:
    // (0, 0) comes back as (-1.6, -1.6) and (32, 32) as 1.6 on each axis, 16 pixels either side of
    // the 32 x 32 frame's centre.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {32.0, 0.0}})
        call(*a, "addVertex", {Value(list), Value(x), Value(y)});
    ASSERT_EQ(list->size(), 2u);
    P2Vec2 first = rt::Conv<P2Vec2>::from(list->items()[0]);
    EXPECT_NEAR(first.x, -1.6, 1e-12);
    EXPECT_NEAR(first.y, -1.6, 1e-12);
    const int before = fixtureCount(*a);
    // Two points cannot make a polygon, so no fixture is added and nothing fails.
    call(*a, "addPolygonalShape", {Value(list)});
    EXPECT_EQ(fixtureCount(*a), before);
    call(*a, "addVertex", {Value(list), Value(32.0), Value(32.0)});
    // With a third point the list makes a triangle, found as the last created fixture with three
    // vertices.
    call(*a, "addPolygonalShape", {Value(list)});
    EXPECT_EQ(fixtureCount(*a), before + 1);
    auto* poly = dynamic_cast<P2PolygonShape*>(a->getLastCreatedFixture()->getShape());
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->getVertexCount(), 3);
    EXPECT_NEAR(poly->getVertices()[2].x, 1.6, 1e-12);
}

// In simple mode the actor's shape is a mask, so the write goes to the collision mask and no body
// is involved.
TEST_F(ActorByName, AMaskWrittenByNameIsPlacedOnTheActor) {
    Engine::NO_PHYSICS = true;
    auto a = box(1, 3, 0, 0);
    auto old = a->get_shape();
    auto mask = std::make_shared<Hitbox>(8, 8, 0, 0, true, 3);
    // The by-name write goes through the setter: the new mask is parented to the actor and the
    // mask it replaced has its parent cleared.
    rt::setField(*a, "_mask", Value(mask));
    EXPECT_EQ(a->get_shape(), mask);
    EXPECT_EQ(mask->parent, a.get());
    EXPECT_EQ(old->parent, nullptr) << "the mask it replaced is let go";
}

TEST_F(ActorByName, ALinkedRecordByNameIsThePartnerAndNullUnlinks) {
    auto r = std::make_shared<Collision>();
    auto partner = std::make_shared<Collision>();
    // switchData links the record to its partner; the link is held weakly, which is why emptiness
    // is tested with expired().
    r->switchData(partner);
    EXPECT_EQ(rt::getField(*r, "linkedCollision").asObject(), partner);
    // Writing null by name unlinks: the weak link is emptied and reads back as null.
    rt::setField(*r, "linkedCollision", Value());
    EXPECT_TRUE(r->linkedCollision.expired());
    EXPECT_TRUE(rt::getField(*r, "linkedCollision").isNull());
}

}  // namespace
