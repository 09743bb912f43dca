#pragma once
// An axis-aligned box, lowerBound <= upperBound in both coordinates.

#include "physics2d/collision/P2RayCastInput.h"
#include "physics2d/collision/P2RayCastOutput.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class P2AABB {
public:
    common::math::P2Vec2 lowerBound, upperBound;

    P2AABB() = default;
    P2AABB(const common::math::P2Vec2& lo, const common::math::P2Vec2& hi)
        : lowerBound(lo), upperBound(hi) {}

    bool isValid() const;
    common::math::P2Vec2 getCenter() const {
        return {(lowerBound.x + upperBound.x) / 2, (lowerBound.y + upperBound.y) / 2};
    }
    common::math::P2Vec2 getExtents() const {
        return {(upperBound.x - lowerBound.x) / 2, (upperBound.y - lowerBound.y) / 2};
    }
    bool contains(const P2AABB& aabb) const {
        return lowerBound.x <= aabb.lowerBound.x && lowerBound.y <= aabb.lowerBound.y &&
               aabb.upperBound.x <= upperBound.x && aabb.upperBound.y <= upperBound.y;
    }
    // Slab test. The ray's maxFraction is not consulted and a start inside the box reports a
    // negative fraction: callers apply their own limits.
    bool rayCast(P2RayCastOutput& output, const P2RayCastInput& input) const;
    // True when the boxes overlap or only touch.
    bool testOverlap(const P2AABB& other) const {
        if (other.lowerBound.x - upperBound.x > 0 || other.lowerBound.y - upperBound.y > 0)
            return false;
        if (lowerBound.x - other.upperBound.x > 0 || lowerBound.y - other.upperBound.y > 0)
            return false;
        return true;
    }
    // This box becomes the union of a and b (either may be this box).
    void combine(const P2AABB& a, const P2AABB& b);
};

}  // namespace physics2d::collision
