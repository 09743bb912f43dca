#pragma once
// Owns the bodies, joints, contacts and controllers of one simulation and steps it. Bodies whose
// box leaves the screen box are put to sleep and deactivated, and woken again when it comes back;
// paused bodies never start an island; always-active bodies are exempt from the screen box.

#include <functional>
#include <memory>
#include <vector>

#include "physics2d/collision/P2AABB.h"
#include "physics2d/common/P2Color.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2ContactManager.h"
#include "physics2d/dynamics/P2DestructionListener.h"
#include "physics2d/dynamics/P2Island.h"
#include "physics2d/dynamics/P2TimeStep.h"
#include "physics2d/dynamics/contacts/P2ContactSolver.h"

namespace physics2d::dynamics {

class P2Body;
class P2Fixture;
class P2DebugDraw;
namespace joints {
class P2Joint;
class P2JointDef;
}  // namespace joints
namespace controllers {
class P2Controller;
}

class P2World {
public:
    static constexpr int e_newFixture = 1;
    static constexpr int e_locked = 2;
    static bool m_warmStarting;
    static bool m_continuousPhysics;
    // The colour of joints in debug drawing.
    static const common::P2Color s_jointColor;

    P2ContactManager m_contactManager;
    contacts::P2ContactSolver m_contactSolver;
    P2Island m_island;
    int m_flags = 0;
    P2Body* m_bodyList = nullptr;
    joints::P2Joint* m_jointList = nullptr;
    contacts::P2Contact* m_contactList = nullptr;
    int m_bodyCount = 0, m_contactCount = 0, m_jointCount = 0;
    controllers::P2Controller* m_controllerList = nullptr;
    int m_controllerCount = 0;
    common::math::P2Vec2 m_gravity;
    bool m_allowSleep;
    P2Body* m_groundBody = nullptr;
    P2DestructionListener* m_destructionListener = nullptr;
    P2DebugDraw* m_debugDraw = nullptr;
    double m_inv_dt0 = 0;

    P2World(const common::math::P2Vec2& gravity, bool doSleep);
    ~P2World();
    P2World(const P2World&) = delete;
    P2World& operator=(const P2World&) = delete;

    void setDestructionListener(P2DestructionListener* listener) {
        m_destructionListener = listener;
    }
    void setContactFilter(P2ContactFilter* filter) { m_contactManager.m_contactFilter = filter; }
    void setContactListener(P2ContactListener* listener) {
        m_contactManager.m_contactListener = listener;
    }
    void setDebugDraw(P2DebugDraw* debugDraw) { m_debugDraw = debugDraw; }
    // Moves every fixture's proxy into the new broad phase (the old one is kept, unused).
    void setBroadPhase(std::unique_ptr<collision::IBroadPhase> broadPhase);
    void validate() const { m_contactManager.m_broadPhase->validate(); }
    int getProxyCount() const { return m_contactManager.m_broadPhase->getProxyCount(); }
    // Null while the world is locked.
    P2Body* createBody(const P2BodyDef& def);
    // Takes a listed or parked body.
    void destroyBody(P2Body* body);
    // A parked body stays whole (fixtures, joints, user data, position) and owned by the world,
    // but out of the simulation: it is deactivated (its broad-phase proxies and its contacts go),
    // put to sleep and taken out of the body list, so steps and queries pass it by and the body
    // count leaves it out. Restoring links it in again at the head of the list, active and awake.
    // Parking a parked body or restoring a listed one does nothing. Not while the world steps.
    void parkBody(P2Body* body);
    void restoreBody(P2Body* body);
    bool isParked(const P2Body* body) const;
    // Ends every touching contact of the body: the listener is told endContact once for each and
    // the contact counts as not touching from then on, so neither a second call nor the contact's
    // later destruction reports it again (if the fixtures still overlap at the next step, the
    // contact begins anew). The contacts stay listed. Safe from inside a listener callback, and
    // while the listener itself ends or destroys contacts of the body.
    void endContacts(P2Body* body);
    // Null for a definition of an unknown kind.
    joints::P2Joint* createJoint(const joints::P2JointDef& def);
    void destroyJoint(joints::P2Joint* joint);
    void addController(controllers::P2Controller* c);
    void removeController(controllers::P2Controller* c);
    // Throws "Controller can only be a member of one world" unless c already names this world.
    controllers::P2Controller* createController(controllers::P2Controller* c);
    void destroyController(controllers::P2Controller* c);
    // Whether the steps may put resting bodies to sleep.
    void setAllowSleep(bool flag) { m_allowSleep = flag; }
    bool getAllowSleep() const { return m_allowSleep; }
    // Process-wide: the switch is shared by every world, not this world's own.
    void setWarmStarting(bool flag) { m_warmStarting = flag; }
    // Process-wide: the switch is shared by every world, not this world's own.
    void setContinuousPhysics(bool flag) { m_continuousPhysics = flag; }
    static bool getContinuousPhysics() { return m_continuousPhysics; }
    int getBodyCount() const { return m_bodyCount; }
    int getJointCount() const { return m_jointCount; }
    int getContactCount() const { return m_contactCount; }
    void setGravity(const common::math::P2Vec2& gravity) { m_gravity = gravity; }
    common::math::P2Vec2& getGravity() { return m_gravity; }
    P2Body* getGroundBody() const { return m_groundBody; }
    void step(double dt, int velocityIterations, int positionIterations);
    void clearForces();
    // Draws the world through the debug drawer (nothing without one).
    void drawDebugData();
    void drawJoint(joints::P2Joint* joint);
    void drawShape(const collision::shapes::P2Shape& shape, const common::math::P2Transform& xf,
                   const common::P2Color& color);
    void queryAABB(const std::function<bool(P2Fixture*)>& callback,
                   const collision::P2AABB& aabb) const;
    // A null transform is the identity.
    void queryShape(const std::function<bool(P2Fixture*)>& callback,
                    const collision::shapes::P2Shape& shape,
                    const common::math::P2Transform* transform) const;
    void queryPoint(const std::function<bool(P2Fixture*)>& callback,
                    const common::math::P2Vec2& p) const;
    using RayCastCallback =
        std::function<double(P2Fixture*, const common::math::P2Vec2& point,
                             const common::math::P2Vec2& normal, double fraction)>;
    void rayCast(const RayCastCallback& callback, const common::math::P2Vec2& point1,
                 const common::math::P2Vec2& point2) const;
    // The hit nearest to point1, or null.
    P2Fixture* rayCastOne(const common::math::P2Vec2& point1,
                          const common::math::P2Vec2& point2) const;
    std::vector<P2Fixture*> rayCastAll(const common::math::P2Vec2& point1,
                                       const common::math::P2Vec2& point2) const;
    P2Body* getBodyList() const { return m_bodyList; }
    joints::P2Joint* getJointList() const { return m_jointList; }
    contacts::P2Contact* getContactList() const { return m_contactList; }
    bool isLocked() const { return (m_flags & e_locked) != 0; }
    void solve(const P2TimeStep& step);
    void solveTOI(const P2TimeStep& step);
    // The world keeps its own copy of the box and reads it at every solve, so a caller that
    // moves the screen sets the new box before each step. getScreenBounds shows the box kept
    // (null until a box is set). Without a box the screen tests are skipped.
    void setScreenBounds(const collision::P2AABB& box);
    const collision::P2AABB* getScreenBounds() const {
        return m_hasScreenBounds ? &m_aabb : nullptr;
    }
    // Expires as the world ends. Code that keeps the world's bodies or contacts from one call to
    // the next (scripts driving parts of a step by name) checks it before it reaches them again.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    // The body list and its count change together, only here.
    void listBody(P2Body* body);
    void unlistBody(P2Body* body);
    void flagContactsBetween(P2Body* bodyA, P2Body* bodyB);
    collision::P2AABB m_aabb;
    bool m_hasScreenBounds = false;
    std::vector<P2Body*> m_stack;
    std::vector<P2Body*> m_queue;
    std::vector<P2Body*> m_ownedBodies;  // every body of this world, listed or not
    P2TimeStep m_timestep2, m_timestep;
    bool m_islandFlagsLeft = false;  // a step stopped before its islands cleared their flags
    std::shared_ptr<const char> m_lifetime = std::make_shared<const char>();
};

}  // namespace physics2d::dynamics
