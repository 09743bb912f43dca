/*
 * Implements the pool of projection records: getCollisionInfo takes one and recycle puts one back.
 */
#include "models/collision/CollisionInfo.h"

namespace com::vennic::models::collision {

std::vector<CollisionInfoRef> CollisionInfo::infoArray;

CollisionInfoRef CollisionInfo::getCollisionInfo() {
    // Last in, first out; an empty pool makes a fresh record, which its constructor resets.
    if (infoArray.empty()) return std::make_shared<CollisionInfo>();
    CollisionInfoRef info = std::move(infoArray.back());
    infoArray.pop_back();
    return info;
}

void CollisionInfo::recycle(const CollisionInfoRef& info) {
    // Null is ignored and there is no duplicate check; a record comes back with its old values, so
    // a caller must reset it after getCollisionInfo.
    if (info) infoArray.push_back(info);
}

RT_DEFINE_CLASS(CollisionInfo, "com.vennic.models.collision.CollisionInfo", rt::Object) {
    c.ctor<>();
    c.field("max", &CollisionInfo::max);
    c.field("min", &CollisionInfo::min);
    c.field("maskA", &CollisionInfo::maskA);
    c.field("maskB", &CollisionInfo::maskB);
    c.field("solidCollision", &CollisionInfo::solidCollision);
    c.method("reset", &CollisionInfo::reset);
    c.staticField("infoArray", &CollisionInfo::infoArray);
}

}  // namespace com::vennic::models::collision
