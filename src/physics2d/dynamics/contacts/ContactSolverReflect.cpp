// The contact solver, its constraints and constraint points, and the position solver manifold by
// name, for scripts and data.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2TimeStep.h"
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
// contacts it is given and keeps them here, and each pass by name copies their velocities or
// positions in and back out around the solver's own pass, as the island does. The bodies are the
// world's, valid while the constraints are (until the world steps or destroys them).
//
// The record also keeps the manifold of each constraint it was made with: a pass by name goes on
// only while the solver still holds exactly those constraints. A solver that was initialized
// again since (by the world's step, or a new solver that took a freed one's address) no longer
// matches its record, and the record's bodies are not touched.
struct ByNameRecord {
    std::vector<P2Body*> bodies;
    std::vector<const collision::P2Manifold*> manifolds;
};
std::map<const P2ContactSolver*, ByNameRecord>& solverRecords() {
    static std::map<const P2ContactSolver*, ByNameRecord> records;
    return records;
}

// The bodies of the solver's constraints, when its last initialize was by name and it still
// holds the constraints made then; else traces and gives nullptr.
std::vector<P2Body*>* bodiesOf(P2ContactSolver& s, const char* op) {
    auto it = solverRecords().find(&s);
    if (it != solverRecords().end()) {
        const ByNameRecord& r = it->second;
        bool same = static_cast<int>(r.manifolds.size()) == s.m_constraintCount;
        for (int i = 0; same && i < s.m_constraintCount; ++i)
            same = s.m_constraints[i].manifold == r.manifolds[i];
        if (same) return &it->second.bodies;
    }
    rt::trace(kUnit, 0,
              std::string(op) + ": the solver's constraints were not initialized by name");
    return nullptr;
}

template <class Step>
void initializeByName(P2ContactSolver& s, const Step& step, const rt::Value& contacts,
                      int contactCount) {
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
    ByNameRecord& record = solverRecords()[&s];
    std::vector<P2Body*>& bodies = record.bodies;
    bodies.clear();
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
    record.manifolds.clear();
    for (int i = 0; i < s.m_constraintCount; ++i)
        record.manifolds.push_back(s.m_constraints[i].manifold);
}

// Runs a velocity pass by name on the bodies' velocities.
template <class Pass>
void velocityPass(P2ContactSolver& s, const char* op, Pass pass) {
    std::vector<P2Body*>* bodies = bodiesOf(s, op);
    if (!bodies) return;
    int n = static_cast<int>(bodies->size());
    s.loadVelocities(bodies->data(), n);
    pass();
    s.storeVelocities(bodies->data(), n);
}

}  // namespace

RT_DEFINE_BOXED(P2ContactSolver, "physics2d.dynamics.contacts.P2ContactSolver", rt::Object) {
    c.ctor<>();
    c.field("m_step", &P2ContactSolver::m_step);
    // The allocator is not used.
    c.method(
        "initialize",
        +[](P2ContactSolver& s, const P2TimeStep& step, const rt::Value& contacts, int32_t count,
            const rt::Value&) { initializeByName(s, step, contacts, count); });
    c.method(
        "initVelocityConstraints", +[](P2ContactSolver& s, const P2TimeStep& step) {
            velocityPass(s, "initVelocityConstraints", [&] { s.initVelocityConstraints(step); });
        });
    // A new list of copies of the constraints; writing a list copies its constraints over the
    // first ones (the array grows to hold them, as it only ever grows).
    c.field(
        "m_constraints",
        +[](P2ContactSolver& s) {
            return copiesOf(s.m_constraints.data(), static_cast<int>(s.m_constraints.size()));
        },
        +[](P2ContactSolver& s, const rt::Value& v) {
            if (auto* l = v.ptr<rt::List>()) {
                if (s.m_constraints.size() < l->items().size())
                    s.m_constraints.resize(l->items().size());
            }
            copyFrom(v, s.m_constraints.data(), static_cast<int>(s.m_constraints.size()));
        });
    // At most the constraints the array holds.
    c.field(
        "m_constraintCount", +[](P2ContactSolver& s) { return rt::Value(s.m_constraintCount); },
        +[](P2ContactSolver& s, const rt::Value& v) {
            s.m_constraintCount =
                std::clamp(rt::Conv<int32_t>::from(v), 0, static_cast<int>(s.m_constraints.size()));
        });
    c.method(
        "solveVelocityConstraints", +[](P2ContactSolver& s) {
            velocityPass(s, "solveVelocityConstraints", [&] { s.solveVelocityConstraints(); });
        });
    c.method(
        "finalizeVelocityConstraints", +[](P2ContactSolver& s) {
            if (bodiesOf(s, "finalizeVelocityConstraints")) s.finalizeVelocityConstraints();
        });
    c.method(
        "solvePositionConstraints", +[](P2ContactSolver& s, double baumgarte) {
            std::vector<P2Body*>* bodies = bodiesOf(s, "solvePositionConstraints");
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
    c.field("manifold", &P2ContactConstraint::manifold);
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
