/*
 * Answers the circle's shape queries by moving the local centre m_p into world space with the
 * given transform and then applying closed-form circle geometry.
 */
#include "physics2d/collision/shapes/P2CircleShape.h"

#include <cmath>

#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision::shapes {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

std::unique_ptr<P2Shape> P2CircleShape::copy() const {
    auto s = std::make_unique<P2CircleShape>();
    s->set(*this);
    return s;
}

void P2CircleShape::set(const P2Shape& other) {
    P2Shape::set(other);
    // If other is not a circle, only the base fields are copied and m_p keeps its value.
    if (auto* o = dynamic_cast<const P2CircleShape*>(&other)) m_p = o->m_p;
}

void P2CircleShape::rescale(const P2Vec2& centre, const P2Vec2& from, const P2Vec2& to) {
    double fx = to.x / from.x, fy = to.y / from.y;
    P2Vec2 p(m_p.x - centre.x, m_p.y - centre.y);
    p.x *= fx;
    p.y *= fy;
    m_p.set(centre.x + p.x, centre.y + p.y);
    m_radius *= std::abs(fx);
}

bool P2CircleShape::testPoint(const P2Transform& xf, const P2Vec2& p) const {
    P2Vec2 c = xf.multiply(m_p);
    double dx = p.x - c.x, dy = p.y - c.y;
    // Points on the boundary count as inside.
    return dx * dx + dy * dy <= m_radius * m_radius;
}

bool P2CircleShape::rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                            const P2Transform& xf) const {
    P2Vec2 position = xf.multiply(m_p);
    double sX = input.p1.x - position.x, sY = input.p1.y - position.y;
    // Solves the quadratic for the ray parameter, where a is the smaller root scaled by rr.
    // Example: a unit circle at the origin with p1 = (-3, 0) and p2 = (3, 0) gives b = 8, c = -18,
    // rr = 36, sigma = 36 and a = 12, so the hit is at fraction 1/3, at (-1, 0). A ray starting
    // inside gives a negative a and no hit.
    double b = sX * sX + sY * sY - m_radius * m_radius;
    double rX = input.p2.x - input.p1.x, rY = input.p2.y - input.p1.y;
    double c = sX * rX + sY * rY;
    double rr = rX * rX + rY * rY;
    double sigma = c * c - rr * b;
    if (sigma < 0 || rr < P2Math::MIN_VALUE) return false;
    double a = -(c + std::sqrt(sigma));
    if (0 <= a && a <= input.maxFraction * rr) {
        a /= rr;
        output.fraction = a;
        output.normal.set(sX + a * rX, sY + a * rY);
        output.normal.normalize();
        return true;
    }
    return false;
}

void P2CircleShape::computeAABB(P2AABB& aabb, const P2Transform& xf) const {
    P2Vec2 p = xf.multiply(m_p);
    aabb.lowerBound.set(p.x - m_radius, p.y - m_radius);
    aabb.upperBound.set(p.x + m_radius, p.y + m_radius);
}

void P2CircleShape::computeMass(P2MassData& massData, double density) const {
    massData.mass = density * P2Settings::p2_pi * m_radius * m_radius;
    massData.center = m_p;
    // Inertia is taken about the shape's origin: the disc's own term plus the mass times the
    // squared offset of its centre.
    massData.I = massData.mass * (0.5 * m_radius * m_radius + (m_p.x * m_p.x + m_p.y * m_p.y));
}

double P2CircleShape::computeSubmergedArea(const P2Vec2& normal, double offset,
                                           const P2Transform& xf, P2Vec2& c) const {
    P2Vec2 p = xf.multiply(m_p);
    // l is how deep the centre lies below the surface plane, measured against the normal.
    double l = -(P2Math::dot(normal, p) - offset);
    if (l < P2Math::MIN_VALUE - m_radius) return 0;
    if (l > m_radius) {
        c = p;
        return P2Settings::p2_pi * m_radius * m_radius;
    }
    double r2 = m_radius * m_radius;
    double l2 = l * l;
    // This is the area of the circular segment below the plane: l = 0 gives half the disc and l =
    // r the whole disc. com is the centroid's offset along the normal, and it is negative, so it
    // lies on the submerged side.
    double area = r2 * (std::asin(l / m_radius) + P2Settings::p2_pi / 2) + l * std::sqrt(r2 - l2);
    double com = -2.0 / 3.0 * std::pow(r2 - l2, 1.5) / area;
    c.set(p.x + normal.x * com, p.y + normal.y * com);
    return area;
}

}  // namespace physics2d::collision::shapes
