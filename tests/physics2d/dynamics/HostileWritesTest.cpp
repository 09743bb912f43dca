// Hostile writes by name on a live world, the way a careless or hostile script makes them. Every
// object a script reaches by name from the world (through object fields, lists and the list
// operations) is found by walking a stepped world; every field of it that takes a write by name
// gets null (an object field) or -1 and a number past any capacity (a number field), each in a
// fresh world that is then stepped as the engine steps it. Whatever the write, nothing may escape
// the by-name call or the steps, no sanitizer may report, and every dynamic body that is awake,
// active and not paused must still be listed by the world and be moved by its steps. One test per
// class, so that a crash in one class leaves the others reported; within a class every failing
// case is reported, each naming class, field, value and where the object was reached.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SceneKit.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2FrictionJointDef.h"
#include "physics2d/dynamics/joints/P2GearJointDef.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2LineJointDef.h"
#include "physics2d/dynamics/joints/P2MouseJointDef.h"
#include "physics2d/dynamics/joints/P2PrismaticJointDef.h"
#include "physics2d/dynamics/joints/P2PulleyJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"
#include "physics2d/dynamics/joints/P2WeldJointDef.h"
#include "rt/HostileWrites.h"
#include "rt/List.h"

namespace {

using namespace scenekit;
using namespace physics2d::dynamics::joints;
using physics2d::collision::P2AABB;
using physics2d::collision::shapes::P2EdgeShape;
using physics2d::dynamics::controllers::P2Controller;
using rt::Value;

// ---- the world ---------------------------------------------------------------------------------

// A small world with gravity and a screen box: a frictionless slope with a circle sliding on it;
// a cluster of a polygon, a second polygon, two circles and an edge body falling while they
// overlap (every pair of shape kinds in contact); and bodies joined by a joint of each kind the
// library makes, all free to move under gravity; a controller holds two of the bodies. The world
// has been stepped once, so contacts and their manifolds exist.
struct LiveWorld {
    std::shared_ptr<P2Controller> controller = std::make_shared<P2Controller>();  // outlives it
    std::shared_ptr<P2World> world = std::make_shared<P2World>(P2Vec2(0, 10), true);
    std::vector<P2Body*> bodies;  // the dynamic bodies made, in the order made
    rt::Ref byName;               // the world as scripts hold it

    LiveWorld() {
        P2World& w = *world;
        w.setScreenBounds(P2AABB(P2Vec2(-40, -40), P2Vec2(60, 40)));

        P2Body* slope = addBox(w, P2Body::p2_staticBody, 0, 10, 12, 0.5, 0, 0);
        slope->setAngle(0.25);
        dynamic(addCircle(w, P2Body::p2_dynamicBody, 0, 9.0, 0.6));

        // The cluster around (0, 0).
        P2Body* box = dynamic(addBox(w, P2Body::p2_dynamicBody, 0, 0, 0.5, 0.5));
        dynamic(addBox(w, P2Body::p2_dynamicBody, -0.9, 0, 0.5, 0.5));
        dynamic(addCircle(w, P2Body::p2_dynamicBody, 0.8, 0, 0.5));
        dynamic(addCircle(w, P2Body::p2_dynamicBody, 1.5, -0.2, 0.4));
        P2BodyDef bd;
        bd.type = P2Body::p2_dynamicBody;
        bd.position.set(0.4, 0);
        P2Body* edge = dynamic(w.createBody(bd));
        P2EdgeShape segment(P2Vec2(-1, 0.4), P2Vec2(1, 0.4));
        edge->createFixture2(segment, 1);
        box->setLinearVelocity(P2Vec2(0.5, 0));

        addJoints(w);
        w.addController(controller.get());
        controller->addBody(bodies[1]);
        controller->addBody(bodies.back());

        byName = rt::Conv<std::shared_ptr<P2World>>::to(world).asObject();
        run(w, 1);
    }

    // The world's own objects by address, walked typed.
    std::set<const void*> entities() const {
        std::set<const void*> found = {world.get(), controller.get()};
        for (P2Body* b = world->getBodyList(); b; b = b->getNext()) {
            found.insert(b);
            for (P2Fixture* f = b->getFixtureList(); f; f = f->getNext()) {
                found.insert(f);
                found.insert(static_cast<const P2Shape*>(f->getShape()));
            }
        }
        for (P2Joint* j = world->getJointList(); j; j = j->getNext()) found.insert(j);
        for (auto* c = world->getContactList(); c; c = c->getNext()) found.insert(c);
        return found;
    }

    P2Body* dynamic(P2Body* b) {
        bodies.push_back(b);
        return b;
    }

    void addJoints(P2World& w) {
        P2Body* ground = w.getGroundBody();
        P2Body* a = dynamic(addBox(w, P2Body::p2_dynamicBody, 5, 0, 0.5, 0.5));
        P2Body* b = dynamic(addBox(w, P2Body::p2_dynamicBody, 7, 0, 0.5, 0.5));
        P2Body* c = dynamic(addCircle(w, P2Body::p2_dynamicBody, 9, 0, 0.5));
        P2Body* pendulum = dynamic(addBox(w, P2Body::p2_dynamicBody, 12, 0, 0.5, 0.2));
        P2Body* slider = dynamic(addBox(w, P2Body::p2_dynamicBody, 15, 0, 0.5, 0.5));
        P2Body* light = dynamic(addBox(w, P2Body::p2_dynamicBody, 18, 0, 0.5, 0.5));
        P2Body* heavy = dynamic(addBox(w, P2Body::p2_dynamicBody, 21, 0, 0.5, 0.5, 3));

        P2DistanceJointDef distance;
        distance.initialize(a, b, P2Vec2(5, 0), P2Vec2(7, 0));
        w.createJoint(distance);
        P2LineJointDef line;
        line.initialize(a, b, P2Vec2(6, 0), P2Vec2(0, 1));
        w.createJoint(line);
        P2WeldJointDef weld;
        weld.initialize(b, c, P2Vec2(8, 0));
        w.createJoint(weld);
        P2FrictionJointDef friction;
        friction.initialize(a, c, P2Vec2(7, 0));
        friction.maxForce = 1;
        friction.maxTorque = 1;
        w.createJoint(friction);
        // A pendulum held out level swings down.
        P2RevoluteJointDef hinge;
        hinge.initialize(ground, pendulum, P2Vec2(11, 0));
        P2Joint* revolute = w.createJoint(hinge);
        P2PrismaticJointDef rail;
        rail.initialize(ground, slider, P2Vec2(15, 0), P2Vec2(0.6, 0.8));
        P2Joint* prismatic = w.createJoint(rail);
        P2GearJointDef gear;
        gear.bodyA = pendulum;
        gear.bodyB = slider;
        gear.joint1 = revolute;
        gear.joint2 = prismatic;
        gear.ratio = 0.5;
        w.createJoint(gear);
        // The heavy side of the pulley pulls the light one up.
        P2PulleyJointDef pulley;
        pulley.initialize(light, heavy, P2Vec2(18, -4), P2Vec2(21, -4), P2Vec2(18, 0),
                          P2Vec2(21, 0), 1);
        w.createJoint(pulley);
        P2MouseJointDef mouse;
        mouse.bodyA = ground;
        mouse.bodyB = c;
        mouse.target.set(9, -3);
        mouse.maxForce = 100;
        w.createJoint(mouse);
    }
};

// ---- reaching objects by name -----------------------------------------------------------------

// One step from an object to another by name: a field, a list operation, or an item of a list.
struct Step {
    enum Kind { Field, Operation, Item } kind;
    std::string name;
    int index = 0;
};
using Path = std::vector<Step>;

// The operations that hand on the objects of the world's lists.
const char* const kListOperations[] = {"getBodyList", "getJointList",   "getContactList",
                                       "getNext",     "getFixtureList", "getControllerList",
                                       "getShape",    "getManifold"};

std::string text(const Path& path) {
    std::string s = "world";
    for (const Step& st : path) {
        if (st.kind != Step::Item) (s += '.') += st.name;
        if (st.kind == Step::Operation) s += "()";
        if (st.kind == Step::Item) ((s += '[') += std::to_string(st.index)) += ']';
    }
    return s;
}

Value follow(const Value& from, const Step& st) {
    if (!from.isObject()) return {};
    rt::Object& o = *from.asObject();
    switch (st.kind) {
        case Step::Field:
            return rt::getField(o, st.name);
        case Step::Operation:
            return rt::callMethod(o, st.name, {});
        case Step::Item:
            if (auto* list = dynamic_cast<rt::List*>(&o)) return list->get(st.index);
    }
    return {};
}

bool sameOwner(const std::shared_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The box of v when it stands for a part of the world: one borrowing it or sharing the world's
// ownership (a copy the script owns, such as a definition read back, is not the world's).
const rt::Box* worldPart(const Value& v, const LiveWorld& lw) {
    const auto* b = v.isObject() ? dynamic_cast<const rt::Box*>(v.asObject().get()) : nullptr;
    if (!b) return nullptr;
    const bool borrowed = b->root().use_count() == 0;
    return borrowed || sameOwner(b->root(), lw.world) ? b : nullptr;
}

// One hostile write: to the field of the object reached by the path.
struct Case {
    std::string cls;
    Path path;
    std::string field;
    hostile::Write write;

    std::string what() const {
        return cls + "." + field + " = " + write.text + " (the object at " + text(path) + ")";
    }
};

// What the walk from the world found: the cases of every writable field of every world object
// reachable by name, the classes reached, and any read by name that threw on the way.
struct Walk {
    std::vector<Case> cases;
    std::set<std::string> reached;
    std::vector<std::string> thrown;
};

// Breadth first from the world, each object once, by the first path found. The world's own
// objects (bodies, fixtures, shapes, joints, contacts, controllers) are each written; of their
// parts (vectors, transforms, manifolds, points, ids, edges, nodes...), which are alike to a write
// when the same field of the same class holds them, the first kPartsPerRole of each such role.
constexpr int kPartsPerRole = 2;

Walk walk(LiveWorld& lw) {
    Walk found;
    const std::set<const void*> entities = lw.entities();
    std::set<std::pair<const rt::ClassInfo*, const void*>> seen;
    std::map<std::string, int> partsOfRole;
    std::vector<std::pair<Value, Path>> queue;
    auto visit = [&](const Value& v, Path path, const std::string& holder, auto& self) -> void {
        if (auto* list = v.ptr<rt::List>()) {
            for (int i = 0; i < list->size(); ++i) {
                Path item = path;
                item.push_back({Step::Item, "", i});
                self(list->get(i), item, holder, self);
            }
            return;
        }
        const rt::Box* b = worldPart(v, lw);
        if (!b || !seen.insert({b->classInfo(), b->root().get()}).second) return;
        if (!entities.count(b->root().get())) {
            auto field = std::find_if(path.rbegin(), path.rend(),
                                      [](const Step& st) { return st.kind != Step::Item; });
            std::string role = holder + "." + field->name + ":" + b->classInfo()->name();
            if (++partsOfRole[role] > kPartsPerRole) return;
        }
        queue.emplace_back(v, std::move(path));
    };
    visit(Value(lw.byName), {}, "", visit);
    for (size_t next = 0; next < queue.size(); ++next) {
        const Value obj = queue[next].first;
        const Path path = queue[next].second;
        const rt::ClassInfo& cls = *obj.asObject()->classInfo();
        found.reached.insert(cls.name());
        std::set<std::string> writable;
        for (const std::string& f : hostile::writableFields(cls)) writable.insert(f);
        auto reach = [&](const Step& st) {
            Path to = path;
            to.push_back(st);
            Value v;
            std::string thrown = hostile::escaped([&] { v = follow(obj, st); });
            if (!thrown.empty()) {
                found.thrown.push_back(cls.name() + ": reading " + text(to) + " threw " + thrown);
                return v;
            }
            visit(v, to, cls.name(), visit);
            return v;
        };
        for (const std::string& f : cls.fieldAndPropertyNames()) {
            Value v = reach({Step::Field, f});
            if (!writable.count(f)) continue;
            for (hostile::Write& w : hostile::hostileValues(v))
                found.cases.push_back({cls.name(), path, f, std::move(w)});
        }
        for (const char* op : kListOperations) {
            const rt::MethodInfo* m = cls.findMethod(op);
            if (m && m->arity == 0) reach({Step::Operation, op});
        }
    }
    return found;
}

// The walk, made once per run.
const Walk& theWalk() {
    static const Walk found = [] {
        physics2d::registerClasses();
        LiveWorld lw;
        return walk(lw);
    }();
    return found;
}

std::vector<std::string> classesWritten() {
    std::set<std::string> names;
    for (const Case& c : theWalk().cases) names.insert(c.cls);
    return {names.begin(), names.end()};
}

// ---- one case ----------------------------------------------------------------------------------

// The bodies of the world's list, walked typed (a list that no longer ends stops the walk).
std::set<const P2Body*> listed(P2World& w) {
    std::set<const P2Body*> bodies;
    for (P2Body* b = w.getBodyList(); b && bodies.insert(b).second; b = b->getNext()) {
    }
    return bodies;
}

// What went wrong in the case; empty when nothing did.
std::vector<std::string> runCase(const Case& c) {
    std::vector<std::string> faults;
    LiveWorld lw;
    Value target(lw.byName);
    for (const Step& st : c.path) {
        std::string thrown = hostile::escaped([&] { target = follow(target, st); });
        if (!thrown.empty()) return {"reaching the object threw: " + thrown};
    }
    if (!target.isObject() || target.asObject()->classInfo()->name() != c.cls)
        return {"the object is no longer reached by its path"};
    std::string thrown =
        hostile::escaped([&] { rt::setField(*target.asObject(), c.field, c.write.value); });
    if (!thrown.empty()) faults.push_back("the write threw: " + thrown);

    std::vector<P2Vec2> before;
    for (P2Body* b : lw.bodies) before.push_back(b->m_sweep.c);
    thrown = hostile::escaped([&] { run(*lw.world, 3); });
    if (!thrown.empty()) {
        faults.push_back("the world's step threw: " + thrown);
        return faults;
    }
    std::set<const P2Body*> inList = listed(*lw.world);
    std::string unlisted, unmoved;
    for (size_t i = 0; i < lw.bodies.size(); ++i) {
        P2Body* b = lw.bodies[i];
        if (b->getType() != P2Body::p2_dynamicBody || !b->isAwake() || !b->isActive() ||
            b->isPaused())
            continue;
        if (!inList.count(b))
            unlisted += " " + std::to_string(i);
        else if (b->m_sweep.c.x == before[i].x && b->m_sweep.c.y == before[i].y)
            unmoved += " " + std::to_string(i);
    }
    if (!unlisted.empty())
        faults.push_back("awake dynamic bodies no longer in the world's list:" + unlisted);
    if (!unmoved.empty())
        faults.push_back("awake dynamic bodies the steps left in place:" + unmoved);
    return faults;
}

class HostileWorldWrites : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileWorldWrites, LeaveTheWorldSteppingEveryBody) {
    hostile::CaseWatch watch(std::chrono::seconds(20));
    for (const Case& c : theWalk().cases) {
        if (c.cls != GetParam()) continue;
        watch.begin(c.what());
        for (const std::string& fault : runCase(c)) ADD_FAILURE() << c.what() << ": " << fault;
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    const std::string prefix = "physics2d.";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(ByClass, HostileWorldWrites, ::testing::ValuesIn(classesWritten()),
                         testName);

// The walk reaches every kind of object of the world, and reads each by name without a throw:
// a walk that stopped short would pass every class it never reached.
TEST(HostileWorldWalk, ReachesEveryKindOfObjectOfTheWorld) {
    const Walk& found = theWalk();
    for (const std::string& t : found.thrown) ADD_FAILURE() << t;
    std::set<std::string> reached;
    for (const std::string& cls : found.reached) reached.insert(cls.substr(cls.rfind('.') + 1));
    for (const char* expected : {"P2World",
                                 "P2Body",
                                 "P2Fixture",
                                 "P2CircleShape",
                                 "P2PolygonShape",
                                 "P2EdgeShape",
                                 "P2PolygonContact",
                                 "P2PolyAndCircleContact",
                                 "P2PolyAndEdgeContact",
                                 "P2EdgeAndCircleContact",
                                 "P2CircleContact",
                                 "P2Manifold",
                                 "P2ManifoldPoint",
                                 "P2ContactEdge",
                                 "P2DistanceJoint",
                                 "P2RevoluteJoint",
                                 "P2LineJoint",
                                 "P2PrismaticJoint",
                                 "P2PulleyJoint",
                                 "P2GearJoint",
                                 "P2WeldJoint",
                                 "P2FrictionJoint",
                                 "P2MouseJoint",
                                 "P2JointEdge",
                                 "P2Controller",
                                 "P2ControllerEdge",
                                 "P2Island",
                                 "P2ContactSolver",
                                 "P2ContactManager",
                                 "P2DynamicTree",
                                 "P2DynamicTreeNode"})
        EXPECT_TRUE(reached.count(expected)) << expected << " is not reached by name";
}

}  // namespace
