#pragma once
// Contact of an edge (fixture A) and a circle (fixture B), with ghost-vertex hand-off so that a
// circle rolling along a chain of edges does not catch on their joints.

#include <new>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics::contacts {

class P2EdgeAndCircleContact : public P2Contact {
public:
    common::math::P2Vec2 m_v0, m_v1, m_v2, m_v3;

    static P2Contact* create(void* storage) { return new (storage) P2EdgeAndCircleContact(); }
    void reset(P2Fixture* fixtureA = nullptr, P2Fixture* fixtureB = nullptr) override;
    void evaluate() override;
    void p2CollideEdgeAndCircle(collision::P2Manifold& manifold,
                                const collision::shapes::P2EdgeShape& edge,
                                const common::math::P2Transform& xfA,
                                const collision::shapes::P2CircleShape& circle,
                                const common::math::P2Transform& xfB);
};

}  // namespace physics2d::dynamics::contacts
