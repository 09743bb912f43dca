#pragma once
// Sequential-impulse solver of an island's touching contacts: warm starting, friction,
// restitution, a two-point block solver and a position pass.

#include <vector>

#include "physics2d/common/math/P2Transform.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/contacts/P2ContactConstraint.h"

namespace physics2d::dynamics {
class P2Body;
}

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

    // One island body's position while the position passes run, indexed like the velocities:
    // its rotation and its centre of mass, the frame in which the constraints hold their local
    // points (relative to the centre of mass), and the sweep's angle.
    struct Position {
        common::math::P2Transform frame;  // R, and position: the sweep's centre c
        double a = 0;
        double xfAngle = 0;  // the angle frame.R was computed for
        // frame.R was turned by small steps in the passes rather than computed from the angle:
        // it is computed afresh when the positions go back to the body.
        bool turned = false;
    };

    P2TimeStep m_step;
    std::vector<P2ContactConstraint> m_constraints;  // grows, never shrinks
    int m_constraintCount = 0;
    std::vector<Velocity> m_velocities;  // by island index; grows, never shrinks
    std::vector<Position> m_positions;   // likewise

    // Makes room for constraintCount constraints and bodyCount bodies' velocities and positions
    // ahead of need.
    void reserve(int constraintCount, int bodyCount);
    // Every contact passed must be touching.
    void initialize(const P2TimeStep& step, P2Contact* const* contacts, int contactCount);
    // Copies the island bodies' velocities into the dense array the velocity passes work on, and
    // back; anything else that reads or writes the bodies' velocities (joints, integration) runs
    // between a store and the next load. Without constraints (since the last initialize) there is
    // nothing to copy (an island of bodies that touch nothing).
    void loadVelocities(P2Body* const* bodies, int bodyCount);
    void storeVelocities(P2Body* const* bodies, int bodyCount) const;
    // The same for the positions (the sweeps' centres and angles and the transforms), which the
    // position passes work on; joints work on the bodies between a store and the next load.
    void loadPositions(P2Body* const* bodies, int bodyCount);
    void storePositions(P2Body* const* bodies, int bodyCount) const;
    void initVelocityConstraints(const P2TimeStep& step);
    void solveVelocityConstraints();
    void finalizeVelocityConstraints();
    // True when the deepest penetration is less than 1.5 x linear slop.
    bool solvePositionConstraints(double baumgarte);
};

}  // namespace physics2d::dynamics::contacts
