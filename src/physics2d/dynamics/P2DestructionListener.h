#pragma once
// Told about joints and fixtures that destroyBody removes along with their body.

namespace physics2d::dynamics {

class P2Fixture;
namespace joints {
class P2Joint;
}

class P2DestructionListener {
public:
    virtual ~P2DestructionListener() = default;
    virtual void sayGoodbyeJoint(joints::P2Joint*) {}
    virtual void sayGoodbyeFixture(P2Fixture*) {}
};

}  // namespace physics2d::dynamics
