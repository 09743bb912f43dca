/*
 * Implements a convex polygon whose first m_vertexCount entries of m_vertices and m_normals are in
 * use, with m_normals[i] belonging to the edge from vertex i to the next. The setAs builders fill
 * both arrays and the centroid, growing them through reserve (they never shrink), and the static
 * as functions wrap them. Point and ray tests move their input into body space by the inverse
 * transform, while bounds, mass, support and submerged area work in body space and transform
 * results out.
 */
#include "physics2d/collision/shapes/P2PolygonShape.h"

#include <algorithm>
#include <cmath>

#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision::shapes {

using common::P2Settings;
using common::math::P2Mat22;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

// Starts empty and lets set copy the radius, centroid, count, vertices and normals.
std::unique_ptr<P2Shape> P2PolygonShape::copy() const {
    auto s = std::make_unique<P2PolygonShape>();
    s->set(*this);
    return s;
}

void P2PolygonShape::set(const P2Shape& other) {
    P2Shape::set(other);
    // A shape of another kind passes only its radius; the polygon's own data stays as it was.
    if (auto* o = dynamic_cast<const P2PolygonShape*>(&other)) {
        m_centroid = o->m_centroid;
        m_vertexCount = o->m_vertexCount;
        reserve(m_vertexCount);
        for (int i = 0; i < m_vertexCount; ++i) {
            m_vertices[i] = o->m_vertices[i];
            m_normals[i] = o->m_normals[i];
        }
    }
}

void P2PolygonShape::setAsArray(const std::vector<P2Vec2>& vertices, int vertexCount) {
    setAsVector(vertices, vertexCount);
}

void P2PolygonShape::setAsVector(const std::vector<P2Vec2>& vertices, int vertexCount) {
    if (vertexCount == 0) vertexCount = static_cast<int>(vertices.size());
    P2Settings::p2Assert(vertexCount >= 2 && vertexCount <= static_cast<int>(vertices.size()));
    m_vertexCount = vertexCount;
    reserve(vertexCount);
    for (int i = 0; i < vertexCount; ++i) m_vertices[i] = vertices[i];
    for (int i = 0; i < vertexCount; ++i) {
        // j wraps the last vertex back to vertex 0, so with two vertices the edges 0->1 and 1->0
        // get opposite normals.
        int j = i + 1 < vertexCount ? i + 1 : 0;
        P2Vec2 e(m_vertices[j].x - m_vertices[i].x, m_vertices[j].y - m_vertices[i].y);
        P2Settings::p2Assert(e.lengthSquared() > P2Math::MIN_VALUE);
        m_normals[i] = P2Math::crossVF(e, 1.0);
        m_normals[i].normalize();
    }
    m_centroid = computeCentroid(m_vertices, vertexCount);
}

void P2PolygonShape::translate(const P2Vec2& offset) {
    for (int i = 0; i < m_vertexCount; ++i) {
        m_vertices[i].x += offset.x;
        m_vertices[i].y += offset.y;
    }
    m_centroid.x += offset.x;
    m_centroid.y += offset.y;
}

void P2PolygonShape::rescale(const P2Vec2& centre, const P2Vec2& from, const P2Vec2& to) {
    bool flipX = (from.x > 0 && to.x < 0) || (from.x < 0 && to.x > 0);
    bool flipY = (from.y > 0 && to.y < 0) || (from.y < 0 && to.y > 0);
    // The new positions go into a separate list so that their order can be reversed before
    // setAsVector rebuilds the polygon from it.
    std::vector<P2Vec2> list;
    list.reserve(m_vertexCount);
    for (int i = 0; i < m_vertexCount; ++i) {
        P2Vec2 v(m_vertices[i].x - centre.x, m_vertices[i].y - centre.y);
        v.x = v.x / std::abs(from.x) * std::abs(to.x);
        v.y = v.y / std::abs(from.y) * std::abs(to.y);
        if (flipX) v.x = -v.x;
        if (flipY) v.y = -v.y;
        list.emplace_back(centre.x + v.x, centre.y + v.y);
    }
    // A mirror on one axis turns the winding around; reversing the order turns it back.
    if (flipX != flipY) std::reverse(list.begin(), list.end());
    setAsVector(list, static_cast<int>(list.size()));
}

// Appends default vectors until both arrays hold count and removes none, so a smaller count leaves
// the extra entries in place.
void P2PolygonShape::reserve(int count) {
    while (static_cast<int>(m_vertices.size()) < count) m_vertices.emplace_back();
    while (static_cast<int>(m_normals.size()) < count) m_normals.emplace_back();
}

void P2PolygonShape::setAsBox(double hx, double hy) {
    m_vertexCount = 4;
    reserve(4);
    // Counter-clockwise from the lower-left corner, each normal belonging to the edge that starts
    // at the vertex of the same index: edge 0 is the bottom, so its normal is (0,-1).
    m_vertices[0].set(-hx, -hy);
    m_vertices[1].set(hx, -hy);
    m_vertices[2].set(hx, hy);
    m_vertices[3].set(-hx, hy);
    m_normals[0].set(0, -1);
    m_normals[1].set(1, 0);
    m_normals[2].set(0, 1);
    m_normals[3].set(-1, 0);
    m_centroid.setZero();
}

void P2PolygonShape::setAsOrientedBox(double hx, double hy, const P2Vec2& center, double angle) {
    setAsBox(hx, hy);
    m_centroid = center;
    P2Transform xf;
    xf.position = center;
    xf.R.set(angle);
    // The axis-aligned box about the origin is rotated by angle and moved to center; normals are
    // directions, so they are only rotated.
    for (int i = 0; i < m_vertexCount; ++i) {
        m_vertices[i] = xf.multiply(m_vertices[i]);
        m_normals[i] = xf.R.multiplyV(m_normals[i]);
    }
}

void P2PolygonShape::setAsEdge(const P2Vec2& v1, const P2Vec2& v2) {
    m_vertexCount = 2;
    reserve(2);
    m_vertices[0] = v1;
    m_vertices[1] = v2;
    m_centroid.set(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
    m_normals[0] = P2Math::crossVF(P2Vec2(v2.x - v1.x, v2.y - v1.y), 1.0);
    m_normals[0].normalize();
    m_normals[1].set(-m_normals[0].x, -m_normals[0].y);
}

P2PolygonShape P2PolygonShape::asArray(const std::vector<P2Vec2>& vertices, int vertexCount) {
    P2PolygonShape s;
    s.setAsArray(vertices, vertexCount);
    return s;
}
P2PolygonShape P2PolygonShape::asVector(const std::vector<P2Vec2>& vertices, int vertexCount) {
    P2PolygonShape s;
    s.setAsVector(vertices, vertexCount);
    return s;
}
P2PolygonShape P2PolygonShape::asBox(double hx, double hy) {
    P2PolygonShape s;
    s.setAsBox(hx, hy);
    return s;
}
P2PolygonShape P2PolygonShape::asOrientedBox(double hx, double hy, const P2Vec2& center,
                                             double angle) {
    P2PolygonShape s;
    s.setAsOrientedBox(hx, hy, center, angle);
    return s;
}
P2PolygonShape P2PolygonShape::asEdge(const P2Vec2& v1, const P2Vec2& v2) {
    P2PolygonShape s;
    s.setAsEdge(v1, v2);
    return s;
}

P2Vec2 P2PolygonShape::computeCentroid(const std::vector<P2Vec2>& vs, int count) {
    double cx = 0, cy = 0, area = 0;
    const double inv3 = 1.0 / 3.0;
    // Each edge and the origin form a triangle of signed area cross(p2, p3)/2 with centroid (p2 +
    // p3)/3, and their weighted sum over the total area gives the centroid whichever origin is
    // used. For the unit square (0,0),(1,0),(1,1),(0,1), two triangles of area 0.5 give sums (0.5,
    // 0.5) over area 1.
    for (int i = 0; i < count; ++i) {
        const P2Vec2& p2 = vs[i];
        const P2Vec2& p3 = i + 1 < count ? vs[i + 1] : vs[0];
        double triangleArea = 0.5 * (p2.x * p3.y - p2.y * p3.x);
        area += triangleArea;
        cx += triangleArea * inv3 * (p2.x + p3.x);
        cy += triangleArea * inv3 * (p2.y + p3.y);
    }
    if (area == 0) {
        // A degenerate polygon (a segment) has no area centroid: use the mean of its vertices
        // instead of dividing by zero.
        double mx = 0, my = 0;
        for (int i = 0; i < count; ++i) {
            mx += vs[i].x;
            my += vs[i].y;
        }
        return count > 0 ? P2Vec2(mx / count, my / count) : P2Vec2();
    }
    return P2Vec2(cx / area, cy / area);
}

void P2PolygonShape::computeOBB(P2OBB& obb, const std::vector<P2Vec2>& vs, int count) {
    // The first vertex is appended so that the edges i - 1 -> i, for i up to count, include the
    // closing edge; vs must hold at least count points, and count must be at least 1.
    std::vector<P2Vec2> p(vs.begin(), vs.begin() + count);
    p.push_back(vs[0]);
    double minArea = P2Math::MAX_VALUE;
    for (int i = 1; i <= count; ++i) {
        P2Vec2 root = p[i - 1];
        P2Vec2 ux(p[i].x - root.x, p[i].y - root.y);
        ux.normalize();
        P2Vec2 uy(-ux.y, ux.x);
        double lowerX = P2Math::MAX_VALUE, lowerY = P2Math::MAX_VALUE;
        double upperX = -P2Math::MAX_VALUE, upperY = -P2Math::MAX_VALUE;
        for (int j = 0; j < count; ++j) {
            P2Vec2 d(p[j].x - root.x, p[j].y - root.y);
            double rx = P2Math::dot(ux, d), ry = P2Math::dot(uy, d);
            lowerX = P2Math::min(lowerX, rx);
            lowerY = P2Math::min(lowerY, ry);
            upperX = P2Math::max(upperX, rx);
            upperY = P2Math::max(upperY, ry);
        }
        double area = (upperX - lowerX) * (upperY - lowerY);
        // A later edge replaces the best one only when its rectangle is at least 5% smaller, so
        // near-ties keep the earlier edge; minArea starts at MAX_VALUE, so the first edge is
        // normally taken.
        if (area < 0.95 * minArea) {
            minArea = area;
            obb.R.col1 = ux;
            obb.R.col2 = uy;
            double cx = 0.5 * (lowerX + upperX), cy = 0.5 * (lowerY + upperY);
            obb.center.set(root.x + ux.x * cx + uy.x * cy, root.y + ux.y * cx + uy.y * cy);
            obb.extents.set(0.5 * (upperX - lowerX), 0.5 * (upperY - lowerY));
        }
    }
}

bool P2PolygonShape::testPoint(const P2Transform& xf, const P2Vec2& p) const {
    // The point is inside when it lies behind or on every edge line, which holds for a convex
    // polygon with outward normals; the radius is not added.
    P2Vec2 local = xf.multiplyT(p);
    for (int i = 0; i < m_vertexCount; ++i) {
        double d =
            P2Math::dot(m_normals[i], P2Vec2(local.x - m_vertices[i].x, local.y - m_vertices[i].y));
        if (d > 0) return false;
    }
    return true;
}

bool P2PolygonShape::rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                             const P2Transform& xf) const {
    P2Vec2 p1 = xf.multiplyT(input.p1);
    P2Vec2 p2 = xf.multiplyT(input.p2);
    P2Vec2 d(p2.x - p1.x, p2.y - p1.y);
    double lower = 0, upper = input.maxFraction;
    int index = -1;
    // The segment p1 + t d is clipped by each edge's half-plane. numerator is how far p1 lies
    // behind the edge and denominator how fast d moves out through it; entering faces raise lower,
    // leaving faces lower upper, and products stand in for divisions because the denominator's
    // sign is known. For a box of half size 1 and a ray from (-3,0) to (3,0): lower 1/3, upper
    // 2/3, normal (-1,0).
    for (int i = 0; i < m_vertexCount; ++i) {
        const P2Vec2& v = m_vertices[i];
        double numerator = m_normals[i].x * (v.x - p1.x) + m_normals[i].y * (v.y - p1.y);
        double denominator = m_normals[i].x * d.x + m_normals[i].y * d.y;
        // Parallel to this edge: starting in front of it means the ray never gets inside.
        if (denominator == 0) {
            if (numerator < 0) return false;
        } else if (denominator < 0 && numerator < lower * denominator) {
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0 && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower - P2Math::MIN_VALUE) return false;
    }
    // With no entering face, as when p1 is already inside, nothing is reported; the normal is
    // rotated back to world space.
    if (index >= 0) {
        output.fraction = lower;
        output.normal = xf.R.multiplyV(m_normals[index]);
        return true;
    }
    return false;
}

namespace {
// The box around count transformed vertices, widened by radius. Count is a template argument
// for boxes (4), so the loop unrolls; 0 takes the runtime count.
template <int Count>
void boundVertices(P2AABB& aabb, const P2Transform& xf, const P2Vec2* vertices, int runtimeCount,
                   double radius) {
    // A template count of 0 takes runtimeCount; vertex 0 seeds both corners, so at least one
    // vertex is needed.
    int count = Count > 0 ? Count : runtimeCount;
    P2Vec2 lower = xf.multiply(vertices[0]);
    P2Vec2 upper = lower;
    for (int i = 1; i < count; ++i) {
        P2Vec2 v = xf.multiply(vertices[i]);
        lower.minV(v);
        upper.maxV(v);
    }
    aabb.lowerBound.set(lower.x - radius, lower.y - radius);
    aabb.upperBound.set(upper.x + radius, upper.y + radius);
}
}  // namespace

void P2PolygonShape::computeAABB(P2AABB& aabb, const P2Transform& xf) const {
    // With no vertices the box collapses to the body position, without the radius.
    if (m_vertexCount == 0) {
        aabb.lowerBound = aabb.upperBound = xf.position;
        return;
    }
    if (m_vertexCount == 4)
        boundVertices<4>(aabb, xf, m_vertices.data(), 4, m_radius);
    else
        boundVertices<0>(aabb, xf, m_vertices.data(), m_vertexCount, m_radius);
}

void P2PolygonShape::computeMass(P2MassData& massData, double density) const {
    // A two-vertex polygon is a segment: it has no mass or inertia, and its centre is the
    // midpoint.
    if (m_vertexCount == 2) {
        massData.center.set(0.5 * (m_vertices[0].x + m_vertices[1].x),
                            0.5 * (m_vertices[0].y + m_vertices[1].y));
        massData.mass = 0;
        massData.I = 0;
        return;
    }
    double cx = 0, cy = 0, area = 0, I = 0;
    const double k_inv3 = 1.0 / 3.0;
    for (int i = 0; i < m_vertexCount; ++i) {
        const P2Vec2& e1 = m_vertices[i];
        const P2Vec2& e2 = i + 1 < m_vertexCount ? m_vertices[i + 1] : m_vertices[0];
        double D = e1.x * e2.y - e1.y * e2.x;
        double triangleArea = 0.5 * D;
        area += triangleArea;
        cx += triangleArea * k_inv3 * (e1.x + e2.x);
        cy += triangleArea * k_inv3 * (e1.y + e2.y);
        double intx2 = k_inv3 * 0.25 * (e1.x * e1.x + e1.x * e2.x + e2.x * e2.x);
        double inty2 = k_inv3 * 0.25 * (e1.y * e1.y + e1.y * e2.y + e2.y * e2.y);
        I += D * (intx2 + inty2);
    }
    massData.mass = density * area;
    if (area != 0)
        massData.center.set(cx / area, cy / area);
    else
        massData.center.setZero();
    massData.I = density * I;
}

int P2PolygonShape::getSupport(const P2Vec2& d) const {
    int best = 0;
    double bestValue = m_vertexCount > 0 ? P2Math::dot(m_vertices[0], d) : 0;
    for (int i = 1; i < m_vertexCount; ++i) {
        double value = P2Math::dot(m_vertices[i], d);
        // The strict comparison keeps the lowest index on a tie; with no vertices the answer is 0.
        if (value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

const P2Vec2& P2PolygonShape::getSupportVertex(const P2Vec2& d) const {
    // The reference points into m_vertices, so it no longer holds after reserve grows that array.
    return m_vertices[getSupport(d)];
}

double P2PolygonShape::computeSubmergedArea(const P2Vec2& normal, double offset,
                                            const P2Transform& xf, P2Vec2& c) const {
    // The surface line, the points x with normal·x = offset, is moved into body space: the normal
    // is rotated back, and the offset loses the body position's share.
    P2Vec2 normalL = P2Math::mulTMV(xf.R, normal);
    double offsetL = offset - P2Math::dot(normal, xf.position);
    std::vector<double> depths(m_vertexCount);
    int diveCount = 0, intoIndex = -1, outoIndex = -1;
    bool lastSubmerged = false;
    for (int i = 0; i < m_vertexCount; ++i) {
        depths[i] = P2Math::dot(normalL, m_vertices[i]) - offsetL;
        // Only vertices clearly below the line count as submerged. intoIndex is the vertex just
        // before a run of submerged vertices and outoIndex the last vertex of that run, found by
        // comparing each vertex with the one before it.
        bool isSubmerged = depths[i] < -P2Math::MIN_VALUE;
        if (i > 0) {
            if (isSubmerged && !lastSubmerged) {
                intoIndex = i - 1;
                diveCount++;
            } else if (!isSubmerged && lastSubmerged) {
                outoIndex = i - 1;
                diveCount++;
            }
        }
        lastSubmerged = isSubmerged;
    }
    // With no change between neighbours, all submerged gives the whole area (mass at density 1)
    // and its centroid, and none submerged gives 0.
    if (diveCount == 0) {
        if (lastSubmerged) {
            P2MassData md;
            computeMass(md, 1);
            c = xf.multiply(md.center);
            return md.mass;
        }
        return 0;
    }
    // A single change means the other one happened across the wrap from the last vertex to vertex
    // 0.
    if (diveCount == 1) {
        if (intoIndex == -1)
            intoIndex = m_vertexCount - 1;
        else
            outoIndex = m_vertexCount - 1;
    }
    int intoIndex2 = (intoIndex + 1) % m_vertexCount;
    int outoIndex2 = (outoIndex + 1) % m_vertexCount;
    double intoLambda = (0 - depths[intoIndex]) / (depths[intoIndex2] - depths[intoIndex]);
    double outoLambda = (0 - depths[outoIndex]) / (depths[outoIndex2] - depths[outoIndex]);
    P2Vec2 intoVec(
        m_vertices[intoIndex].x * (1 - intoLambda) + m_vertices[intoIndex2].x * intoLambda,
        m_vertices[intoIndex].y * (1 - intoLambda) + m_vertices[intoIndex2].y * intoLambda);
    P2Vec2 outoVec(
        m_vertices[outoIndex].x * (1 - outoLambda) + m_vertices[outoIndex2].x * outoLambda,
        m_vertices[outoIndex].y * (1 - outoLambda) + m_vertices[outoIndex2].y * outoLambda);
    double area = 0;
    P2Vec2 center;
    P2Vec2 p2 = m_vertices[intoIndex2];
    int i = intoIndex2;
    // Triangles fan from intoVec over the submerged vertices to outoVec. For the box
    // (-1,-1),(1,-1),(1,1),(-1,1) below y = 0: intoVec (-1,0), outoVec (1,0), and two triangles of
    // area 1 give area 2 and centre (0,-0.5).
    while (i != outoIndex2) {
        i = (i + 1) % m_vertexCount;
        P2Vec2 p3 = i == outoIndex2 ? outoVec : m_vertices[i];
        double triangleArea = 0.5 * ((p2.x - intoVec.x) * (p3.y - intoVec.y) -
                                     (p2.y - intoVec.y) * (p3.x - intoVec.x));
        area += triangleArea;
        center.x += triangleArea * (intoVec.x + p2.x + p3.x) / 3;
        center.y += triangleArea * (intoVec.y + p2.y + p3.y) / 3;
        p2 = p3;
    }
    center.multiply(1 / area);
    c = xf.multiply(center);
    return area;
}

}  // namespace physics2d::collision::shapes
