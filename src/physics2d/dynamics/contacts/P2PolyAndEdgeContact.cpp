/*
 * Builds the manifold between a polygon and an edge, always holding the edge as fixture A whatever
 * order the fixtures arrive in. p2CollidePolyAndEdge moves the polygon into the edge's frame. It
 * uses the ghost vertices v0 and v3 to pick the side the polygon is on and the range of polygon
 * normals allowed. It then compares the edge axis with the polygon's face axes and clips the
 * incident face against the reference face's side planes. Member fields (m_xf, m_polygonB,
 * m_normal, the limits, m_radius) carry state between steps, so both separation helpers must run
 * after they are set.
 */
#include "physics2d/dynamics/contacts/P2PolyAndEdgeContact.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics::contacts {

using collision::ClipVertex;
using collision::P2ContactID;
using collision::P2Manifold;
using collision::shapes::P2Shape;
using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

// When A is the polygon the fixtures are swapped, so m_fixtureA is always the edge; evaluate's
// casts depend on this order.
void P2PolyAndEdgeContact::reset(P2Fixture* fixtureA, P2Fixture* fixtureB) {
    if (fixtureA && fixtureA->getType() == P2Shape::e_polygonShape) {
        P2Contact::reset(fixtureB, fixtureA);
        P2Settings::p2Assert(fixtureB && fixtureB->getType() == P2Shape::e_edgeShape);
    } else {
        P2Contact::reset(fixtureA, fixtureB);
        P2Settings::p2Assert(fixtureA && fixtureA->getType() == P2Shape::e_edgeShape);
        P2Settings::p2Assert(fixtureB && fixtureB->getType() == P2Shape::e_polygonShape);
    }
}

void P2PolyAndEdgeContact::evaluate() {
    p2CollidePolyAndEdge(
        *m_manifold, static_cast<const collision::shapes::P2EdgeShape&>(*m_fixtureA->getShape()),
        m_fixtureA->getBody()->getTransform(),
        static_cast<const collision::shapes::P2PolygonShape&>(*m_fixtureB->getShape()),
        m_fixtureB->getBody()->getTransform());
}

void P2PolyAndEdgeContact::p2CollidePolyAndEdge(P2Manifold& manifold,
                                                const collision::shapes::P2EdgeShape& edge,
                                                const P2Transform& xfA,
                                                const collision::shapes::P2PolygonShape& polygon,
                                                const P2Transform& xfB) {
    // m_polygonB stores the moved polygon in fixed arrays of TempPolygon::CAPACITY entries, which
    // the copy loop must not overrun.
    P2Settings::p2Assert(polygon.m_vertexCount <= TempPolygon::CAPACITY);
    // m_xf = xfA^T * xfB
    m_xf.R = P2Math::mulTMM(xfA.R, xfB.R);
    m_xf.position = P2Math::mulTMV(
        xfA.R, P2Vec2(xfB.position.x - xfA.position.x, xfB.position.y - xfA.position.y));
    P2Vec2 centroidB = m_xf.multiply(polygon.m_centroid);

    m_v0 = edge.m_v0;
    m_v1 = edge.m_v1;
    m_v2 = edge.m_v2;
    m_v3 = edge.m_v3;
    bool hasVertex0 = edge.m_hasVertex0;
    bool hasVertex3 = edge.m_hasVertex3;

    P2Vec2 edge1(m_v2.x - m_v1.x, m_v2.y - m_v1.y);
    edge1.normalize();
    P2Vec2 normal1(edge1.y, -edge1.x);
    // offset1 is the centroid's signed distance from the edge along normal1. For example, v1=(0,0)
    // and v2=(1,0) give normal1=(0,-1), so a centroid at (0.5,-2) has offset1=2.
    double offset1 = P2Math::dot(normal1, P2Vec2(centroidB.x - m_v1.x, centroidB.y - m_v1.y));
    double offset0 = 0, offset2 = 0;
    bool convex1 = false, convex2 = false;
    P2Vec2 normal0, normal2;
    if (hasVertex0) {
        P2Vec2 edge0(m_v1.x - m_v0.x, m_v1.y - m_v0.y);
        edge0.normalize();
        normal0.set(edge0.y, -edge0.x);
        // The joint at v1 counts as convex when the cross product of edge0 and edge1 is
        // non-negative. The test at v2 is strict, so a straight joint counts as convex only at v1.
        convex1 = P2Math::crossVV(edge0, edge1) >= 0;
        offset0 = P2Math::dot(normal0, P2Vec2(centroidB.x - m_v0.x, centroidB.y - m_v0.y));
    }
    if (hasVertex3) {
        P2Vec2 edge2(m_v3.x - m_v2.x, m_v3.y - m_v2.y);
        edge2.normalize();
        normal2.set(edge2.y, -edge2.x);
        convex2 = P2Math::crossVV(edge1, edge2) > 0;
        offset2 = P2Math::dot(normal2, P2Vec2(centroidB.x - m_v2.x, centroidB.y - m_v2.y));
    }

    const P2Vec2 N0 = normal0, N1 = normal1, N2 = normal2;
    const P2Vec2 mN0 = N0.getNegative(), mN1 = N1.getNegative(), mN2 = N2.getNegative();
    auto choose = [&](bool front, const P2Vec2& fn, const P2Vec2& fl, const P2Vec2& fu,
                      const P2Vec2& bn, const P2Vec2& bl, const P2Vec2& bu) {
        m_front = front;
        m_normal = front ? fn : bn;
        m_lowerLimit = front ? fl : bl;
        m_upperLimit = front ? fu : bu;
    };
    // choose sets m_front (the polygon is on normal1's side), the collision normal, and the lower
    // and upper limits on which polygon normals may serve as axes. A convex joint lets the offset
    // beside it put the polygon in front on its own; concave joints need several offsets
    // non-negative together.
    if (hasVertex0 && hasVertex3) {
        if (convex1 && convex2)
            choose(offset0 >= 0 || offset1 >= 0 || offset2 >= 0, N1, N0, N2, mN1, mN1, mN1);
        else if (convex1)
            choose(offset0 >= 0 || (offset1 >= 0 && offset2 >= 0), N1, N0, N1, mN1, mN2, mN1);
        else if (convex2)
            choose(offset2 >= 0 || (offset0 >= 0 && offset1 >= 0), N1, N1, N2, mN1, mN1, mN0);
        else
            choose(offset0 >= 0 && offset1 >= 0 && offset2 >= 0, N1, N1, N1, mN1, mN2, mN0);
    } else if (hasVertex0) {
        if (convex1)
            choose(offset0 >= 0 || offset1 >= 0, N1, N0, mN1, mN1, N1, mN1);
        else
            choose(offset0 >= 0 && offset1 >= 0, N1, N1, mN1, mN1, N1, mN0);
    } else if (hasVertex3) {
        if (convex2)
            choose(offset1 >= 0 || offset2 >= 0, N1, mN1, N2, mN1, mN1, N1);
        else
            choose(offset1 >= 0 && offset2 >= 0, N1, mN1, N1, mN1, mN2, N1);
    } else {
        // With no ghost vertices the polygon is in front when offset1>=0, giving normal N1 with
        // both limits -N1. Behind, the normal is -N1 and both limits are N1.
        choose(offset1 >= 0, N1, mN1, mN1, mN1, N1, N1);
    }

    // Moving vertices and normals into the edge's frame once lets the separation and clipping
    // below work in a single frame.
    m_polygonB.count = polygon.m_vertexCount;
    for (int i = 0; i < polygon.m_vertexCount; ++i) {
        m_polygonB.vertices[i] = m_xf.multiply(polygon.m_vertices[i]);
        m_polygonB.normals[i] = m_xf.R.multiplyV(polygon.m_normals[i]);
    }

    // Touching is allowed up to twice p2_polygonRadius, a value taken from the settings rather
    // than from the shapes' radii.
    m_radius = 2.0 * P2Settings::p2_polygonRadius;
    manifold.m_pointCount = 0;

    EPAxis edgeAxis;
    computeEdgeSeparation(edgeAxis);
    if (edgeAxis.type == Type::UNKNOWN) return;
    // A gap along the edge normal wider than m_radius ends the test before any polygon axis is
    // tried.
    if (edgeAxis.separation > m_radius) return;
    EPAxis polygonAxis;
    computePolygonSeparation(polygonAxis);
    if (polygonAxis.type != Type::UNKNOWN && polygonAxis.separation > m_radius) return;

    // The polygon axis must beat the edge axis by a margin, so the choice does not flip on near
    // ties. For example, edge -0.1 against polygon -0.09: the threshold is
    // 0.98*(-0.1)+0.001=-0.097, which -0.09 exceeds, so the polygon axis wins.
    const double k_relativeTol = 0.98, k_absoluteTol = 0.001;
    EPAxis primaryAxis;
    if (polygonAxis.type == Type::UNKNOWN)
        primaryAxis = edgeAxis;
    else if (polygonAxis.separation > k_relativeTol * edgeAxis.separation + k_absoluteTol)
        primaryAxis = polygonAxis;
    else
        primaryAxis = edgeAxis;

    ClipVertex ie[2];
    ReferenceFace rf;
    // The incident face is the polygon face whose normal is most opposed to m_normal. Its vertex
    // i1 and the next vertex, wrapping to 0 after the last, form the segment that is clipped.
    if (primaryAxis.type == Type::EDGE_A) {
        manifold.m_type = P2Manifold::e_faceA;
        int bestIndex = 0;
        double bestValue = P2Math::dot(m_normal, m_polygonB.normals[0]);
        for (int i = 1; i < m_polygonB.count; ++i) {
            double value = P2Math::dot(m_normal, m_polygonB.normals[i]);
            if (value < bestValue) {
                bestValue = value;
                bestIndex = i;
            }
        }
        int i1 = bestIndex;
        int i2 = i1 + 1 < m_polygonB.count ? i1 + 1 : 0;
        ie[0].v = m_polygonB.vertices[i1];
        ie[0].id.indexA = 0;
        ie[0].id.indexB = i1;
        ie[0].id.typeA = P2ContactID::FACE;
        ie[0].id.typeB = P2ContactID::VERTEX;
        ie[1].v = m_polygonB.vertices[i2];
        ie[1].id.indexA = 0;
        ie[1].id.indexB = i2;
        ie[1].id.typeA = P2ContactID::FACE;
        ie[1].id.typeB = P2ContactID::VERTEX;
        // The edge is the reference face, turned to face the polygon's side. Behind, the vertex
        // order is swapped along with the normal.
        if (m_front) {
            rf.i1 = 0;
            rf.i2 = 1;
            rf.v1 = m_v1;
            rf.v2 = m_v2;
            rf.normal = normal1;
        } else {
            rf.i1 = 1;
            rf.i2 = 0;
            rf.v1 = m_v2;
            rf.v2 = m_v1;
            rf.normal = normal1.getNegative();
        }
    } else {
        // The polygon face primaryAxis.index is the reference, and the edge segment v1 to v2 is
        // the incident segment.
        manifold.m_type = P2Manifold::e_faceB;
        ie[0].v = m_v1;
        ie[0].id.indexA = 0;
        ie[0].id.indexB = primaryAxis.index;
        ie[0].id.typeA = P2ContactID::VERTEX;
        ie[0].id.typeB = P2ContactID::FACE;
        ie[1].v = m_v2;
        ie[1].id.indexA = 0;
        ie[1].id.indexB = primaryAxis.index;
        ie[1].id.typeA = P2ContactID::VERTEX;
        ie[1].id.typeB = P2ContactID::FACE;
        rf.i1 = primaryAxis.index;
        rf.i2 = rf.i1 + 1 < m_polygonB.count ? rf.i1 + 1 : 0;
        rf.v1 = m_polygonB.vertices[rf.i1];
        rf.v2 = m_polygonB.vertices[rf.i2];
        rf.normal = m_polygonB.normals[rf.i1];
    }
    // The two side planes bound the reference face at its ends. For the edge in front, sideNormal1
    // works out to -edge1, pointing back past v1. A point survives while its distance past each
    // plane is at most zero.
    rf.sideNormal1.set(rf.normal.y, -rf.normal.x);
    rf.sideNormal2 = rf.sideNormal1.getNegative();
    rf.sideOffset1 = P2Math::dot(rf.sideNormal1, rf.v1);
    rf.sideOffset2 = P2Math::dot(rf.sideNormal2, rf.v2);

    ClipVertex clipPoints1[2], clipPoints2[2];
    int np = clipSegmentToLine(clipPoints1, ie, rf.sideNormal1, rf.sideOffset1, rf.i1);
    // Both clip stages must keep p2_maxManifoldPoints points; otherwise no point is reported,
    // though m_type was already set.
    if (np < P2Settings::p2_maxManifoldPoints) return;
    np = clipSegmentToLine(clipPoints2, clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2);
    if (np < P2Settings::p2_maxManifoldPoints) return;

    // The plane is kept in A's frame for e_faceA, and in B's own frame for e_faceB, where the
    // polygon's untransformed normal and vertex are used.
    if (primaryAxis.type == Type::EDGE_A) {
        manifold.m_localPlaneNormal = rf.normal;
        manifold.m_localPoint = rf.v1;
    } else {
        manifold.m_localPlaneNormal = polygon.m_normals[rf.i1];
        manifold.m_localPoint = polygon.m_vertices[rf.i1];
    }
    int pointCount = 0;
    for (int i = 0; i < P2Settings::p2_maxManifoldPoints; ++i) {
        const ClipVertex& cv = clipPoints2[i];
        // A clipped point counts only if it lies within m_radius of the reference face along its
        // normal.
        double separation = P2Math::dot(rf.normal, P2Vec2(cv.v.x - rf.v1.x, cv.v.y - rf.v1.y));
        if (separation <= m_radius) {
            collision::P2ManifoldPoint& cp = manifold.m_points[pointCount];
            if (primaryAxis.type == Type::EDGE_A) {
                // cv.v is a polygon point in the edge's frame; the inverse of m_xf returns it to
                // B's local frame.
                cp.m_localPoint = m_xf.multiplyT(cv.v);
                cp.m_id.set(cv.id);
            } else {
                // cv.v is an edge point, already in A's frame. The id's A and B halves are swapped
                // because the reference face lies on B.
                cp.m_localPoint = cv.v;
                cp.m_id.typeA = cv.id.typeB;
                cp.m_id.typeB = cv.id.typeA;
                cp.m_id.indexA = cv.id.indexB;
                cp.m_id.indexB = cv.id.indexA;
            }
            ++pointCount;
        }
    }
    // Only the points that passed the separation test are counted, so the count can fall below
    // two.
    manifold.m_pointCount = pointCount;
}

// Gives the smallest signed distance of any polygon vertex from the edge's line along m_normal; a
// negative value means overlap. Index 0 or 1 marks the front or back side.
void P2PolyAndEdgeContact::computeEdgeSeparation(EPAxis& axis) const {
    axis.type = Type::EDGE_A;
    axis.index = m_front ? 0 : 1;
    axis.separation = P2Math::MAX_VALUE;
    for (int i = 0; i < m_polygonB.count; ++i) {
        const P2Vec2& v = m_polygonB.vertices[i];
        double s = P2Math::dot(m_normal, P2Vec2(v.x - m_v1.x, v.y - m_v1.y));
        if (s < axis.separation) axis.separation = s;
    }
}

// For each polygon face, the separation is the smaller distance of the two edge endpoints outside
// that face, measured along its negated normal. The largest such value among the allowed faces
// wins.
void P2PolyAndEdgeContact::computePolygonSeparation(EPAxis& axis) const {
    axis.type = Type::UNKNOWN;
    axis.index = -1;
    axis.separation = -P2Math::MAX_VALUE;
    P2Vec2 perp(-m_normal.y, m_normal.x);
    for (int i = 0; i < m_polygonB.count; ++i) {
        P2Vec2 n = m_polygonB.normals[i].getNegative();
        const P2Vec2& v = m_polygonB.vertices[i];
        double s1 = P2Math::dot(n, P2Vec2(v.x - m_v1.x, v.y - m_v1.y));
        double s2 = P2Math::dot(n, P2Vec2(v.x - m_v2.x, v.y - m_v2.y));
        double s = P2Math::min(s1, s2);
        // A face that separates by more than m_radius is returned at once, without checking the
        // limits.
        if (s > m_radius) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = s;
            return;
        }
        // A negated normal on perp's side is checked against the upper limit, and otherwise
        // against the lower one. One that passes its limit by more than p2_angularSlop is skipped.
        if (P2Math::dot(n, perp) >= 0) {
            if (P2Math::dot(P2Vec2(n.x - m_upperLimit.x, n.y - m_upperLimit.y), m_normal) <
                -P2Settings::p2_angularSlop)
                continue;
        } else {
            if (P2Math::dot(P2Vec2(n.x - m_lowerLimit.x, n.y - m_lowerLimit.y), m_normal) <
                -P2Settings::p2_angularSlop)
                continue;
        }
        if (s > axis.separation) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = s;
        }
    }
}

// Keeps the ends of the segment that lie on the inner side of the plane (distance <= 0) and adds
// the crossing point when the ends lie on opposite sides, so at most two points come out.
int P2PolyAndEdgeContact::clipSegmentToLine(ClipVertex* vOut, const ClipVertex* vIn,
                                            const P2Vec2& normal, double offset, int vertexIndexA) {
    int numOut = 0;
    double distance0 = P2Math::dot(normal, vIn[0].v) - offset;
    double distance1 = P2Math::dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0) vOut[numOut++].set(vIn[0]);
    if (distance1 <= 0) vOut[numOut++].set(vIn[1]);
    // Distances d0=-1 and d1=3 give interp=0.25, a quarter of the way from vIn[0] to vIn[1].
    if (distance0 * distance1 < 0) {
        double interp = distance0 / (distance0 - distance1);
        vOut[numOut].v.set(vIn[0].v.x + interp * (vIn[1].v.x - vIn[0].v.x),
                           vIn[0].v.y + interp * (vIn[1].v.y - vIn[0].v.y));
        // The new point's id names the clipping plane's vertex on A and keeps the first input's
        // indexB.
        vOut[numOut].id.indexA = vertexIndexA;
        vOut[numOut].id.indexB = vIn[0].id.indexB;
        vOut[numOut].id.typeA = P2ContactID::VERTEX;
        vOut[numOut].id.typeB = P2ContactID::FACE;
        ++numOut;
    }
    return numOut;
}

}  // namespace physics2d::dynamics::contacts
