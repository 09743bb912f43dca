/*
 * Builds a manifold of at most one point between an edge on fixture A and a circle on fixture B.
 * evaluate passes both shapes and the bodies' current transforms to p2CollideEdgeAndCircle. That
 * function moves the circle's centre into the edge's frame and classifies it into the region of
 * v1, the region of v2, or the face between them. It gives up a vertex region that an adjacent
 * edge, given by a ghost vertex, covers.
 */
#include "physics2d/dynamics/contacts/P2EdgeAndCircleContact.h"

#include "physics2d/collision/P2ContactID.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

using collision::P2ContactID;
using collision::P2Manifold;
using collision::shapes::P2Shape;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

// The base reset binds the fixtures first; the asserts then require the edge on A and the circle
// on B, which evaluate's casts rely on.
void P2EdgeAndCircleContact::reset(P2Fixture* fixtureA, P2Fixture* fixtureB) {
    P2Contact::reset(fixtureA, fixtureB);
    P2Settings::p2Assert(m_fixtureA && m_fixtureA->getType() == P2Shape::e_edgeShape);
    P2Settings::p2Assert(m_fixtureB && m_fixtureB->getType() == P2Shape::e_circleShape);
}

// Uses both bodies' current transforms, so this reflects where the bodies are now.
void P2EdgeAndCircleContact::evaluate() {
    p2CollideEdgeAndCircle(
        *m_manifold, static_cast<const collision::shapes::P2EdgeShape&>(*m_fixtureA->getShape()),
        m_fixtureA->getBody()->getTransform(),
        static_cast<const collision::shapes::P2CircleShape&>(*m_fixtureB->getShape()),
        m_fixtureB->getBody()->getTransform());
}

void P2EdgeAndCircleContact::p2CollideEdgeAndCircle(P2Manifold& manifold,
                                                    const collision::shapes::P2EdgeShape& edge,
                                                    const P2Transform& xfA,
                                                    const collision::shapes::P2CircleShape& circle,
                                                    const P2Transform& xfB) {
    // Cleared first, so every early return below leaves an empty manifold.
    manifold.m_pointCount = 0;
    // Q is the circle's centre in the edge's local frame, where the edge's vertices are given.
    P2Vec2 Q = xfA.multiplyT(xfB.multiply(circle.m_p));
    m_v0 = edge.m_v0;
    m_v1 = edge.m_v1;
    m_v2 = edge.m_v2;
    m_v3 = edge.m_v3;
    // u and v measure Q along the edge from v2 and from v1. For example, v1=(0,0), v2=(2,0) and
    // Q=(0.5,1) give e=(2,0), u=3 and v=1. v<=0 puts Q at or before v1, and u<=0 puts it at or
    // past v2.
    P2Vec2 e(m_v2.x - m_v1.x, m_v2.y - m_v1.y);
    double u = P2Math::dot(e, P2Vec2(m_v2.x - Q.x, m_v2.y - Q.y));
    double v = P2Math::dot(e, P2Vec2(Q.x - m_v1.x, Q.y - m_v1.y));
    double radius = edge.m_radius + circle.m_radius;

    auto onePoint = [&](int type, const P2Vec2& normal, const P2Vec2& localPoint, int indexA,
                        int typeA) {
        manifold.m_pointCount = 1;
        manifold.m_type = type;
        manifold.m_localPlaneNormal = normal;
        manifold.m_localPoint = localPoint;
        collision::P2ManifoldPoint& mp = manifold.m_points[0];
        // Clearing the whole key first leaves no stale bits beyond the four fields set next.
        mp.m_id.set_key(0);
        mp.m_id.indexA = indexA;
        mp.m_id.indexB = 0;
        mp.m_id.typeA = typeA;
        mp.m_id.typeB = P2ContactID::VERTEX;
        // The circle's own local centre, stored in B's frame.
        mp.m_localPoint = circle.m_p;
    };

    if (v <= 0) {
        const P2Vec2& P = m_v1;
        if (P2Math::distanceSquared(Q, P) > radius * radius) return;
        // With a ghost vertex v0, a centre on the previous edge's side of v1 is that edge's
        // contact, so nothing is reported here.
        if (edge.m_hasVertex0) {
            P2Vec2 e1(m_v1.x - m_v0.x, m_v1.y - m_v0.y);
            if (P2Math::dot(e1, P2Vec2(m_v1.x - Q.x, m_v1.y - Q.y)) > 0) return;
        }
        onePoint(P2Manifold::e_circles, P2Vec2(), P, 0, P2ContactID::VERTEX);
        return;
    }
    if (u <= 0) {
        const P2Vec2& P = m_v2;
        if (P2Math::distanceSquared(Q, P) > radius * radius) return;
        // Likewise, a centre past v2 on the next edge's side belongs to that edge.
        if (edge.m_hasVertex3) {
            P2Vec2 e2(m_v3.x - m_v2.x, m_v3.y - m_v2.y);
            if (P2Math::dot(e2, P2Vec2(Q.x - m_v2.x, Q.y - m_v2.y)) > 0) return;
        }
        onePoint(P2Manifold::e_circles, P2Vec2(), P, 1, P2ContactID::VERTEX);
        return;
    }
    // Past both vertex regions the edge has a length and den is positive, unless a coordinate is
    // not a number (u and v are then none either) or the length squared is too small for a
    // double: such an edge touches nothing.
    double den = P2Math::dot(e, e);
    if (!(den > 0)) return;
    // P is Q projected onto the segment. With the numbers above, den=4 and P=((3*0+1*2)/4,
    // 0)=(0.5,0).
    P2Vec2 P((u * m_v1.x + v * m_v2.x) / den, (u * m_v1.y + v * m_v2.y) / den);
    if (P2Math::distanceSquared(Q, P) > radius * radius) return;
    // The normal is perpendicular to the edge and turned toward Q's side before it is normalised,
    // so it points from the edge toward the circle.
    P2Vec2 n(-e.y, e.x);
    if (P2Math::dot(n, P2Vec2(Q.x - m_v1.x, Q.y - m_v1.y)) < 0) n.negativeSelf();
    n.normalize();
    onePoint(P2Manifold::e_faceA, n, m_v1, 0, P2ContactID::FACE);
}

}  // namespace physics2d::dynamics::contacts
