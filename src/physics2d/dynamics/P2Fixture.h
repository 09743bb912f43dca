/*
 * Links a shape to its body and to the broad phase. create fills the fixture from a definition,
 * createProxy registers its box, synchronize moves that box each step, destroyProxy removes it and
 * destroy releases the shape. The fixtures of one body chain through m_next.
 */
#pragma once
// One shape attached to a body, with its material, sensor flag, owner and collision group. The
// fixture owns its own copy of the definition's shape.

#include <memory>

#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "physics2d/dynamics/P2FilterData.h"
#include "physics2d/dynamics/P2FixtureDef.h"

namespace physics2d::dynamics {

class P2Body;

class P2Fixture {
public:
    collision::P2AABB m_aabb;  // union of the boxes at the start and end of the last step
    double m_density = 0;
    // Next fixture of the same body; null ends the body's list.
    P2Fixture* m_next = nullptr;
    P2Body* m_body = nullptr;
    std::unique_ptr<collision::shapes::P2Shape> m_shape;
    double m_friction = 0;
    double m_restitution = 0;
    // Broad-phase node, null while the fixture is not in the broad phase; synchronize and
    // destroyProxy do nothing then.
    collision::P2DynamicTreeNode* m_proxy = nullptr;
    P2FilterData m_filter;
    bool m_isSensor = false;
    // Not owned by the fixture.
    rt::Object* m_userData = nullptr;
    // Copied from the definition by create; the default 3 matches the definition's default.
    int groupID = 3;

    int getType() const { return m_shape->getType(); }
    collision::shapes::P2Shape* getShape() const { return m_shape.get(); }
    void setSensor(bool sensor);
    bool isSensor() const { return m_isSensor; }
    void setFilterData(const P2FilterData& filter);
    P2FilterData getFilterData() const { return m_filter; }
    P2Body* getBody() const { return m_body; }
    P2Fixture* getNext() const { return m_next; }
    rt::Object* getUserData() const { return m_userData; }
    void SetUserData(rt::Object* data) { m_userData = data; }
    bool testPoint(const common::math::P2Vec2& p) const;
    bool rayCast(collision::P2RayCastOutput& output, const collision::P2RayCastInput& input) const;
    collision::shapes::P2MassData getMassData() const;
    // Fills md in place, where the other overload returns a fresh record. Both compute from the
    // current density.
    void getMassData(collision::shapes::P2MassData& md) const {
        m_shape->computeMass(md, m_density);
    }
    void setDensity(double d) { m_density = d; }
    double getDensity() const { return m_density; }
    double getFriction() const { return m_friction; }
    void setFriction(double f) { m_friction = f; }
    double getRestitution() const { return m_restitution; }
    void setRestitution(double r) { m_restitution = r; }
    collision::P2AABB& getAABB() { return m_aabb; }

    void create(P2Body* body, const common::math::P2Transform& xf, const P2FixtureDef& def);
    // Frees only the shape. When the world destroys a body, it removes each fixture's proxy with
    // destroyProxy before calling this.
    void destroy() { m_shape.reset(); }
    void createProxy(collision::IBroadPhase& broadPhase, const common::math::P2Transform& xf);
    void destroyProxy(collision::IBroadPhase& broadPhase);
    void synchronize(collision::IBroadPhase& broadPhase, const common::math::P2Transform& xf1,
                     const common::math::P2Transform& xf2);
};

}  // namespace physics2d::dynamics
