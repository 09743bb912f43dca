#pragma once
// A clipping vertex: a point with the feature id it came from.

#include "physics2d/collision/P2ContactID.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::collision {

class ClipVertex {
public:
    common::math::P2Vec2 v;
    P2ContactID id;

    // Copies the point and the id's key.
    void set(const ClipVertex& other) {
        v = other.v;
        id.set(other.id);
    }
};

}  // namespace physics2d::collision
