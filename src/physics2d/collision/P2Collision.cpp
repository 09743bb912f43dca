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
// Index of the smallest of count values (the first wins ties), with selects rather than branches:
// the comparisons go either way about equally often, so branches would mispredict.
template <class Value>
[[gnu::always_inline]] inline int indexOfSmallest(int count, Value value) {
    int index = 0;
    double smallest = P2Math::MAX_VALUE;
    for (int i = 0; i < count; ++i) {
        double v = value(i);
        bool smaller = v < smallest;
        index = smaller ? i : index;
        smallest = smaller ? v : smallest;
    }
    return index;
}

// What the polygon collision knows of a polygon ahead of time: a quad's searches unroll into
// straight-line selects. Both kinds compute the same numbers with the same comparisons.
enum class Kind { polygon, quad };

// A polygon with its transform as the polygon collision reads it.
template <Kind K>
struct PlacedPolygon {
    const P2Vec2* vertices;
    const P2Vec2* normals;
    int shapeCount;
    const P2Transform& xf;

    PlacedPolygon(const P2PolygonShape& shape, const P2Transform& transform)
        : vertices(shape.m_vertices.data()),
          normals(shape.m_normals.data()),
          shapeCount(shape.m_vertexCount),
          xf(transform) {}
    int count() const { return K == Kind::polygon ? shapeCount : 4; }
    int next(int i) const { return i + 1 < count() ? i + 1 : 0; }
    int prev(int i) const { return i - 1 >= 0 ? i - 1 : count() - 1; }
    P2Vec2 worldVertex(int i) const { return xf.multiply(vertices[i]); }
    // The vertex with the smallest dot product with the local direction n.
    int deepestVertex(const P2Vec2& n) const {
        return indexOfSmallest(count(), [&](int i) { return P2Math::dot(vertices[i], n); });
    }
    // The edge whose normal has the smallest dot product with the local direction n.
    int mostOpposedNormal(const P2Vec2& n) const {
        return indexOfSmallest(count(), [&](int i) { return P2Math::dot(normals[i], n); });
    }
};

// Separation of poly2 from edge1 of poly1: the deepest vertex of poly2 along the edge's normal.
template <Kind K1, Kind K2>
[[gnu::always_inline]] inline double separationOfEdge(const PlacedPolygon<K1>& poly1, int edge1,
                                                      const PlacedPolygon<K2>& poly2) {
    P2Vec2 normalWorld = P2Math::mulMV(poly1.xf.R, poly1.normals[edge1]);
    P2Vec2 normal2 = P2Math::mulTMV(poly2.xf.R, normalWorld);
    P2Vec2 v1 = poly1.worldVertex(edge1);
    P2Vec2 v2 = poly2.worldVertex(poly2.deepestVertex(normal2));
    return (v2.x - v1.x) * normalWorld.x + (v2.y - v1.y) * normalWorld.y;
}

// The largest separation of poly2 from an edge of poly1, c1 and c2 being the polygons' world
// centroids: a hill climb over the edges from the one facing poly2's centroid. Once a separation
// above limit is found, that one is returned (the climb only goes up, so the largest exceeds it).
template <Kind K1, Kind K2>
[[gnu::always_inline]] inline double maxSeparation(int& edgeOut, const PlacedPolygon<K1>& poly1,
                                                   const P2Vec2& c1, const PlacedPolygon<K2>& poly2,
                                                   const P2Vec2& c2, double limit) {
    P2Vec2 dLocal1 = P2Math::mulTMV(poly1.xf.R, P2Vec2(c2.x - c1.x, c2.y - c1.y));
    // The edge whose normal has the largest dot product with dLocal1.
    int edge = poly1.mostOpposedNormal(P2Vec2(-dLocal1.x, -dLocal1.y));
    double s = separationOfEdge(poly1, edge, poly2);
    if (s > limit) {
        edgeOut = edge;
        return s;
    }
    int prevEdge = poly1.prev(edge);
    double sPrev = separationOfEdge(poly1, prevEdge, poly2);
    int nextEdge = poly1.next(edge);
    double sNext = separationOfEdge(poly1, nextEdge, poly2);

    int bestEdge;
    double bestSeparation;
    int increment;
    // The edge the climb would reach last, already measured and below the best.
    int measured;
    if (sPrev > s && sPrev > sNext) {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
        measured = nextEdge;
    } else if (sNext > s) {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
        measured = prevEdge;
    } else {
        edgeOut = edge;
        return s;
    }
    for (;;) {
        edge = increment == -1 ? poly1.prev(bestEdge) : poly1.next(bestEdge);
        if (edge == measured) break;
        s = separationOfEdge(poly1, edge, poly2);
        if (s > bestSeparation) {
            bestEdge = edge;
            bestSeparation = s;
        } else {
            break;
        }
    }
    edgeOut = bestEdge;
    return bestSeparation;
}

// A clip point of the polygon collision: a world point and the contact-id key of its features.
struct ClipPoint {
    P2Vec2 v;
    std::uint32_t key;
};

[[gnu::always_inline]] inline void copyClip(ClipVertex& out, const ClipVertex& in) {
    out.set(in);
}
[[gnu::always_inline]] inline void copyClip(ClipPoint& out, const ClipPoint& in) {
    out = in;
}
[[gnu::always_inline]] inline void copyId(ClipVertex& out, const ClipVertex& in) {
    out.id.set(in.id);
}
[[gnu::always_inline]] inline void copyId(ClipPoint& out, const ClipPoint& in) {
    out.key = in.key;
}

// Clips the segment vIn to the side of the line normal·v = offset that the normal points away
// from; a point where the segment crosses the line takes the id of the end inside.
template <class Clip>
[[gnu::always_inline]] inline int clipToLine(Clip* vOut, const Clip* vIn, const P2Vec2& normal,
                                             double offset) {
    int numOut = 0;
    double distance0 = P2Math::dot(normal, vIn[0].v) - offset;
    double distance1 = P2Math::dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0.0) copyClip(vOut[numOut++], vIn[0]);
    if (distance1 <= 0.0) copyClip(vOut[numOut++], vIn[1]);
    if (distance0 * distance1 < 0.0) {
        double interp = distance0 / (distance0 - distance1);
        vOut[numOut].v.set(vIn[0].v.x + interp * (vIn[1].v.x - vIn[0].v.x),
                           vIn[0].v.y + interp * (vIn[1].v.y - vIn[0].v.y));
        copyId(vOut[numOut], distance0 > 0.0 ? vIn[0] : vIn[1]);
        ++numOut;
    }
    return numOut;
}

// The edge of poly2 most anti-parallel to edge1 of poly1: the index of its first vertex.
template <Kind K1, Kind K2>
[[gnu::always_inline]] inline int incidentEdgeOf(const PlacedPolygon<K1>& poly1, int edge1,
                                                 const PlacedPolygon<K2>& poly2) {
    P2Vec2 normal1 = P2Math::mulTMV(poly2.xf.R, P2Math::mulMV(poly1.xf.R, poly1.normals[edge1]));
    return poly2.mostOpposedNormal(normal1);
}

// The contact-id key of a clip point: reference edge, incident edge and incident vertex bytes.
std::uint32_t clipKey(int referenceEdge, int incidentEdge, int incidentVertex) {
    return (static_cast<std::uint32_t>(referenceEdge) & 0xFFu) |
           ((static_cast<std::uint32_t>(incidentEdge) & 0xFFu) << 8) |
           ((static_cast<std::uint32_t>(incidentVertex) & 0xFFu) << 16);
}

// Clips the incident edge of poly2 against the sides of edge1 of poly1 (the reference face) and
// writes the points within the total radius of the face into the manifold.
template <Kind K1, Kind K2>
[[gnu::always_inline]] inline void clipToReferenceFace(P2Manifold& manifold,
                                                       const PlacedPolygon<K1>& poly1, int edge1,
                                                       const PlacedPolygon<K2>& poly2,
                                                       double totalRadius, int flip) {
    int i1 = incidentEdgeOf(poly1, edge1, poly2);
    int i2 = poly2.next(i1);
    ClipPoint incidentEdge[2] = {{poly2.worldVertex(i1), clipKey(edge1, i1, 0)},
                                 {poly2.worldVertex(i2), clipKey(edge1, i2, 1)}};

    P2Vec2 local_v11 = poly1.vertices[edge1];
    P2Vec2 local_v12 = poly1.vertices[poly1.next(edge1)];
    P2Vec2 localTangent(local_v12.x - local_v11.x, local_v12.y - local_v11.y);
    localTangent.normalize();
    P2Vec2 localNormal = P2Math::crossVF(localTangent, 1.0);
    P2Vec2 planePoint(0.5 * (local_v11.x + local_v12.x), 0.5 * (local_v11.y + local_v12.y));

    P2Vec2 tangent = P2Math::mulMV(poly1.xf.R, localTangent);
    P2Vec2 tangent2 = tangent.getNegative();
    P2Vec2 normal = P2Math::crossVF(tangent, 1.0);
    P2Vec2 v11 = poly1.worldVertex(edge1);
    P2Vec2 v12 = poly1.worldVertex(poly1.next(edge1));

    double frontOffset = P2Math::dot(normal, v11);
    double sideOffset1 = -P2Math::dot(tangent, v11) + totalRadius;
    double sideOffset2 = P2Math::dot(tangent, v12) + totalRadius;

    ClipPoint clipPoints1[2];
    ClipPoint clipPoints2[2];
    int np = clipToLine(clipPoints1, incidentEdge, tangent2, sideOffset1);
    if (np < 2) return;
    np = clipToLine(clipPoints2, clipPoints1, tangent, sideOffset2);
    if (np < 2) return;

    manifold.m_localPlaneNormal = localNormal;
    manifold.m_localPoint = planePoint;
    int pointCount = 0;
    for (int i = 0; i < P2Settings::p2_maxManifoldPoints; ++i) {
        double separation = P2Math::dot(normal, clipPoints2[i].v) - frontOffset;
        if (separation <= totalRadius) {
            P2ManifoldPoint& cp = manifold.m_points[pointCount];
            cp.m_localPoint = poly2.xf.multiplyT(clipPoints2[i].v);
            cp.m_id.set_key(clipPoints2[i].key | (static_cast<std::uint32_t>(flip) << 24));
            ++pointCount;
        }
    }
    manifold.m_pointCount = pointCount;
}

// Separating-axis test of the two polygons, then clipping against the reference face: the face of
// B only when B's separation beats A's by the tolerances, so the choice holds still between steps.
template <Kind KA, Kind KB>
void collide(P2Manifold& manifold, const P2PolygonShape& shapeA, const P2Transform& xfA,
             const P2PolygonShape& shapeB, const P2Transform& xfB) {
    manifold.m_pointCount = 0;
    PlacedPolygon<KA> polyA(shapeA, xfA);
    PlacedPolygon<KB> polyB(shapeB, xfB);
    double totalRadius = shapeA.m_radius + shapeB.m_radius;
    P2Vec2 cA = xfA.multiply(shapeA.m_centroid);
    P2Vec2 cB = xfB.multiply(shapeB.m_centroid);
    int edgeA = 0;
    double separationA = maxSeparation(edgeA, polyA, cA, polyB, cB, totalRadius);
    if (separationA > totalRadius) return;
    int edgeB = 0;
    double separationB = maxSeparation(edgeB, polyB, cB, polyA, cA, totalRadius);
    if (separationB > totalRadius) return;

    const double k_relativeTol = 0.98, k_absoluteTol = 0.001;
    if (separationB > k_relativeTol * separationA + k_absoluteTol) {
        manifold.m_type = P2Manifold::e_faceB;
        clipToReferenceFace(manifold, polyB, edgeB, polyA, totalRadius, 1);
    } else {
        manifold.m_type = P2Manifold::e_faceA;
        clipToReferenceFace(manifold, polyA, edgeA, polyB, totalRadius, 0);
    }
}
}  // namespace

double P2Collision::edgeSeparation(const P2PolygonShape& poly1, const P2Transform& xf1, int edge1,
                                   const P2PolygonShape& poly2, const P2Transform& xf2) {
    return separationOfEdge(PlacedPolygon<Kind::polygon>(poly1, xf1), edge1,
                            PlacedPolygon<Kind::polygon>(poly2, xf2));
}

double P2Collision::findMaxSeparation(int* edgeIndex, const P2PolygonShape& poly1,
                                      const P2Transform& xf1, const P2PolygonShape& poly2,
                                      const P2Transform& xf2, double limit) {
    return maxSeparation(edgeIndex[0], PlacedPolygon<Kind::polygon>(poly1, xf1),
                         xf1.multiply(poly1.m_centroid), PlacedPolygon<Kind::polygon>(poly2, xf2),
                         xf2.multiply(poly2.m_centroid), limit);
}

void P2Collision::findIncidentEdge(ClipVertex* c, const P2PolygonShape& poly1,
                                   const P2Transform& xf1, int edge1, const P2PolygonShape& poly2,
                                   const P2Transform& xf2) {
    PlacedPolygon<Kind::polygon> placed2(poly2, xf2);
    int i1 = incidentEdgeOf(PlacedPolygon<Kind::polygon>(poly1, xf1), edge1, placed2);
    int i2 = placed2.next(i1);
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
    return clipToLine(vOut, vIn, normal, offset);
}

void P2Collision::collidePolygons(P2Manifold& manifold, const P2PolygonShape& polyA,
                                  const P2Transform& xfA, const P2PolygonShape& polyB,
                                  const P2Transform& xfB) {
    // Boxes are the commonest polygons.
    if (polyA.m_vertexCount == 4 && polyB.m_vertexCount == 4) {
        collide<Kind::quad, Kind::quad>(manifold, polyA, xfA, polyB, xfB);
    } else {
        collide<Kind::polygon, Kind::polygon>(manifold, polyA, xfA, polyB, xfB);
    }
}

}  // namespace physics2d::collision
