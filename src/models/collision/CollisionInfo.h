#pragma once
// A pooled pair of projection values with the two masks they belong to.

#include <vector>

#include "models/collision/Mask.h"

namespace com::vennic::models::collision {

class CollisionInfo : public rt::Object {
    RT_CLASS(CollisionInfo)
public:
    CollisionInfo() { reset(); }

    double max = 0, min = 0;
    MaskRef maskA, maskB;
    bool solidCollision = true;

    virtual void reset() {
        max = min = 0;
        maskA = maskB = nullptr;
        solidCollision = true;
    }

    static std::vector<std::shared_ptr<CollisionInfo>> infoArray;
    static std::shared_ptr<CollisionInfo> getCollisionInfo();
    // Returns the record to the pool as it is (not reset).
    static void recycle(const std::shared_ptr<CollisionInfo>& info);
};

using CollisionInfoRef = std::shared_ptr<CollisionInfo>;

}  // namespace com::vennic::models::collision
