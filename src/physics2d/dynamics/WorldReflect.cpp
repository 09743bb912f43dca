// The world, its island, step records and destruction listener by name, for scripts and data.
// Queries and ray casts take script functions as their callbacks. A world's gravity and screen box
// by name are one box each for as long as someone holds it: every by-name read answers the same
// object, and the object a script hands the world by name is that box from then on.

#include <map>

#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/common/P2Color.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2DestructionListener.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2Island.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/controllers/P2Controller.h"
#include "physics2d/dynamics/joints/P2Joint.h"
#include "physics2d/dynamics/joints/P2JointDef.h"

namespace physics2d::dynamics {

using collision::P2AABB;
using collision::shapes::P2Shape;
using common::math::P2Transform;
using common::math::P2Vec2;
using controllers::P2Controller;

namespace {
bool sameOwner(const std::shared_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The world's own objects that by-name code shares: its gravity vector, and its screen box (none
// until one is set).
P2Vec2* gravityPart(P2World& w) {
    return &w.m_gravity;
}
P2AABB* screenPart(P2World& w) {
    return const_cast<P2AABB*>(w.getScreenBounds());
}

// Per world, the one box by name of one of its objects: the one made last, or handed over by a
// setter, while someone still holds it. A box made through a borrowed world box gives way to one
// that keeps the world alive.
template <class M, M* (*Part)(P2World&)>
std::map<const P2World*, std::weak_ptr<rt::Box>>& keptBoxes() {
    static std::map<const P2World*, std::weak_ptr<rt::Box>> boxes;
    return boxes;
}

template <class M, M* (*Part)(P2World&)>
rt::Value keptBoxOf(const std::shared_ptr<void>& owner, P2World& world) {
    M* part = Part(world);
    if (!part) return {};
    auto& boxes = keptBoxes<M, Part>();
    std::shared_ptr<rt::Box> b = boxes[&world].lock();
    const bool borrowed = owner.use_count() == 0;
    if (b && (borrowed || sameOwner(b->root(), owner))) return rt::Value(b);
    std::erase_if(boxes, [](const auto& entry) { return entry.second.expired(); });
    b = rt::box(std::shared_ptr<M>(owner, part));
    boxes[&world] = b;
    return rt::Value(b);
}

template <class M, M* (*Part)(P2World&)>
rt::Value keptBox(rt::Object& o, P2World& world) {
    return keptBoxOf<M, Part>(rt::ownerOf(o), world);
}

// The world keeps the object a script hands it by name, not a copy: the world takes its value
// (take), and from then on the script's own box is a view of the world's object (keeping the world
// alive) and the box the world's getter and field answer, so that writes by name to it move the
// world's object. The object the world held before is its own no longer: it keeps the value it has.
// The world's members stay where the step reads them. Vectors read from the box before it was
// handed over stay views of its former object.
template <class M, M* (*Part)(P2World&), class Take>
void handOver(rt::Object& o, P2World& world, const std::shared_ptr<rt::Box>& b, Take take) {
    auto& boxes = keptBoxes<M, Part>();
    std::shared_ptr<rt::Box> before = boxes[&world].lock();
    if (before && before != b && Part(world))
        rt::rebind(*before, std::make_shared<M>(*Part(world)));
    take(*rt::unbox<M>(*b));
    std::erase_if(boxes, [&](const auto& entry) {
        std::shared_ptr<rt::Box> kept = entry.second.lock();
        return !kept || kept == b;  // a box is the view of one world's object only
    });
    rt::rebind(*b, std::shared_ptr<M>(rt::ownerOf(o), Part(world)));
    boxes[&world] = b;
}

// The box behind v when it stands for an M, else nullptr.
template <class M>
std::shared_ptr<rt::Box> handedBox(const rt::Value& v) {
    return rt::boxOf(v, rt::classOf<M>()) ? v.as<rt::Box>() : nullptr;
}

// Anything but a vector sets no gravity: (0, 0).
void setGravityByName(rt::Object& o, P2World& w, const rt::Value& v) {
    std::shared_ptr<rt::Box> b = handedBox<P2Vec2>(v);
    if (!b) return w.setGravity(P2Vec2());
    handOver<P2Vec2, gravityPart>(o, w, b, [&](const P2Vec2& g) { w.setGravity(g); });
}

// Anything but a box changes nothing.
void setScreenBoundsByName(rt::Object& o, P2World& w, const rt::Value& v) {
    if (std::shared_ptr<rt::Box> b = handedBox<P2AABB>(v))
        handOver<P2AABB, screenPart>(o, w, b, [&](const P2AABB& box) { w.setScreenBounds(box); });
}

constexpr auto gravityBox = keptBox<P2Vec2, gravityPart>;
constexpr auto screenBox = keptBox<P2AABB, screenPart>;

void describeWorldFields(rt::ClassBuilder<P2World>& c) {
    // The screen box (null until one is set) and the gravity: the world keeps the object written
    // by name, as its setters do.
    c.field("m_aabb", screenBox, setScreenBoundsByName);
    c.field("m_flags", &P2World::m_flags);
    c.field("m_contactManager", &P2World::m_contactManager);
    c.field("m_contactSolver", &P2World::m_contactSolver);
    c.field("m_island", &P2World::m_island);
    c.field("m_bodyList", &P2World::m_bodyList);
    c.field("m_jointList", &P2World::m_jointList);
    c.field("m_contactList", &P2World::m_contactList);
    c.field("m_bodyCount", &P2World::m_bodyCount);
    c.field("m_contactCount", &P2World::m_contactCount);
    c.field("m_jointCount", &P2World::m_jointCount);
    c.field("m_controllerList", &P2World::m_controllerList);
    c.field("m_controllerCount", &P2World::m_controllerCount);
    c.field("m_gravity", gravityBox, setGravityByName);
    c.field("m_allowSleep", &P2World::m_allowSleep);
    c.field("m_groundBody", &P2World::m_groundBody);
    c.field("m_destructionListener", &P2World::m_destructionListener);
    c.field("m_debugDraw", &P2World::m_debugDraw);
    c.field("m_inv_dt0", &P2World::m_inv_dt0);
}

// The world holds what it is handed (listeners, filter, drawer, controllers) by reference. What
// a script hands it by name is kept alive here while the world holds it: one entry per world and
// slot (each controller its own slot), replaced by the next setter of the slot or dropped when the
// controller is removed by name.
using Slot = std::pair<const P2World*, const void*>;
std::map<Slot, std::shared_ptr<void>>& held() {
    static std::map<Slot, std::shared_ptr<void>> entries;
    return entries;
}

// The instance behind v, kept alive for the world in the slot (the slot is emptied for null).
template <class T>
T* hold(const P2World& w, const void* slot, const rt::Value& v) {
    T* p = rt::Conv<T*>::from(v);
    if (p)
        held()[{&w, slot}] = rt::ownerOf(*v.asObject());
    else
        held().erase({&w, slot});
    return p;
}

constexpr char kDestructionListenerSlot = 0, kContactFilterSlot = 0, kContactListenerSlot = 0,
               kDebugDrawSlot = 0;

void describeWorldSetters(rt::ClassBuilder<P2World>& c) {
    c.method(
        "setDestructionListener", +[](P2World& w, const rt::Value& v) {
            w.setDestructionListener(hold<P2DestructionListener>(w, &kDestructionListenerSlot, v));
        });
    c.method(
        "setContactFilter", +[](P2World& w, const rt::Value& v) {
            w.setContactFilter(hold<P2ContactFilter>(w, &kContactFilterSlot, v));
        });
    c.method(
        "setContactListener", +[](P2World& w, const rt::Value& v) {
            w.setContactListener(hold<P2ContactListener>(w, &kContactListenerSlot, v));
        });
    c.method(
        "setDebugDraw", +[](P2World& w, const rt::Value& v) {
            w.setDebugDraw(hold<P2DebugDraw>(w, &kDebugDrawSlot, v));
        });
}

// Adding, removing and destroying controllers; a null controller does nothing.
void describeWorldControllers(rt::ClassBuilder<P2World>& c) {
    c.method(
        "addController", +[](P2World& w, const rt::Value& v) {
            P2Controller* ctl = rt::Conv<P2Controller*>::from(v);
            if (!ctl) return;
            w.addController(ctl);
            hold<P2Controller>(w, ctl, v);
        });
    c.method(
        "removeController", +[](P2World& w, P2Controller* ctl) {
            if (!ctl) return;
            w.removeController(ctl);
            held().erase({&w, ctl});
        });
    c.method(
        "createController", +[](P2World& w, const rt::Value& v) -> P2Controller* {
            P2Controller* ctl = rt::Conv<P2Controller*>::from(v);
            if (!ctl) return nullptr;
            w.createController(ctl);
            return hold<P2Controller>(w, ctl, v);
        });
    c.method(
        "destroyController", +[](P2World& w, P2Controller* ctl) {
            if (!ctl) return;
            w.destroyController(ctl);
            held().erase({&w, ctl});
        });
}

// The queries with script functions as callbacks: a fixture callback answers true to go on, a
// ray callback answers the fraction to clip the ray to (0 ends the cast).
void describeWorldQueries(rt::ClassBuilder<P2World>& c) {
    c.method(
        "queryAABB", +[](P2World& w, const rt::FunctionRef& callback, const P2AABB& aabb) {
            w.queryAABB(fixtureCallback(callback), aabb);
        });
    c.method(
        "queryShape", +[](P2World& w, const rt::FunctionRef& callback, const P2Shape* shape,
                          const P2Transform* xf) {
            if (shape) w.queryShape(fixtureCallback(callback), *shape, xf);
        });
    c.method(
        "queryPoint", +[](P2World& w, const rt::FunctionRef& callback, const P2Vec2& p) {
            w.queryPoint(fixtureCallback(callback), p);
        });
    c.method(
        "rayCast", +[](P2World& w, const rt::FunctionRef& callback, const P2Vec2& point1,
                       const P2Vec2& point2) {
            w.rayCast(
                [&callback](P2Fixture* fixture, const P2Vec2& point, const P2Vec2& normal,
                            double fraction) {
                    if (!callback) return 0.0;
                    return rt::Conv<double>::from(callback->call(
                        {rt::Conv<P2Fixture*>::to(fixture), rt::Conv<P2Vec2>::to(point),
                         rt::Conv<P2Vec2>::to(normal), rt::Value(fraction)}));
                },
                point1, point2);
        });
    c.method("rayCastOne", &P2World::rayCastOne);
    c.method(
        "rayCastAll", +[](P2World& w, const P2Vec2& point1, const P2Vec2& point2) {
            std::vector<P2Fixture*> hits = w.rayCastAll(point1, point2);
            return borrowedList(hits, static_cast<int>(hits.size()));
        });
}

// Debug drawing through the world's drawer (nothing without one).
void describeWorldDrawing(rt::ClassBuilder<P2World>& c) {
    c.method("drawDebugData", &P2World::drawDebugData);
    c.method(
        "drawJoint", +[](P2World& w, joints::P2Joint* joint) {
            if (joint && w.m_debugDraw) w.drawJoint(joint);
        });
    c.method(
        "drawShape",
        +[](P2World& w, const P2Shape* shape, const P2Transform& xf, const common::P2Color& color) {
            if (shape && w.m_debugDraw) w.drawShape(*shape, xf, color);
        });
}
}  // namespace

rt::Value gravityOf(const std::shared_ptr<P2World>& world) {
    return world ? keptBoxOf<P2Vec2, gravityPart>(world, *world) : rt::Value();
}

RT_DEFINE_BOXED(P2World, "physics2d.dynamics.P2World", rt::Object) {
    c.ctor<P2Vec2, bool>();
    c.staticField("e_newFixture", &P2World::e_newFixture);
    c.staticField("e_locked", &P2World::e_locked);
    c.staticField("m_warmStarting", &P2World::m_warmStarting);
    c.staticField("m_continuousPhysics", &P2World::m_continuousPhysics);
    // A copy: the constant stays as it is.
    c.staticProperty("s_jointColor", [] { return P2World::s_jointColor; });
    describeWorldFields(c);
    describeWorldSetters(c);
    c.method("validate", &P2World::validate);
    c.method("getProxyCount", &P2World::getProxyCount);
    c.method(
        "createBody",
        +[](P2World& w, const P2BodyDef* def) { return def ? w.createBody(*def) : nullptr; });
    c.method("destroyBody", &P2World::destroyBody);
    c.method(
        "createJoint", +[](P2World& w, const joints::P2JointDef* def) {
            return def && joints::canMakeByName(*def) ? w.createJoint(*def) : nullptr;
        });
    c.method("destroyJoint", &P2World::destroyJoint);
    describeWorldControllers(c);
    c.method("setWarmStarting", &P2World::setWarmStarting);
    c.method("setContinuousPhysics", &P2World::setContinuousPhysics);
    c.method("getBodyCount", &P2World::getBodyCount);
    c.method("getJointCount", &P2World::getJointCount);
    c.method("getContactCount", &P2World::getContactCount);
    c.method("setGravity", setGravityByName);
    c.method("getGravity", gravityBox);
    c.method("getGroundBody", &P2World::getGroundBody);
    c.method("step", &P2World::step);
    c.method("clearForces", &P2World::clearForces);
    describeWorldQueries(c);
    c.method("getBodyList", &P2World::getBodyList);
    c.method("getJointList", &P2World::getJointList);
    c.method("getContactList", &P2World::getContactList);
    c.method("isLocked", &P2World::isLocked);
    c.method("solve", &P2World::solve);
    c.method("solveTOI", &P2World::solveTOI);
    describeWorldDrawing(c);
    c.method("setScreenBounds", setScreenBoundsByName);
    c.method("getScreenBounds", screenBox);
}

// ---- the island and its step records -----------------------------------------------------------

RT_DEFINE_BOXED(P2TimeStep, "physics2d.dynamics.P2TimeStep", rt::Object) {
    c.ctor<>();
    c.field("dt", &P2TimeStep::dt);
    c.field("inv_dt", &P2TimeStep::inv_dt);
    c.field("dtRatio", &P2TimeStep::dtRatio);
    c.field("velocityIterations", &P2TimeStep::velocityIterations);
    c.field("positionIterations", &P2TimeStep::positionIterations);
    c.field("warmStarting", &P2TimeStep::warmStarting);
    c.method("set", &P2TimeStep::set);
}

namespace {
// An island array as a list of its entries (null past the island's members); a list written by
// name replaces the entries, entries of other classes becoming null.
template <class T, std::vector<T*> P2Island::*Array>
void arrayField(rt::ClassBuilder<P2Island>& c, const char* name) {
    c.field(
        name,
        +[](P2Island& i) {
            const std::vector<T*>& items = i.*Array;
            return borrowedList(items, static_cast<int>(items.size()));
        },
        +[](P2Island& i, const rt::Value& v) {
            std::vector<T*>& items = i.*Array;
            items.clear();
            if (auto* list = v.ptr<rt::List>()) {
                for (const rt::Value& item : list->items())
                    items.push_back(rt::Conv<T*>::from(item));
            }
        });
}

void describeIslandFields(rt::ClassBuilder<P2Island>& c) {
    // The island is given no allocator: it reads as null.
    c.property(
        "m_allocator", +[](P2Island&) { return rt::Value(); });
    c.field("m_listener", &P2Island::m_listener);
    c.field("m_contactSolver", &P2Island::m_contactSolver);
    arrayField<P2Body, &P2Island::m_bodies>(c, "m_bodies");
    arrayField<contacts::P2Contact, &P2Island::m_contacts>(c, "m_contacts");
    arrayField<joints::P2Joint, &P2Island::m_joints>(c, "m_joints");
    c.field("m_bodyCount", &P2Island::m_bodyCount);
    c.field("m_jointCount", &P2Island::m_jointCount);
    c.field("m_contactCount", &P2Island::m_contactCount);
    c.field("m_bodyCapacity", &P2Island::m_bodyCapacity);
    c.field("m_contactCapacity", &P2Island::m_contactCapacity);
    c.field("m_jointCapacity", &P2Island::m_jointCapacity);
}
}  // namespace

// The solving operations need the island's contact solver: without one they do nothing. The
// allocator given to initialize is not kept (the island has none), and report always reports the
// constraints of the island's own contact solver.
RT_DEFINE_BOXED(P2Island, "physics2d.dynamics.P2Island", rt::Object) {
    c.ctor<>();
    describeIslandFields(c);
    c.method(
        "initialize",
        +[](P2Island& i, int bodyCapacity, int contactCapacity, int jointCapacity, const rt::Value&,
            P2ContactListener* listener, contacts::P2ContactSolver* solver) {
            i.initialize(bodyCapacity, contactCapacity, jointCapacity, listener, solver);
        });
    c.method("clear", &P2Island::clear);
    c.method(
        "solve", +[](P2Island& i, const P2TimeStep& step, const P2Vec2& gravity, bool allowSleep) {
            if (i.m_contactSolver) i.solve(step, gravity, allowSleep);
        });
    c.method(
        "solveTOI", +[](P2Island& i, const P2TimeStep& subStep) {
            if (i.m_contactSolver) i.solveTOI(subStep);
        });
    c.method(
        "report", +[](P2Island& i, const rt::Value&) {
            if (i.m_contactSolver) i.report();
        });
    c.method(
        "addBody", +[](P2Island& i, P2Body* body) {
            if (body) i.addBody(body);
        });
    c.method(
        "addContact", +[](P2Island& i, contacts::P2Contact* contact) {
            if (contact) i.addContact(contact);
        });
    c.method(
        "addJoint", +[](P2Island& i, joints::P2Joint* joint) {
            if (joint) i.addJoint(joint);
        });
}

// ---- destruction listener ----------------------------------------------------------------------

RT_DEFINE_BOXED(P2DestructionListener, "physics2d.dynamics.P2DestructionListener", rt::Object) {
    c.ctor<>();
    c.method("sayGoodbyeJoint", &P2DestructionListener::sayGoodbyeJoint);
    c.method("sayGoodbyeFixture", &P2DestructionListener::sayGoodbyeFixture);
}

}  // namespace physics2d::dynamics
