/*
 * Defines the non-inline P2AABB members: a validity check, a two-axis slab ray test that also
 * picks the hit face's normal, and the union of two boxes.
 */
#include "physics2d/collision/P2AABB.h"

#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::math::P2Math;

bool P2AABB::isValid() const {
    // A NaN coordinate makes a comparison false, so such a box is never valid.
    double dx = upperBound.x - lowerBound.x, dy = upperBound.y - lowerBound.y;
    return dx >= 0 && dy >= 0 && lowerBound.isValid() && upperBound.isValid();
}

bool P2AABB::rayCast(P2RayCastOutput& output, const P2RayCastInput& input) const {
    // The entry and exit fractions start unbounded; each axis can only narrow them.
    double tmin = -P2Math::MAX_VALUE, tmax = P2Math::MAX_VALUE;
    const double p[2] = {input.p1.x, input.p1.y};
    const double d[2] = {input.p2.x - input.p1.x, input.p2.y - input.p1.y};
    const double lo[2] = {lowerBound.x, lowerBound.y};
    const double hi[2] = {upperBound.x, upperBound.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis misses unless its start lies between the slabs; any start
        // between them leaves the interval unchanged.
        if (P2Math::abs(d[axis]) < P2Math::MIN_VALUE) {
            if (p[axis] < lo[axis] || hi[axis] < p[axis]) return false;
            continue;
        }
        double t1 = (lo[axis] - p[axis]) / d[axis];
        double t2 = (hi[axis] - p[axis]) / d[axis];
        // The normal points against the ray: s stays -1 when the ray enters through the lower side
        // and becomes 1 when t1 and t2 are swapped.
        double s = -1.0;
        if (t1 > t2) {
            double t = t1;
            t1 = t2;
            t2 = t;
            s = 1.0;
        }
        // Only the axis that sets the latest entry supplies the normal. Worked case: the ray from
        // (-2, 0.5) to (2, 0.5) against the unit box gives t1 = 0.5 and t2 = 0.75 on x, so the
        // normal is (-1, 0). The y axis is parallel and inside the slab, so the fraction is 0.5.
        if (t1 > tmin) {
            if (axis == 0)
                output.normal.set(s, 0);
            else
                output.normal.set(0, s);
            tmin = t1;
        }
        tmax = P2Math::min(tmax, t2);
        // An empty interval means the slabs do not overlap along the ray.
        if (tmin > tmax) return false;
    }
    output.fraction = tmin;
    return true;
}

void P2AABB::combine(const P2AABB& a, const P2AABB& b) {
    // All four extremes are read before either bound is written, so a or b may alias this box.
    double lx = P2Math::min(a.lowerBound.x, b.lowerBound.x),
           ly = P2Math::min(a.lowerBound.y, b.lowerBound.y);
    double ux = P2Math::max(a.upperBound.x, b.upperBound.x),
           uy = P2Math::max(a.upperBound.y, b.upperBound.y);
    lowerBound.set(lx, ly);
    upperBound.set(ux, uy);
}

}  // namespace physics2d::collision
