#pragma once
// One rigid body: transform and sweep, velocities, forces, mass, fixtures, joint and contact
// edges, and the engine's group id, screen box (origin, size) and flags.

#include <functional>
#include <limits>
#include <vector>

#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2FixtureDef.h"

namespace physics2d::dynamics {

class P2World;
class P2ContactManager;
namespace contacts {
class P2Contact;
class P2ContactSolver;
}  // namespace contacts

// The transform of a body whose centre of mass c lies at localCenter in the body's frame and whose
// angle is a. The rotation is recomputed only when a differs from xfAngle, the angle it was last
// computed for (the result would be the same matrix).
inline void synchronizeTransform(common::math::P2Transform& xf, double& xfAngle,
                                 const common::math::P2Vec2& c, double a,
                                 const common::math::P2Vec2& localCenter) {
    if (a != xfAngle) {
        xf.R.set(a);
        xfAngle = a;
    }
    xf.position.set(c.x - (xf.R.col1.x * localCenter.x + xf.R.col2.x * localCenter.y),
                    c.y - (xf.R.col1.y * localCenter.x + xf.R.col2.y * localCenter.y));
}
class P2Fixture;
namespace contacts {
class P2ContactEdge;
}
namespace joints {
class P2JointEdge;
}
namespace controllers {
class P2ControllerEdge;
}

class alignas(64) P2Body {
public:
    static constexpr int p2_staticBody = 0;
    static constexpr int p2_kinematicBody = 1;
    static constexpr int p2_dynamicBody = 2;

    static constexpr int e_islandFlag = 1;
    static constexpr int e_awakeFlag = 2;
    static constexpr int e_allowSleepFlag = 4;
    static constexpr int e_bulletFlag = 8;
    static constexpr int e_fixedRotationFlag = 16;
    static constexpr int e_activeFlag = 32;
    static constexpr int e_ignoreGravityFlag = 128;
    static constexpr int e_alwaysActiveFlag = 256;
    static constexpr int e_pausedFlag = 512;

    // The fields are grouped by the passes of a step that read them, and a body starts on a
    // cache line: flags, type and transform fill the first line (every pass), the sweep,
    // velocities and masses the next two (contact set-up, integration), the island search's
    // edges and links the fourth, and forces and damping (the velocity update) the fifth.
    int m_flags = 0;
    int m_type = 0;
    int m_islandIndex = 0;
    common::math::P2Transform m_xf;
    common::math::P2Sweep m_sweep;
    common::math::P2Vec2 m_linearVelocity;
    double m_angularVelocity = 0;
    double m_mass = 0, m_invMass = 0;
    double m_I = 0, m_invI = 0;

    // One of the body's contact edges with its contact's touching state beside it (the contact
    // keeps it so as its own flag changes): the island search passes over the contacts that do
    // not touch, most of those in a heap, without loading them.
    struct ContactLink {
        contacts::P2ContactEdge* edge;
        bool touching;
    };

private:
    // The angle m_xf.R was last computed for: synchronizeTransform skips the sine and cosine when
    // the angle has not changed (the result is the same matrix).
    double m_xfAngle = 0;
    // The edges of m_contactList side by side, oldest first (the list runs newest first); the
    // contact manager keeps it as it links and unlinks edges. The world's island search reads it
    // instead of chasing the list from contact to contact.
    std::vector<ContactLink> m_contactEdges;

public:
    joints::P2JointEdge* m_jointList = nullptr;
    P2Body* m_next = nullptr;
    P2Fixture* m_fixtureList = nullptr;
    P2World* m_world = nullptr;
    common::math::P2Vec2 m_force;
    double m_torque = 0;
    double m_linearDamping = 0, m_angularDamping = 0;
    P2Body* m_prev = nullptr;
    contacts::P2ContactEdge* m_contactList = nullptr;
    double m_sleepTime = 0;
    int m_fixtureCount = 0;
    controllers::P2ControllerEdge* m_controllerList = nullptr;
    int m_controllerCount = 0;
    double m_inertiaScale = 1;
    rt::Object* m_userData = nullptr;
    int groupID = 3;
    common::math::P2Vec2 origin;  // from the position to the top-left corner of the owner's box
    common::math::P2Vec2 size;    // the owner's box size

    P2Body(const P2BodyDef& bd, P2World* world);
    ~P2Body();
    P2Body(const P2Body&) = delete;
    P2Body& operator=(const P2Body&) = delete;

    static double connectEdges(collision::shapes::P2EdgeShape& s1,
                               collision::shapes::P2EdgeShape& s2, double angle1);
    // Null while the world is locked or when the definition has no shape.
    P2Fixture* createFixture(const P2FixtureDef& def);
    P2Fixture* createFixture2(const collision::shapes::P2Shape& shape, double density = 0);
    void DestroyFixture(P2Fixture* fixture);
    void setPositionAndAngle(const common::math::P2Vec2& position, double angle);
    // Moves the body at once without touching its proxies or angle (they follow at the next step).
    void setPositionFast(const common::math::P2Vec2& position);
    void setTransform(const common::math::P2Transform& xf) {
        setPositionAndAngle(xf.position, xf.getAngle());
    }
    const common::math::P2Transform& getTransform() const { return m_xf; }
    const common::math::P2Vec2& getPosition() const { return m_xf.position; }
    void setPosition(const common::math::P2Vec2& p) { setPositionAndAngle(p, getAngle()); }
    double getAngle() const { return m_sweep.a; }
    void setAngle(double angle) { setPositionAndAngle(getPosition(), angle); }
    const common::math::P2Vec2& getWorldCenter() const { return m_sweep.c; }
    common::math::P2Vec2& getLocalCenter() { return m_sweep.localCenter; }
    void setLinearVelocity(const common::math::P2Vec2& v);
    const common::math::P2Vec2& getLinearVelocity() const { return m_linearVelocity; }
    void setAngularVelocity(double omega);
    double getAngularVelocity() const { return m_angularVelocity; }
    P2BodyDef getDefinition() const;
    void applyForce(const common::math::P2Vec2& force, const common::math::P2Vec2& point);
    void applyTorque(double torque);
    void applyImpulse(const common::math::P2Vec2& impulse, const common::math::P2Vec2& point);
    P2Body* split(const std::function<bool(P2Fixture*)>& callback);
    void merge(P2Body* other);
    double getMass() const { return m_mass; }
    double getInertia() const { return m_I; }
    void getMassData(collision::shapes::P2MassData& data) const;
    void setMassData(const collision::shapes::P2MassData& massData);
    void resetMassData();
    common::math::P2Vec2 getWorldPoint(const common::math::P2Vec2& localPoint) const {
        return m_xf.multiply(localPoint);
    }
    common::math::P2Vec2 getWorldVector(const common::math::P2Vec2& v) const {
        return m_xf.R.multiplyV(v);
    }
    common::math::P2Vec2 getLocalPoint(const common::math::P2Vec2& worldPoint) const {
        return m_xf.multiplyT(worldPoint);
    }
    common::math::P2Vec2 getLocalVector(const common::math::P2Vec2& worldVector) const;
    common::math::P2Vec2 getLinearVelocityFromWorldPoint(const common::math::P2Vec2& p) const;
    common::math::P2Vec2 getLinearVelocityFromLocalPoint(const common::math::P2Vec2& p) const {
        return getLinearVelocityFromWorldPoint(getWorldPoint(p));
    }
    double getLinearDamping() const { return m_linearDamping; }
    void setLinearDamping(double d) { m_linearDamping = d; }
    double getAngularDamping() const { return m_angularDamping; }
    void setAngularDamping(double d) { m_angularDamping = d; }
    void setType(int type);
    int getType() const { return m_type; }
    void setBullet(bool flag) { setFlag(e_bulletFlag, flag); }
    bool isBullet() const { return hasFlag(e_bulletFlag); }
    void setSleepingAllowed(bool flag);
    void setAwake(bool flag);
    bool isAwake() const { return hasFlag(e_awakeFlag); }
    void setFixedRotation(bool fixed);
    bool isFixedRotation() const { return hasFlag(e_fixedRotationFlag); }
    void setActive(bool flag);
    bool isActive() const { return hasFlag(e_activeFlag); }
    bool isSleepingAllowed() const { return hasFlag(e_allowSleepFlag); }
    P2Fixture* getFixtureList() const { return m_fixtureList; }
    int getFixtureCount() const { return m_fixtureCount; }
    joints::P2JointEdge* getJointList() const { return m_jointList; }
    controllers::P2ControllerEdge* getControllerList() const { return m_controllerList; }
    contacts::P2ContactEdge* getContactList() const { return m_contactList; }
    P2Body* getNext() const { return m_next; }
    rt::Object* getUserData() const { return m_userData; }
    void setUserData(rt::Object* data) { m_userData = data; }
    P2World* getWorld() const { return m_world; }
    void setFriction(double f);
    void setBounciness(double b);
    void setPaused(bool flag) { setFlag(e_pausedFlag, flag); }
    bool isPaused() const { return hasFlag(e_pausedFlag); }
    void setIgnoreGravity(bool flag) { setFlag(e_ignoreGravityFlag, flag); }
    bool isIgnoringGravity() const { return hasFlag(e_ignoreGravityFlag); }
    void setAlwaysActive(bool flag) { setFlag(e_alwaysActiveFlag, flag); }
    bool isAlwaysActive() const { return hasFlag(e_alwaysActiveFlag); }
    // Starts the step's sweep at the current centre and angle, and keeps the rotation at that
    // angle for synchronizeFixtures, which would otherwise compute it again once the body moved.
    void startSweep() {
        m_sweep.c0 = m_sweep.c;
        m_sweep.a0 = m_sweep.a;
        m_startR = m_xf.R;
        m_startAngle = m_xfAngle;
    }
    void synchronizeFixtures();
    void synchronizeTransform();
    bool shouldCollide(const P2Body* other) const;
    void advance(double t);

    bool hasFlag(int flag) const { return (m_flags & flag) == flag; }
    void setFlag(int flag, bool on) {
        if (on)
            m_flags |= flag;
        else
            m_flags &= ~flag;
    }

private:
    // The contact solver's position passes work on copies of the transform, this angle included.
    friend class contacts::P2ContactSolver;
    friend class contacts::P2Contact;
    friend class P2ContactManager;
    friend class P2World;
    bool worldLocked() const;
    // A rotation kept by startSweep and the angle it was computed for (none at first).
    common::math::P2Mat22 m_startR;
    double m_startAngle = std::numeric_limits<double>::quiet_NaN();
    // Sets the touching state kept beside the edge in m_contactEdges.
    void markTouching(const contacts::P2ContactEdge* edge, bool touching);
    void moveCentre(const common::math::P2Vec2& localCenter);
};

}  // namespace physics2d::dynamics
