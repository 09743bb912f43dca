// The world, its island, step records and destruction listener by name, for scripts and data.
// Queries and ray casts take script functions as their callbacks. A world's gravity and screen box
// by name are one box each for as long as someone holds it: every by-name read answers the same
// object, and the object a script hands the world by name is that box from then on.

#include <map>
#include <string>
#include <unordered_set>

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
constexpr const char* kUnit = "WorldReflect";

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

void setDestructionListenerByName(P2World& w, const rt::Value& v);
void setDebugDrawByName(P2World& w, const rt::Value& v);

void describeWorldFields(rt::ClassBuilder<P2World>& c) {
    // The screen box (null until one is set) and the gravity: the world keeps the object written
    // by name, as its setters do.
    c.field("m_aabb", screenBox, setScreenBoundsByName);
    // The lists, their counts, the step's lock and the world's own parts are the world's to keep
    // in step: they read, and a write is refused with a trace.
    c.field("m_flags", &rt::readMember<&P2World::m_flags>, nullptr);
    c.field("m_contactManager", &P2World::m_contactManager);
    c.field("m_contactSolver", &readPart<&P2World::m_contactSolver>, nullptr);
    c.field("m_island", &readPart<&P2World::m_island>, nullptr);
    c.field("m_bodyList", &rt::readMember<&P2World::m_bodyList>, nullptr);
    c.field("m_jointList", &rt::readMember<&P2World::m_jointList>, nullptr);
    c.field("m_contactList", &rt::readMember<&P2World::m_contactList>, nullptr);
    c.field("m_bodyCount", &rt::readMember<&P2World::m_bodyCount>, nullptr);
    c.field("m_contactCount", &rt::readMember<&P2World::m_contactCount>, nullptr);
    c.field("m_jointCount", &rt::readMember<&P2World::m_jointCount>, nullptr);
    c.field("m_controllerList", &rt::readMember<&P2World::m_controllerList>, nullptr);
    c.field("m_controllerCount", &rt::readMember<&P2World::m_controllerCount>, nullptr);
    c.field("m_gravity", gravityBox, setGravityByName);
    c.field("m_allowSleep", &P2World::m_allowSleep);
    c.field("m_groundBody", &rt::readMember<&P2World::m_groundBody>, nullptr);
    // Written by name through the world's setters, which keep what they are handed alive.
    c.field("m_destructionListener", &rt::readMember<&P2World::m_destructionListener>,
            &setDestructionListenerByName);
    c.field("m_debugDraw", &rt::readMember<&P2World::m_debugDraw>, &setDebugDrawByName);
    c.field("m_inv_dt0", &P2World::m_inv_dt0);
}

// The world holds what it is handed (listeners, filter, drawer, controllers) by reference. What
// a script hands it by name is kept alive here while the world holds it: one entry per world and
// slot (each controller its own slot), replaced by the next setter of the slot, dropped when the
// controller is removed by name, and dropped after the world ends.
using Slot = std::pair<const P2World*, const void*>;
struct Held {
    std::shared_ptr<void> object;
    std::weak_ptr<const void> worldAlive;
    const void* given;  // what the world was handed
};
// The entries of worlds that have ended are dropped at the next look (a world made later at the
// same address starts with none).
std::map<Slot, Held>& held() {
    static std::map<Slot, Held> entries;
    std::erase_if(entries, [](const auto& entry) { return entry.second.worldAlive.expired(); });
    return entries;
}

// The instance behind v, kept alive for the world in the slot (the slot is emptied for null).
template <class T>
T* hold(const P2World& w, const void* slot, const rt::Value& v) {
    T* p = rt::Conv<T*>::from(v);
    if (p)
        held()[{&w, slot}] = {rt::ownerOf(*v.asObject()), w.lifetime(), p};
    else
        held().erase({&w, slot});
    return p;
}

constexpr char kDestructionListenerSlot = 0, kContactFilterSlot = 0, kContactListenerSlot = 0,
               kDebugDrawSlot = 0;

// A destruction listener the world's owner set in its own code (the engine's keeps its joint
// table in step through it) stays: only none, or one set by name, is replaced by name.
void setDestructionListenerByName(P2World& w, const rt::Value& v) {
    if (const P2DestructionListener* current = w.m_destructionListener) {
        auto it = held().find({&w, &kDestructionListenerSlot});
        if (it == held().end() || it->second.given != current) {
            rt::trace("P2World", 0,
                      "The world's destruction listener was set by its owner, which keeps its "
                      "own tables in step through it; it is not replaced by name");
            return;
        }
    }
    w.setDestructionListener(hold<P2DestructionListener>(w, &kDestructionListenerSlot, v));
}

void setDebugDrawByName(P2World& w, const rt::Value& v) {
    w.setDebugDraw(hold<P2DebugDraw>(w, &kDebugDrawSlot, v));
}

void describeWorldSetters(rt::ClassBuilder<P2World>& c) {
    c.method("setDestructionListener", &setDestructionListenerByName);
    c.method("setContactFilter", &setContactFilterByName);
    c.method("setContactListener", &setContactListenerByName);
    c.method("setDebugDraw", &setDebugDrawByName);
}

bool inList(const P2World& w, const P2Controller* ctl) {
    for (const P2Controller* c = w.m_controllerList; c; c = c->m_next)
        if (c == ctl) return true;
    return false;
}

// A controller listed in a world already, which a second link would turn into a loop of a list:
// one with neighbours, one in this world's list, or one a world holds by name (a world takes
// controllers by name only through these operations). Traced.
bool listed(const P2World& w, const P2Controller* ctl, const char* op) {
    bool found = ctl->m_prev || ctl->m_next || inList(w, ctl);
    const auto& entries = held();
    for (auto it = entries.begin(); it != entries.end() && !found; ++it)
        found = it->first.second == ctl;
    if (found)
        rt::trace(kUnit, 0, std::string(op) + ": the controller is in a world's list already");
    return found;
}

// A controller this world does not list: unlinking it would cut another list. Traced.
bool notListedHere(const P2World& w, const P2Controller* ctl, const char* op) {
    if (inList(w, ctl)) return false;
    rt::trace(kUnit, 0, std::string(op) + ": the controller is not in this world's list");
    return true;
}

// Adding, removing and destroying controllers; a null controller does nothing.
void describeWorldControllers(rt::ClassBuilder<P2World>& c) {
    c.method(
        "addController", +[](P2World& w, const rt::Value& v) {
            P2Controller* ctl = rt::Conv<P2Controller*>::from(v);
            if (!ctl || listed(w, ctl, "addController")) return;
            w.addController(ctl);
            hold<P2Controller>(w, ctl, v);
        });
    c.method(
        "removeController", +[](P2World& w, P2Controller* ctl) {
            if (!ctl || notListedHere(w, ctl, "removeController")) return;
            w.removeController(ctl);
            held().erase({&w, ctl});
        });
    c.method(
        "createController", +[](P2World& w, const rt::Value& v) -> P2Controller* {
            P2Controller* ctl = rt::Conv<P2Controller*>::from(v);
            if (!ctl || listed(w, ctl, "createController")) return nullptr;
            w.createController(ctl);
            return hold<P2Controller>(w, ctl, v);
        });
    c.method(
        "destroyController", +[](P2World& w, P2Controller* ctl) {
            if (!ctl || notListedHere(w, ctl, "destroyController")) return;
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

void setContactFilterByName(P2World& w, const rt::Value& v) {
    P2ContactFilter* filter = hold<P2ContactFilter>(w, &kContactFilterSlot, v);
    w.setContactFilter(filter ? filter : &P2ContactFilter::p2_defaultFilter);
}

void setContactListenerByName(P2World& w, const rt::Value& v) {
    P2ContactListener* listener = hold<P2ContactListener>(w, &kContactListenerSlot, v);
    w.setContactListener(listener ? listener : &P2ContactListener::p2_defaultListener);
}

bool listsContact(const P2World& w, const contacts::P2Contact* contact) {
    for (const contacts::P2Contact* c = w.m_contactList; c; c = c->m_next)
        if (c == contact) return true;
    return false;
}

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
        "createBody", +[](P2World& w, const P2BodyDef* def) -> P2Body* {
            if (!def) return nullptr;
            P2Body* body = w.createBody(*def);
            if (body) adoptUserData(w, &body->m_userData, &def->userData);
            return body;
        });
    c.method("destroyBody", &P2World::destroyBody);
    c.method(
        "createJoint", +[](P2World& w, const joints::P2JointDef* def) -> joints::P2Joint* {
            if (!def || !joints::canMakeByName(*def)) return nullptr;
            joints::P2Joint* joint = w.createJoint(*def);
            if (joint) adoptUserData(w, &joint->m_userData, &def->userData);
            return joint;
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
// An island array as a list of its entries (null past the island's members). Read only: the
// island fills it by its add operations, in step with the counts.
template <class T, std::vector<T*> P2Island::*Array>
void arrayField(rt::ClassBuilder<P2Island>& c, const char* name) {
    c.field(
        name,
        +[](P2Island& i) {
            const std::vector<T*>& items = i.*Array;
            return borrowedList(items, static_cast<int>(items.size()));
        },
        nullptr);
}

// What initialize gives and the add operations fill is the island's to keep in step (every entry
// below a count is a member, every array holds its capacity): it reads, and a write is refused
// with a trace.
void describeIslandFields(rt::ClassBuilder<P2Island>& c) {
    // The island is given no allocator: it reads as null.
    c.property(
        "m_allocator", +[](P2Island&) { return rt::Value(); });
    c.field("m_listener", &rt::readMember<&P2Island::m_listener>, nullptr);
    c.field("m_contactSolver", &rt::readMember<&P2Island::m_contactSolver>, nullptr);
    arrayField<P2Body, &P2Island::m_bodies>(c, "m_bodies");
    arrayField<contacts::P2Contact, &P2Island::m_contacts>(c, "m_contacts");
    arrayField<joints::P2Joint, &P2Island::m_joints>(c, "m_joints");
    c.field("m_bodyCount", &rt::readMember<&P2Island::m_bodyCount>, nullptr);
    c.field("m_jointCount", &rt::readMember<&P2Island::m_jointCount>, nullptr);
    c.field("m_contactCount", &rt::readMember<&P2Island::m_contactCount>, nullptr);
    c.field("m_bodyCapacity", &rt::readMember<&P2Island::m_bodyCapacity>, nullptr);
    c.field("m_contactCapacity", &rt::readMember<&P2Island::m_contactCapacity>, nullptr);
    c.field("m_jointCapacity", &rt::readMember<&P2Island::m_jointCapacity>, nullptr);
}

// An island driven by name holds bodies, contacts and joints of a world, which the world may end
// between two calls, and a solver and a listener that a script may drop. So the island's record
// by name, tied to the island instance a script's box holds (not to its address), names the
// world of what was added by name and how the solver and the listener stay alive; before a pass
// reaches any of them, every entry below the counts must still be listed in that live world,
// else the pass is refused with a trace.
struct IslandRecord {
    std::weak_ptr<void> owner;
    const P2Island* island = nullptr;
    const P2World* world = nullptr;
    std::weak_ptr<const void> worldAlive;
    // The owners of the solver's and the listener's boxes; a box that borrows has none, and then
    // only the world's own solver, or the world's or the shared default listener, is live.
    std::weak_ptr<void> solverOwner, listenerOwner;
    bool solverOwned = false, listenerOwned = false;
};
std::vector<IslandRecord>& islandRecords() {
    static std::vector<IslandRecord> records;
    return records;
}

bool owns(const std::shared_ptr<void>& owner) {
    return owner.use_count() != 0;
}

IslandRecord* islandRecordOf(rt::Object& o, const P2Island& island) {
    std::shared_ptr<void> owner = rt::ownerOf(o);
    if (!owns(owner)) return nullptr;
    for (IslandRecord& r : islandRecords()) {
        if (r.island == &island && !r.owner.expired() && sameOwner(r.owner.lock(), owner))
            return &r;
    }
    return nullptr;
}

void initializeIsland(rt::Object& o, P2Island& i, int bodyCapacity, int contactCapacity,
                      int jointCapacity, const rt::Value& listener, const rt::Value& solver) {
    std::shared_ptr<void> owner = rt::ownerOf(o);
    if (!owns(owner)) {
        rt::trace(kUnit, 0,
                  "initialize: only an island made by name, or reached from its "
                  "world, is driven by name");
        return;
    }
    std::erase_if(islandRecords(), [&](const IslandRecord& r) {
        return r.owner.expired() || (r.island == &i && sameOwner(r.owner.lock(), owner));
    });
    IslandRecord r;
    r.owner = owner;
    r.island = &i;
    if (listener.isObject()) {
        r.listenerOwner = rt::ownerOf(*listener.asObject());
        r.listenerOwned = owns(rt::ownerOf(*listener.asObject()));
    }
    if (solver.isObject()) {
        r.solverOwner = rt::ownerOf(*solver.asObject());
        r.solverOwned = owns(rt::ownerOf(*solver.asObject()));
    }
    islandRecords().push_back(r);
    i.initialize(bodyCapacity, contactCapacity, jointCapacity,
                 rt::Conv<P2ContactListener*>::from(listener),
                 rt::Conv<contacts::P2ContactSolver*>::from(solver));
}

// Adds what a world lists, of the world of what the island holds by name already.
template <class T>
void addToIsland(rt::Object& o, P2Island& i, T* item, const P2World* world, bool listedThere,
                 void (P2Island::*add)(T*), const char* op) {
    if (!item) return;
    IslandRecord* r = islandRecordOf(o, i);
    const char* why = !r                              ? "initialize the island by name first"
                      : !world || !listedThere        ? "only what a world lists is added"
                      : r->world && r->world != world ? "the island holds another world's"
                      : world->isLocked()             ? "not while the world steps"
                                                      : nullptr;
    if (why) {
        rt::trace(kUnit, 0, std::string(op) + ": " + why);
        return;
    }
    r->world = world;
    r->worldAlive = world->lifetime();
    (i.*add)(item);
}

template <class T>
bool allListed(const std::vector<T*>& entries, int count, const T* head) {
    std::unordered_set<const T*> listed;
    for (const T* t = head; t; t = t->m_next) listed.insert(t);
    for (int k = 0; k < count; ++k)
        if (!listed.count(entries[k])) return false;
    return true;
}

// Whether each contact's two bodies are bodies of the island, at their places: the contact solver
// indexes its arrays by the bodies' places. The places are given again first, as addBody gave
// them (the world's steps number the bodies of their own islands meanwhile).
bool contactsOfIslandBodies(P2Island& i) {
    for (int k = 0; k < i.m_bodyCount; ++k) i.m_bodies[k]->m_islandIndex = k;
    auto member = [&i](const P2Body* b) {
        return b->m_islandIndex >= 0 && b->m_islandIndex < i.m_bodyCount &&
               i.m_bodies[b->m_islandIndex] == b;
    };
    for (int k = 0; k < i.m_contactCount; ++k) {
        const contacts::P2Contact* c = i.m_contacts[k];
        if (!member(c->m_fixtureA->getBody()) || !member(c->m_fixtureB->getBody())) return false;
    }
    return true;
}

// Whether a pass by name may reach what the island holds (see IslandRecord); traces why not.
bool readyToSolve(rt::Object& o, P2Island& i, const char* op) {
    const IslandRecord* r = islandRecordOf(o, i);
    const bool empty = i.m_bodyCount == 0 && i.m_contactCount == 0 && i.m_jointCount == 0;
    const bool worldLive = r && r->world && !r->worldAlive.expired();
    const P2World* w = worldLive ? r->world : nullptr;
    const bool solverLive =
        i.m_contactSolver && (r && r->solverOwned ? !r->solverOwner.expired()
                                                  : w && i.m_contactSolver == &w->m_contactSolver);
    const P2ContactListener* l = i.m_listener;
    const bool listenerLive =
        !l || l == &P2ContactListener::p2_defaultListener ||
        (r && r->listenerOwned ? !r->listenerOwner.expired()
                               : w && l == w->m_contactManager.m_contactListener);
    const char* why = !r                     ? "the island was not initialized by name"
                      : !empty && !worldLive ? "the world of its bodies has ended"
                      : !solverLive          ? "its contact solver is gone"
                      : !listenerLive        ? "its listener is gone"
                      : w && w->isLocked()   ? "not while the world steps"
                      : w && !(allListed(i.m_bodies, i.m_bodyCount, w->m_bodyList) &&
                               allListed(i.m_contacts, i.m_contactCount, w->m_contactList) &&
                               allListed(i.m_joints, i.m_jointCount, w->m_jointList))
                          ? "what it holds is no longer its world's"
                      : !contactsOfIslandBodies(i) ? "a contact's bodies are not the island's"
                                                   : nullptr;
    if (why) rt::trace(kUnit, 0, std::string(op) + ": " + why);
    return !why;
}
}  // namespace

// The allocator given to initialize is not kept (the island has none), and report always reports
// the constraints of the island's own contact solver. By name, an island solves only what it was
// given by name and its world still holds (see IslandRecord).
RT_DEFINE_BOXED(P2Island, "physics2d.dynamics.P2Island", rt::Object) {
    c.ctor<>();
    describeIslandFields(c);
    c.method(
        "initialize",
        +[](rt::Object& o, P2Island& i, int bodyCapacity, int contactCapacity, int jointCapacity,
            const rt::Value&, const rt::Value& listener, const rt::Value& solver) {
            initializeIsland(o, i, bodyCapacity, contactCapacity, jointCapacity, listener, solver);
        });
    c.method("clear", &P2Island::clear);
    c.method(
        "solve", +[](rt::Object& o, P2Island& i, const P2TimeStep& step, const P2Vec2& gravity,
                     bool allowSleep) {
            if (readyToSolve(o, i, "solve")) i.solve(step, gravity, allowSleep);
        });
    c.method(
        "solveTOI", +[](rt::Object& o, P2Island& i, const P2TimeStep& subStep) {
            if (readyToSolve(o, i, "solveTOI")) i.solveTOI(subStep);
        });
    c.method(
        "report", +[](rt::Object& o, P2Island& i, const rt::Value&) {
            if (!readyToSolve(o, i, "report")) return;
            if (static_cast<int>(i.m_contactSolver->m_constraints.size()) < i.m_contactCount) {
                rt::trace(kUnit, 0, "report: the solver holds no constraints of these contacts");
                return;
            }
            i.report();
        });
    c.method(
        "addBody", +[](rt::Object& o, P2Island& i, P2Body* body) {
            const P2World* w = body ? body->getWorld() : nullptr;
            bool listed = false;
            for (const P2Body* b = w ? w->m_bodyList : nullptr; b && !listed; b = b->m_next)
                listed = b == body;
            addToIsland(o, i, body, w, listed, &P2Island::addBody, "addBody");
        });
    c.method(
        "addContact", +[](rt::Object& o, P2Island& i, contacts::P2Contact* contact) {
            const P2Body* body =
                contact && contact->m_fixtureA ? contact->m_fixtureA->getBody() : nullptr;
            const P2World* w = body ? body->getWorld() : nullptr;
            addToIsland(o, i, contact, w, w && listsContact(*w, contact), &P2Island::addContact,
                        "addContact");
        });
    c.method(
        "addJoint", +[](rt::Object& o, P2Island& i, joints::P2Joint* joint) {
            const P2World* w = joint && joint->m_bodyA ? joint->m_bodyA->getWorld() : nullptr;
            bool listed = false;
            for (const joints::P2Joint* j = w ? w->m_jointList : nullptr; j && !listed;
                 j = j->m_next)
                listed = j == joint;
            addToIsland(o, i, joint, w, listed, &P2Island::addJoint, "addJoint");
        });
}

// ---- destruction listener ----------------------------------------------------------------------

RT_DEFINE_BOXED(P2DestructionListener, "physics2d.dynamics.P2DestructionListener", rt::Object) {
    c.ctor<>();
    c.method("sayGoodbyeJoint", &P2DestructionListener::sayGoodbyeJoint);
    c.method("sayGoodbyeFixture", &P2DestructionListener::sayGoodbyeFixture);
}

}  // namespace physics2d::dynamics
