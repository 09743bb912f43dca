#pragma once
// A circle of radius m_radius around the local centre m_p.

#include "physics2d/collision/shapes/P2Shape.h"

namespace physics2d::collision::shapes {

class P2CircleShape : public P2Shape {
public:
    common::math::P2Vec2 m_p;

    explicit P2CircleShape(double radius = 0) {
        m_type = e_circleShape;
        m_radius = radius;
    }

    std::unique_ptr<P2Shape> copy() const override;
    void set(const P2Shape& other) override;
    bool testPoint(const common::math::P2Transform& xf,
                   const common::math::P2Vec2& p) const override;
    bool rayCast(P2RayCastOutput& output, const P2RayCastInput& input,
                 const common::math::P2Transform& xf) const override;
    void computeAABB(P2AABB& aabb, const common::math::P2Transform& xf) const override;
    void computeMass(P2MassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::P2Vec2& normal, double offset,
                                const common::math::P2Transform& xf,
                                common::math::P2Vec2& c) const override;
    // With f = to / from per axis, the centre's offset from `centre` is multiplied by f and the
    // radius by |f.x| (a circle stays round: the y scale moves its centre only).
    void rescale(const common::math::P2Vec2& centre, const common::math::P2Vec2& from,
                 const common::math::P2Vec2& to) override;

    const common::math::P2Vec2& getLocalPosition() const { return m_p; }
    void setLocalPosition(const common::math::P2Vec2& p) { m_p.set(p.x, p.y); }
    double getRadius() const { return m_radius; }
    void setRadius(double r) { m_radius = r; }
};

}  // namespace physics2d::collision::shapes
