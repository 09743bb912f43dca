/*
 * Implements a segment shape. The constructor derives direction, length, normal, core vertices and
 * corner directions from the two end points, and setPrevEdge and setNextEdge later overwrite one
 * end's core vertex and corner data when edges are linked. Queries take the body transform and
 * answer in world coordinates, and support reads the core vertices.
 */
#include "physics2d/collision/shapes/P2EdgeShape.h"

#include <cmath>

#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision::shapes {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

P2EdgeShape::P2EdgeShape(const P2Vec2& v1, const P2Vec2& v2) : m_v1(v1), m_v2(v2) {
    m_type = e_edgeShape;
    m_direction.set(v2.x - v1.x, v2.y - v1.y);
    m_length = m_direction.normalize();
    m_normal.set(m_direction.y, -m_direction.x);
    const double s = P2Settings::p2_toiSlop;
    // Each core vertex sits s (p2_toiSlop) in from its end along the segment and s off the side
    // opposite the normal: v1 (0,0) and v2 (2,0) give direction (1,0), normal (0,-1), coreV1 (s,
    // s) and coreV2 (2 - s, s).
    m_coreV1.set(-s * (m_normal.x - m_direction.x) + v1.x,
                 -s * (m_normal.y - m_direction.y) + v1.y);
    m_coreV2.set(-s * (m_normal.x + m_direction.x) + v2.x,
                 -s * (m_normal.y + m_direction.y) + v2.y);
    m_cornerDir1 = m_normal;
    m_cornerDir2.set(-m_normal.x, -m_normal.y);
}

std::unique_ptr<P2Shape> P2EdgeShape::copy() const {
    // Direction, length, normal, core vertices and corner directions are recomputed from the end
    // points rather than copied, and the neighbour links stay null.
    auto e = std::make_unique<P2EdgeShape>(m_v1, m_v2);
    e->set(*this);
    e->m_v0 = m_v0;
    e->m_v3 = m_v3;
    e->m_hasVertex0 = m_hasVertex0;
    e->m_hasVertex3 = m_hasVertex3;
    return e;
}

void P2EdgeShape::set(const P2Shape& other) {
    P2Shape::set(other);
}

bool P2EdgeShape::rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                          const P2Transform& xf) const {
    double rX = input.p2.x - input.p1.x, rY = input.p2.y - input.p1.y;
    P2Vec2 w1 = xf.multiply(m_v1);
    P2Vec2 w2 = xf.multiply(m_v2);
    // n is the world edge turned clockwise, not normalised. A hit needs the ray to move against n,
    // start on or in front of the edge, cross it within maxFraction, and meet it between its ends
    // (mu2/denom). For edge (0,0)-(2,0) and a ray from (1,-1) to (1,1): denom 4, a 2, mu2 2, so
    // the fraction is 0.5 and the normal (0,-1).
    double nX = w2.y - w1.y, nY = -(w2.x - w1.x);
    const double k_slop = 2.2250738585072014e-306;
    double denom = -(rX * nX + rY * nY);
    if (denom > k_slop) {
        double bX = input.p1.x - w1.x, bY = input.p1.y - w1.y;
        double a = bX * nX + bY * nY;
        if (0 <= a && a <= input.maxFraction * denom) {
            double mu2 = -rX * bY + rY * bX;
            if (-k_slop * denom <= mu2 && mu2 <= denom) {
                a /= denom;
                output.fraction = a;
                double nLen = std::sqrt(nX * nX + nY * nY);
                output.normal.set(nX / nLen, nY / nLen);
                return true;
            }
        }
    }
    return false;
}

void P2EdgeShape::computeAABB(P2AABB& aabb, const P2Transform& xf) const {
    P2Vec2 a = xf.multiply(m_v1), b = xf.multiply(m_v2);
    aabb.lowerBound.set(P2Math::min(a.x, b.x), P2Math::min(a.y, b.y));
    aabb.upperBound.set(P2Math::max(a.x, b.x), P2Math::max(a.y, b.y));
}

void P2EdgeShape::computeMass(P2MassData& massData, double) const {
    massData.mass = 0;
    massData.center = m_v1;
    massData.I = 0;
}

double P2EdgeShape::computeSubmergedArea(const P2Vec2& normal, double offset, const P2Transform& xf,
                                         P2Vec2& c) const {
    P2Vec2 v0(offset * normal.x, offset * normal.y);
    P2Vec2 v1 = xf.multiply(m_v1);
    P2Vec2 v2 = xf.multiply(m_v2);
    double d1 = P2Math::dot(normal, v1) - offset;
    double d2 = P2Math::dot(normal, v2) - offset;
    // An end above the surface is moved to the crossing point, d1/(d1 - d2) of the way from v1.
    // The area returned is signed: it is the triangle from the surface point v0 to the submerged
    // part.
    if (d1 > 0) {
        if (d2 > 0) return 0;
        v1.set(-d2 / (d1 - d2) * v1.x + d1 / (d1 - d2) * v2.x,
               -d2 / (d1 - d2) * v1.y + d1 / (d1 - d2) * v2.y);
    } else if (d2 > 0) {
        v2.set(-d2 / (d1 - d2) * v1.x + d1 / (d1 - d2) * v2.x,
               -d2 / (d1 - d2) * v1.y + d1 / (d1 - d2) * v2.y);
    }
    c.set((v0.x + v1.x + v2.x) / 3, (v0.y + v1.y + v2.y) / 3);
    return 0.5 * ((v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x));
}

const P2Vec2& P2EdgeShape::support(const P2Transform& xf, double dx, double dy) {
    P2Vec2 v1 = xf.multiply(m_coreV1);
    P2Vec2 v2 = xf.multiply(m_coreV2);
    double d1 = v1.x * dx + v1.y * dy, d2 = v2.x * dx + v2.y * dy;
    // The result lives in s_supportVec, which the next call overwrites.
    s_supportVec = d1 > d2 ? v1 : v2;
    return s_supportVec;
}

void P2EdgeShape::setPrevEdge(P2EdgeShape* edge, const P2Vec2& core, const P2Vec2& cornerDir,
                              bool convex) {
    m_prevEdge = edge;
    m_coreV1 = core;
    m_cornerDir1 = cornerDir;
    m_cornerConvex1 = convex;
}

void P2EdgeShape::setNextEdge(P2EdgeShape* edge, const P2Vec2& core, const P2Vec2& cornerDir,
                              bool convex) {
    m_nextEdge = edge;
    m_coreV2 = core;
    m_cornerDir2 = cornerDir;
    m_cornerConvex2 = convex;
}

}  // namespace physics2d::collision::shapes
