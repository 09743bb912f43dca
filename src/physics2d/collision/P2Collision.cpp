#include "physics2d/collision/P2Collision.h"

#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;
using shapes::P2CircleShape;
using shapes::P2PolygonShape;

void P2Collision::collideCircles(P2Manifold& manifold, const P2CircleShape& circle1,
                                 const P2Transform& xf1, const P2CircleShape& circle2,
                                 const P2Transform& xf2) {
    manifold.m_pointCount = 0;
    P2Vec2 p1 = xf1.multiply(circle1.m_p);
    P2Vec2 p2 = xf2.multiply(circle2.m_p);
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    double distSqr = dx * dx + dy * dy;
    double radius = circle1.m_radius + circle2.m_radius;
    if (distSqr > radius * radius) return;
    manifold.m_type = P2Manifold::e_circles;
    manifold.m_localPoint = circle1.m_p;
    manifold.m_localPlaneNormal.setZero();
    manifold.m_pointCount = 1;
    manifold.m_points[0].m_localPoint = circle2.m_p;
    manifold.m_points[0].m_id.set_key(0);
}

void P2Collision::collidePolygonAndCircle(P2Manifold& manifold, const P2PolygonShape& polygon,
                                          const P2Transform& xf1, const P2CircleShape& circle,
                                          const P2Transform& xf2) {
    manifold.m_pointCount = 0;
    P2Vec2 c = xf2.multiply(circle.m_p);
    P2Vec2 cLocal = xf1.multiplyT(c);
    int normalIndex = 0;
    double separation = -P2Math::MAX_VALUE;
    double radius = polygon.m_radius + circle.m_radius;
    int vertexCount = polygon.m_vertexCount;
    const auto& vertices = polygon.m_vertices;
    const auto& normals = polygon.m_normals;
    for (int i = 0; i < vertexCount; ++i) {
        double s =
            normals[i].x * (cLocal.x - vertices[i].x) + normals[i].y * (cLocal.y - vertices[i].y);
        if (s > radius) return;
        if (s > separation) {
            separation = s;
            normalIndex = i;
        }
    }
    int vertIndex1 = normalIndex;
    int vertIndex2 = vertIndex1 + 1 < vertexCount ? vertIndex1 + 1 : 0;
    const P2Vec2& v1 = vertices[vertIndex1];
    const P2Vec2& v2 = vertices[vertIndex2];

    auto finish = [&](const P2Vec2& normal, const P2Vec2& localPoint) {
        manifold.m_pointCount = 1;
        manifold.m_type = P2Manifold::e_faceA;
        manifold.m_localPlaneNormal = normal;
        manifold.m_localPoint = localPoint;
        manifold.m_points[0].m_localPoint = circle.m_p;
        manifold.m_points[0].m_id.set_key(0);
    };

    if (separation < P2Math::MIN_VALUE) {
        finish(normals[normalIndex], P2Vec2(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y)));
        return;
    }
    double u1 = (cLocal.x - v1.x) * (v2.x - v1.x) + (cLocal.y - v1.y) * (v2.y - v1.y);
    double u2 = (cLocal.x - v2.x) * (v1.x - v2.x) + (cLocal.y - v2.y) * (v1.y - v2.y);
    if (u1 <= 0.0) {
        if (P2Math::distanceSquared(cLocal, v1) > radius * radius) return;
        P2Vec2 n(cLocal.x - v1.x, cLocal.y - v1.y);
        n.normalize();
        finish(n, v1);
    } else if (u2 <= 0) {
        if (P2Math::distanceSquared(cLocal, v2) > radius * radius) return;
        P2Vec2 n(cLocal.x - v2.x, cLocal.y - v2.y);
        n.normalize();
        finish(n, v2);
    } else {
        P2Vec2 faceCenter(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
        separation = (cLocal.x - faceCenter.x) * normals[vertIndex1].x +
                     (cLocal.y - faceCenter.y) * normals[vertIndex1].y;
        if (separation > radius) return;
        P2Vec2 n = normals[vertIndex1];
        n.normalize();
        finish(n, faceCenter);
    }
}

namespace {
// Inlined into the separation search, which calls it three or more times per polygon pair and
// step; the search can then keep the shapes' and transforms' values at hand between calls.
[[gnu::always_inline]] inline double separationOfEdge(const P2PolygonShape& poly1,
                                                      const P2Transform& xf1, int edge1,
                                                      const P2PolygonShape& poly2,
                                                      const P2Transform& xf2) {
    P2Vec2 normalWorld = P2Math::mulMV(xf1.R, poly1.m_normals[edge1]);
    P2Vec2 normal2 = P2Math::mulTMV(xf2.R, normalWorld);
    int index = 0;
    double minDot = P2Math::MAX_VALUE;
    for (int i = 0; i < poly2.m_vertexCount; ++i) {
        double dot = P2Math::dot(poly2.m_vertices[i], normal2);
        if (dot < minDot) {
            minDot = dot;
            index = i;
        }
    }
    P2Vec2 v1 = xf1.multiply(poly1.m_vertices[edge1]);
    P2Vec2 v2 = xf2.multiply(poly2.m_vertices[index]);
    return (v2.x - v1.x) * normalWorld.x + (v2.y - v1.y) * normalWorld.y;
}
}  // namespace

double P2Collision::edgeSeparation(const P2PolygonShape& poly1, const P2Transform& xf1, int edge1,
                                   const P2PolygonShape& poly2, const P2Transform& xf2) {
    return separationOfEdge(poly1, xf1, edge1, poly2, xf2);
}

double P2Collision::findMaxSeparation(int* edgeIndex, const P2PolygonShape& poly1,
                                      const P2Transform& xf1, const P2PolygonShape& poly2,
                                      const P2Transform& xf2, double limit) {
    int count1 = poly1.m_vertexCount;
    const auto& normals1 = poly1.m_normals;
    P2Vec2 c2 = xf2.multiply(poly2.m_centroid);
    P2Vec2 c1 = xf1.multiply(poly1.m_centroid);
    P2Vec2 dLocal1 = P2Math::mulTMV(xf1.R, P2Vec2(c2.x - c1.x, c2.y - c1.y));

    int edge = 0;
    double maxDot = -P2Math::MAX_VALUE;
    for (int i = 0; i < count1; ++i) {
        double dot = P2Math::dot(normals1[i], dLocal1);
        if (dot > maxDot) {
            maxDot = dot;
            edge = i;
        }
    }
    double s = separationOfEdge(poly1, xf1, edge, poly2, xf2);
    // The search below only climbs to larger separations, so once this one exceeds the caller's
    // limit the answer is known to exceed it too (the caller then only tests it against the limit).
    if (s > limit) {
        edgeIndex[0] = edge;
        return s;
    }
    int prevEdge = edge - 1 >= 0 ? edge - 1 : count1 - 1;
    double sPrev = separationOfEdge(poly1, xf1, prevEdge, poly2, xf2);
    int nextEdge = edge + 1 < count1 ? edge + 1 : 0;
    double sNext = separationOfEdge(poly1, xf1, nextEdge, poly2, xf2);

    int bestEdge;
    double bestSeparation;
    int increment;
    if (sPrev > s && sPrev > sNext) {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    } else if (sNext > s) {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    } else {
        edgeIndex[0] = edge;
        return s;
    }
    for (;;) {
        if (increment == -1)
            edge = bestEdge - 1 >= 0 ? bestEdge - 1 : count1 - 1;
        else
            edge = bestEdge + 1 < count1 ? bestEdge + 1 : 0;
        s = separationOfEdge(poly1, xf1, edge, poly2, xf2);
        if (s > bestSeparation) {
            bestEdge = edge;
            bestSeparation = s;
        } else {
            break;
        }
    }
    edgeIndex[0] = bestEdge;
    return bestSeparation;
}

void P2Collision::findIncidentEdge(ClipVertex* c, const P2PolygonShape& poly1,
                                   const P2Transform& xf1, int edge1, const P2PolygonShape& poly2,
                                   const P2Transform& xf2) {
    P2Vec2 normal1 = P2Math::mulTMV(xf2.R, P2Math::mulMV(xf1.R, poly1.m_normals[edge1]));
    int index = 0;
    double minDot = P2Math::MAX_VALUE;
    for (int i = 0; i < poly2.m_vertexCount; ++i) {
        double dot = P2Math::dot(normal1, poly2.m_normals[i]);
        if (dot < minDot) {
            minDot = dot;
            index = i;
        }
    }
    int i1 = index;
    int i2 = i1 + 1 < poly2.m_vertexCount ? i1 + 1 : 0;
    c[0].v = xf2.multiply(poly2.m_vertices[i1]);
    c[0].id.features.set_referenceEdge(edge1);
    c[0].id.features.set_incidentEdge(i1);
    c[0].id.features.set_incidentVertex(0);
    c[1].v = xf2.multiply(poly2.m_vertices[i2]);
    c[1].id.features.set_referenceEdge(edge1);
    c[1].id.features.set_incidentEdge(i2);
    c[1].id.features.set_incidentVertex(1);
}

int P2Collision::clipSegmentToLine(ClipVertex* vOut, const ClipVertex* vIn, const P2Vec2& normal,
                                   double offset) {
    int numOut = 0;
    double distance0 = P2Math::dot(normal, vIn[0].v) - offset;
    double distance1 = P2Math::dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0.0) vOut[numOut++].set(vIn[0]);
    if (distance1 <= 0.0) vOut[numOut++].set(vIn[1]);
    if (distance0 * distance1 < 0.0) {
        double interp = distance0 / (distance0 - distance1);
        vOut[numOut].v.set(vIn[0].v.x + interp * (vIn[1].v.x - vIn[0].v.x),
                           vIn[0].v.y + interp * (vIn[1].v.y - vIn[0].v.y));
        vOut[numOut].id.set(distance0 > 0.0 ? vIn[0].id : vIn[1].id);
        ++numOut;
    }
    return numOut;
}

void P2Collision::collidePolygons(P2Manifold& manifold, const P2PolygonShape& polyA,
                                  const P2Transform& xfA, const P2PolygonShape& polyB,
                                  const P2Transform& xfB) {
    manifold.m_pointCount = 0;
    double totalRadius = polyA.m_radius + polyB.m_radius;
    int edgeA = 0;
    double separationA = findMaxSeparation(&edgeA, polyA, xfA, polyB, xfB, totalRadius);
    if (separationA > totalRadius) return;
    int edgeB = 0;
    double separationB = findMaxSeparation(&edgeB, polyB, xfB, polyA, xfA, totalRadius);
    if (separationB > totalRadius) return;

    const P2PolygonShape* poly1;
    const P2PolygonShape* poly2;
    const P2Transform* xf1;
    const P2Transform* xf2;
    int edge1, flip;
    const double k_relativeTol = 0.98, k_absoluteTol = 0.001;
    if (separationB > k_relativeTol * separationA + k_absoluteTol) {
        poly1 = &polyB;
        poly2 = &polyA;
        xf1 = &xfB;
        xf2 = &xfA;
        edge1 = edgeB;
        manifold.m_type = P2Manifold::e_faceB;
        flip = 1;
    } else {
        poly1 = &polyA;
        poly2 = &polyB;
        xf1 = &xfA;
        xf2 = &xfB;
        edge1 = edgeA;
        manifold.m_type = P2Manifold::e_faceA;
        flip = 0;
    }

    ClipVertex incidentEdge[2];
    findIncidentEdge(incidentEdge, *poly1, *xf1, edge1, *poly2, *xf2);

    int count1 = poly1->m_vertexCount;
    P2Vec2 local_v11 = poly1->m_vertices[edge1];
    P2Vec2 local_v12 = poly1->m_vertices[edge1 + 1 < count1 ? edge1 + 1 : 0];
    P2Vec2 localTangent(local_v12.x - local_v11.x, local_v12.y - local_v11.y);
    localTangent.normalize();
    P2Vec2 localNormal = P2Math::crossVF(localTangent, 1.0);
    P2Vec2 planePoint(0.5 * (local_v11.x + local_v12.x), 0.5 * (local_v11.y + local_v12.y));

    P2Vec2 tangent = P2Math::mulMV(xf1->R, localTangent);
    P2Vec2 tangent2 = tangent.getNegative();
    P2Vec2 normal = P2Math::crossVF(tangent, 1.0);
    P2Vec2 v11 = xf1->multiply(local_v11);
    P2Vec2 v12 = xf1->multiply(local_v12);

    double frontOffset = P2Math::dot(normal, v11);
    double sideOffset1 = -P2Math::dot(tangent, v11) + totalRadius;
    double sideOffset2 = P2Math::dot(tangent, v12) + totalRadius;

    ClipVertex clipPoints1[2];
    ClipVertex clipPoints2[2];
    int np = clipSegmentToLine(clipPoints1, incidentEdge, tangent2, sideOffset1);
    if (np < 2) return;
    np = clipSegmentToLine(clipPoints2, clipPoints1, tangent, sideOffset2);
    if (np < 2) return;

    manifold.m_localPlaneNormal = localNormal;
    manifold.m_localPoint = planePoint;
    int pointCount = 0;
    for (int i = 0; i < P2Settings::p2_maxManifoldPoints; ++i) {
        double separation = P2Math::dot(normal, clipPoints2[i].v) - frontOffset;
        if (separation <= totalRadius) {
            P2ManifoldPoint& cp = manifold.m_points[pointCount];
            cp.m_localPoint = xf2->multiplyT(clipPoints2[i].v);
            cp.m_id.set(clipPoints2[i].id);
            cp.m_id.features.set_flip(flip);
            ++pointCount;
        }
    }
    manifold.m_pointCount = pointCount;
}

}  // namespace physics2d::collision
