// The contact solver, its constraints and constraint points, and the position solver manifold by
// name, for scripts and data.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/DynamicsReflect.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactConstraint.h"
#include "physics2d/dynamics/contacts/P2ContactConstraintPoint.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"
#include "physics2d/dynamics/contacts/P2PositionSolverManifold.h"

namespace physics2d::dynamics::contacts {

using common::P2Settings;

namespace {

constexpr const char* kUnit = "ContactSolverReflect";

// A list of new boxed copies of items, and back: the entries of a list that are instances of T
// are copied over the first items in order.
template <class T>
rt::Value copiesOf(const T* first, int count) {
    auto list = rt::List::make();
    for (int i = 0; i < count; ++i) list->push(rt::Conv<T>::to(first[i]));
    return rt::Value(list);
}
template <class T>
void copyFrom(const rt::Value& v, T* first, int count) {
    auto* list = v.ptr<rt::List>();
    if (!list) return;
    int i = 0;
    for (const rt::Value& item : list->items()) {
        if (i == count) break;
        if (const T* t = rt::Conv<T*>::from(item)) first[i++] = *t;
    }
}

// The solver works on its island's bodies through dense arrays indexed by each body's place in
// the island. A solver driven by name has no island: its `initialize` numbers the bodies of the
// contacts it is given and keeps them in a record, and each pass by name copies their velocities
// or positions in and back out around the solver's own pass, as the island does.
//
// The record belongs to the solver instance by name (the owner a script's box holds, so a new
// solver made where a dropped one was has none), and names the contacts' world by its lifetime.
// The bodies and contacts are the world's, which may end them between two calls (a contact
// destroyed is pooled and may be made again, at its address, for other bodies): before a pass
// reaches them, the record is checked against the live world, and the pass is refused with a
// trace unless the world still lists every contact, each with the bodies and the manifold the
// solver's constraint was made with.
struct ByNameRecord {
    std::weak_ptr<void> owner;
    const P2ContactSolver* solver = nullptr;
    std::weak_ptr<const void> worldAlive;
    const P2World* world = nullptr;
    std::vector<P2Contact*> contacts;
    std::vector<P2Body*> bodies;
};
std::vector<ByNameRecord>& solverRecords() {
    static std::vector<ByNameRecord> records;
    return records;
}

bool sameOwner(const std::weak_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The record of this solver instance (reached through the box o), or null. A box that borrows
// the solver has no owner to tie a record to.
ByNameRecord* recordOf(rt::Object& o, const P2ContactSolver& s) {
    std::shared_ptr<void> owner = rt::ownerOf(o);
    if (owner.use_count() == 0) return nullptr;
    for (ByNameRecord& r : solverRecords()) {
        if (r.solver == &s && !r.owner.expired() && sameOwner(r.owner, owner)) return &r;
    }
    return nullptr;
}

// Whether the record still describes the solver's constraints over live contacts and bodies of
// its world (see above); traces why not.
bool stillLive(const ByNameRecord& r, const P2ContactSolver& s, const char* op) {
    auto refuse = [op](const char* why) {
        rt::trace(kUnit, 0, std::string(op) + ": " + why);
        return false;
    };
    int n = static_cast<int>(r.contacts.size());
    if (s.m_constraintCount != n)
        return refuse("the solver's constraints were not initialized by name");
    if (n > 0 && r.worldAlive.expired()) return refuse("the contacts' world has ended");
    if (n > 0 && r.world->isLocked()) return refuse("not while the contacts' world steps");
    std::unordered_set<const P2Contact*> listed;
    for (const P2Contact* c = n > 0 ? r.world->m_contactList : nullptr; c; c = c->m_next)
        listed.insert(c);
    const int bodyCount = static_cast<int>(r.bodies.size());
    for (int i = 0; i < n; ++i) {
        const P2ContactConstraint& cc = s.m_constraints[i];
        const P2Contact* c = r.contacts[i];
        if (!listed.count(c)) return refuse("a contact is no longer its world's");
        if (cc.manifold != c->m_manifold || cc.indexA < 0 || cc.indexA >= bodyCount ||
            cc.indexB < 0 || cc.indexB >= bodyCount ||
            r.bodies[cc.indexA] != c->m_fixtureA->m_body ||
            r.bodies[cc.indexB] != c->m_fixtureB->m_body)
            return refuse("a contact changed since the solver was initialized by name");
    }
    return true;
}

// The bodies of the solver's constraints, when its last initialize was by name and they are
// still live (see above); else traces and gives nullptr.
std::vector<P2Body*>* bodiesOf(rt::Object& o, P2ContactSolver& s, const char* op) {
    ByNameRecord* r = recordOf(o, s);
    if (!r) {
        rt::trace(kUnit, 0,
                  std::string(op) + ": the solver's constraints were not initialized by name");
        return nullptr;
    }
    return stillLive(*r, s, op) ? &r->bodies : nullptr;
}

// The world that lists every contact given, while it does not step; else null, traced.
const P2World* worldOf(const std::vector<P2Contact*>& list) {
    const P2World* world = nullptr;
    for (P2Contact* c : list) {
        const P2Body* body = c->m_fixtureA->getBody();
        const P2World* w = body ? body->getWorld() : nullptr;
        if (!w || (world && w != world) || !listsContact(*w, c)) {
            rt::trace(kUnit, 0, "initialize: every contact must be listed in one world");
            return nullptr;
        }
        world = w;
    }
    if (world && world->isLocked()) {
        rt::trace(kUnit, 0, "initialize: not while the contacts' world steps");
        return nullptr;
    }
    return world;
}

template <class Step>
void initializeByName(rt::Object& o, P2ContactSolver& s, const Step& step,
                      const rt::Value& contacts, int contactCount) {
    std::shared_ptr<void> owner = rt::ownerOf(o);
    if (owner.use_count() == 0) {
        rt::trace(kUnit, 0,
                  "initialize: only a solver made by name, or reached from its world, "
                  "is driven by name");
        return;
    }
    std::vector<P2Contact*> list;
    if (auto* l = contacts.ptr<rt::List>()) {
        for (const rt::Value& v : l->items()) {
            if (static_cast<int>(list.size()) == contactCount) break;
            P2Contact* c = rt::Conv<P2Contact*>::from(v);
            if (!c || !c->m_fixtureA || !c->m_fixtureB) {
                rt::trace(kUnit, 0, "initialize: every entry must be a contact with fixtures");
                return;
            }
            list.push_back(c);
        }
    }
    const P2World* world = worldOf(list);
    if (!list.empty() && !world) return;
    auto& records = solverRecords();
    std::erase_if(records, [&s, &owner](const ByNameRecord& r) {
        return r.owner.expired() || (r.solver == &s && sameOwner(r.owner, owner));
    });
    ByNameRecord record;
    record.owner = owner;
    record.solver = &s;
    record.world = world;
    if (world) record.worldAlive = world->lifetime();
    record.contacts = list;
    std::vector<P2Body*>& bodies = record.bodies;
    auto number = [&bodies](P2Body* b) {
        if (std::find(bodies.begin(), bodies.end(), b) != bodies.end()) return;
        b->m_islandIndex = static_cast<int>(bodies.size());
        bodies.push_back(b);
    };
    for (P2Contact* c : list) {
        number(c->m_fixtureA->getBody());
        number(c->m_fixtureB->getBody());
    }
    s.initialize(step, list.data(), static_cast<int>(list.size()));
    records.push_back(std::move(record));
}

// Runs a velocity pass by name on the bodies' velocities.
template <class Pass>
void velocityPass(rt::Object& o, P2ContactSolver& s, const char* op, Pass pass) {
    std::vector<P2Body*>* bodies = bodiesOf(o, s, op);
    if (!bodies) return;
    int n = static_cast<int>(bodies->size());
    s.loadVelocities(bodies->data(), n);
    pass();
    s.storeVelocities(bodies->data(), n);
}

}  // namespace

RT_DEFINE_BOXED(P2ContactSolver, "physics2d.dynamics.contacts.P2ContactSolver", rt::Object) {
    c.ctor<>();
    whenBoxable<P2TimeStep>([&](auto t) {
        using Step = typename decltype(t)::type;
        c.field("m_step", static_cast<Step P2ContactSolver::*>(&P2ContactSolver::m_step));
        // The allocator is not used.
        c.method(
            "initialize", +[](rt::Object& o, P2ContactSolver& s, const Step& step,
                              const rt::Value& contacts, int32_t count,
                              const rt::Value&) { initializeByName(o, s, step, contacts, count); });
        c.method(
            "initVelocityConstraints", +[](rt::Object& o, P2ContactSolver& s, const Step& step) {
                velocityPass(o, s, "initVelocityConstraints",
                             [&] { s.initVelocityConstraints(step); });
            });
    });
    // A new list of copies of the constraints, and their count. Read only: initialize makes them
    // from its contacts, each tied to its contact's manifold and its bodies' places in the
    // solver's arrays, and the passes solve exactly those.
    c.field(
        "m_constraints",
        +[](P2ContactSolver& s) {
            return copiesOf(s.m_constraints.data(), static_cast<int>(s.m_constraints.size()));
        },
        nullptr);
    c.field("m_constraintCount", &rt::readMember<&P2ContactSolver::m_constraintCount>, nullptr);
    c.method(
        "solveVelocityConstraints", +[](rt::Object& o, P2ContactSolver& s) {
            velocityPass(o, s, "solveVelocityConstraints", [&] { s.solveVelocityConstraints(); });
        });
    c.method(
        "finalizeVelocityConstraints", +[](rt::Object& o, P2ContactSolver& s) {
            if (bodiesOf(o, s, "finalizeVelocityConstraints")) s.finalizeVelocityConstraints();
        });
    c.method(
        "solvePositionConstraints", +[](rt::Object& o, P2ContactSolver& s, double baumgarte) {
            std::vector<P2Body*>* bodies = bodiesOf(o, s, "solvePositionConstraints");
            if (!bodies) return false;
            int n = static_cast<int>(bodies->size());
            s.loadPositions(bodies->data(), n);
            bool done = s.solvePositionConstraints(baumgarte);
            s.storePositions(bodies->data(), n);
            return done;
        });
}

RT_DEFINE_BOXED(P2ContactConstraint, "physics2d.dynamics.contacts.P2ContactConstraint",
                rt::Object) {
    c.ctor<>();
    // A new list of copies of the points; writing a list copies its points over them.
    c.field(
        "points",
        +[](P2ContactConstraint& cc) {
            return copiesOf(cc.points, P2Settings::p2_maxManifoldPoints);
        },
        +[](P2ContactConstraint& cc, const rt::Value& v) {
            copyFrom(v, cc.points, P2Settings::p2_maxManifoldPoints);
        });
    c.field("localPlaneNormal", &P2ContactConstraint::localPlaneNormal);
    c.field("localPoint", &P2ContactConstraint::localPoint);
    c.field("normal", &P2ContactConstraint::normal);
    c.field("normalMass", &P2ContactConstraint::normalMass);
    c.field("K", &P2ContactConstraint::K);
    c.field("type", &P2ContactConstraint::type);
    c.field("radius", &P2ContactConstraint::radius);
    c.field("friction", &P2ContactConstraint::friction);
    c.field("restitution", &P2ContactConstraint::restitution);
    // At most the points a constraint holds.
    c.field(
        "pointCount", +[](P2ContactConstraint& cc) { return rt::Value(cc.pointCount); },
        +[](P2ContactConstraint& cc, const rt::Value& v) {
            cc.pointCount =
                std::clamp(rt::Conv<int32_t>::from(v), 0, P2Settings::p2_maxManifoldPoints);
        });
    whenBoxable<collision::P2Manifold>([&](auto t) {
        using M = typename decltype(t)::type;
        c.field("manifold",
                static_cast<M * P2ContactConstraint::*>(&P2ContactConstraint::manifold));
    });
}

RT_DEFINE_BOXED(P2ContactConstraintPoint, "physics2d.dynamics.contacts.P2ContactConstraintPoint",
                rt::Object) {
    c.ctor<>();
    c.field("localPoint", &P2ContactConstraintPoint::localPoint);
    c.field("normalImpulse", &P2ContactConstraintPoint::normalImpulse);
    c.field("tangentImpulse", &P2ContactConstraintPoint::tangentImpulse);
    c.field("normalMass", &P2ContactConstraintPoint::normalMass);
    c.field("tangentMass", &P2ContactConstraintPoint::tangentMass);
    c.field("equalizedMass", &P2ContactConstraintPoint::equalizedMass);
    c.field("velocityBias", &P2ContactConstraintPoint::velocityBias);
}

RT_DEFINE_BOXED(P2PositionSolverManifold, "physics2d.dynamics.contacts.P2PositionSolverManifold",
                rt::Object) {
    c.ctor<>();
    c.field("m_normal", &P2PositionSolverManifold::m_normal);
    // New lists of copies; writing a list sets the entries it holds.
    c.field(
        "m_points",
        +[](P2PositionSolverManifold& m) {
            return vectorList(m.m_points, P2Settings::p2_maxManifoldPoints);
        },
        +[](P2PositionSolverManifold& m, const rt::Value& v) {
            copyFrom(v, m.m_points, P2Settings::p2_maxManifoldPoints);
        });
    c.field(
        "m_separations",
        +[](P2PositionSolverManifold& m) {
            auto list = rt::List::make();
            for (double s : m.m_separations) list->push(rt::Value(s));
            return rt::Value(list);
        },
        +[](P2PositionSolverManifold& m, const rt::Value& v) {
            auto* list = v.ptr<rt::List>();
            for (size_t i = 0; list && i < list->items().size() && i < std::size(m.m_separations);
                 ++i)
                m.m_separations[i] = rt::Conv<double>::from(list->items()[i]);
        });
    // The constraint keeps its points relative to its bodies' centres of mass, not its bodies:
    // the frames of the two bodies (their rotations about those centres) are given with it.
    c.method(
        "initialize",
        +[](P2PositionSolverManifold& m, const P2ContactConstraint* cc,
            const common::math::P2Transform& xfA, const common::math::P2Transform& xfB) {
            if (cc) m.initialize(*cc, xfA, xfB);
        });
}

}  // namespace physics2d::dynamics::contacts
