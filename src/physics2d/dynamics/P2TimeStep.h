#pragma once
// The step record handed down through the solvers.

namespace physics2d::dynamics {

class P2TimeStep {
public:
    double dt = 0;
    double inv_dt = 0;
    double dtRatio = 0;  // dt times the previous step's inverse dt
    int velocityIterations = 0;
    int positionIterations = 0;
    bool warmStarting = false;

    // Copies everything but dtRatio.
    void set(const P2TimeStep& o) {
        dt = o.dt;
        inv_dt = o.inv_dt;
        positionIterations = o.positionIterations;
        velocityIterations = o.velocityIterations;
        warmStarting = o.warmStarting;
    }
};

}  // namespace physics2d::dynamics
