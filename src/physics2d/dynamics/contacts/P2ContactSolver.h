#pragma once
// Sequential-impulse solver of an island's touching contacts: warm starting, friction,
// restitution, a two-point block solver and a position pass.

#include <vector>

#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/contacts/P2ContactConstraint.h"
#include "physics2d/dynamics/contacts/P2PositionSolverManifold.h"

namespace physics2d::dynamics::contacts {

class P2Contact;

class P2ContactSolver {
public:
    // One island body's velocity while the velocity passes run: the constraints index a dense
    // array of these by the bodies' island index instead of reaching into the bodies.
    struct Velocity {
        common::math::P2Vec2 v;
        double w = 0;
    };

    P2TimeStep m_step;
    std::vector<P2ContactConstraint> m_constraints;  // grows, never shrinks
    int m_constraintCount = 0;
    std::vector<Velocity> m_velocities;  // by island index; grows, never shrinks

    // Makes room for constraintCount constraints and bodyCount bodies' velocities ahead of need.
    void reserve(int constraintCount, int bodyCount);
    // Every contact passed must be touching.
    void initialize(const P2TimeStep& step, P2Contact* const* contacts, int contactCount);
    // Copies the island bodies' velocities into the dense array the velocity passes work on, and
    // back; anything else that reads or writes the bodies' velocities (joints, integration) runs
    // between a store and the next load.
    void loadVelocities(P2Body* const* bodies, int bodyCount);
    void storeVelocities(P2Body* const* bodies, int bodyCount) const;
    void initVelocityConstraints(const P2TimeStep& step);
    void solveVelocityConstraints();
    void finalizeVelocityConstraints();
    // True when the deepest penetration is less than 1.5 x linear slop.
    bool solvePositionConstraints(double baumgarte);

private:
    P2PositionSolverManifold m_psm;
};

}  // namespace physics2d::dynamics::contacts
