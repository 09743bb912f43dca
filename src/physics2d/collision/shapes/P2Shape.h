#pragma once
// Base of the collision shapes, in body coordinates.

#include <memory>

#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2RayCastInput.h"
#include "physics2d/collision/P2RayCastOutput.h"
#include "physics2d/collision/shapes/P2MassData.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Transform.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision::shapes {

class P2Shape {
public:
    static constexpr int e_unknownShape = -1;
    static constexpr int e_circleShape = 0;
    static constexpr int e_polygonShape = 1;
    static constexpr int e_edgeShape = 2;
    static constexpr int e_shapeTypeCount = 3;
    static constexpr int e_hitCollide = 1;
    static constexpr int e_missCollide = 0;
    static constexpr int e_startsInsideCollide = -1;

    int m_type = e_unknownShape;
    double m_radius = common::P2Settings::p2_linearSlop;

    virtual ~P2Shape() = default;

    virtual std::unique_ptr<P2Shape> copy() const { return nullptr; }
    virtual void set(const P2Shape& other) { m_radius = other.m_radius; }
    int getType() const { return m_type; }
    virtual bool testPoint(const common::math::P2Transform&, const common::math::P2Vec2&) const {
        return false;
    }
    virtual bool rayCast(P2RayCastOutput&, const P2RayCastInput&,
                         const common::math::P2Transform&) const {
        return false;
    }
    virtual void computeAABB(P2AABB&, const common::math::P2Transform&) const {}
    virtual void computeMass(P2MassData&, double) const {}
    virtual double computeSubmergedArea(const common::math::P2Vec2&, double,
                                        const common::math::P2Transform&,
                                        common::math::P2Vec2&) const {
        return 0;
    }
    // Rescales the shape about `centre` (body coordinates) from the per-axis scale `from` that it
    // has now to the scale `to`; a change of sign on an axis mirrors the shape on it. Both scales
    // must be non-zero on both axes. Only the shape changes: a fixture that holds it keeps its
    // broad-phase box until its body next synchronises, and the body's mass stays what it was
    // until the body recomputes it (resetMassData) or is given mass data. The base, and so an
    // edge, does nothing.
    virtual void rescale(const common::math::P2Vec2& /*centre*/,
                         const common::math::P2Vec2& /*from*/, const common::math::P2Vec2& /*to*/) {
    }

    // Exact overlap of two shapes by their distance (radii included).
    static bool testOverlap(const P2Shape& shapeA, const common::math::P2Transform& transformA,
                            const P2Shape& shapeB, const common::math::P2Transform& transformB);

protected:
    P2Shape() = default;
    P2Shape(const P2Shape&) = default;
    P2Shape& operator=(const P2Shape&) = default;
};

}  // namespace physics2d::collision::shapes
