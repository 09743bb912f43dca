#pragma once
// Contact of an edge (always fixture A) and a polygon: the expanded-polygon collider, which uses
// the edge's ghost vertices to limit the collision normals at the joints of a chain.

#include <new>

#include "physics2d/collision/ClipVertex.h"
#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/contacts/EPAxis.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/ReferenceFace.h"
#include "physics2d/dynamics/contacts/TempPolygon.h"

namespace physics2d::dynamics::contacts {

class P2PolyAndEdgeContact : public P2Contact {
public:
    common::math::P2Vec2 m_v0, m_v1, m_v2, m_v3;
    bool m_front = false;
    double m_radius = 0;

    static P2Contact* create(void* storage) { return new (storage) P2PolyAndEdgeContact(); }
    // Whatever the order given, the edge becomes fixture A.
    void reset(P2Fixture* fixtureA = nullptr, P2Fixture* fixtureB = nullptr) override;
    void evaluate() override;
    // Polygons of more than 32 vertices fail the assertion.
    void p2CollidePolyAndEdge(collision::P2Manifold& manifold,
                              const collision::shapes::P2EdgeShape& edge,
                              const common::math::P2Transform& xfA,
                              const collision::shapes::P2PolygonShape& polygon,
                              const common::math::P2Transform& xfB);
    void computeEdgeSeparation(EPAxis& axis) const;
    void computePolygonSeparation(EPAxis& axis) const;
    static int clipSegmentToLine(collision::ClipVertex* vOut, const collision::ClipVertex* vIn,
                                 const common::math::P2Vec2& normal, double offset,
                                 int vertexIndexA);

private:
    common::math::P2Transform m_xf;
    common::math::P2Vec2 m_normal, m_lowerLimit, m_upperLimit;
    TempPolygon m_polygonB;
};

}  // namespace physics2d::dynamics::contacts
