/*
 * Declares the broad phase as an abstract interface. Proxies are P2DynamicTreeNode pointers that
 * the implementation creates from a box and a user pointer, then moves or destroys. The boxes are
 * searched through the callback types, by box query, by ray cast or for overlapping pairs. Every
 * member is pure virtual, so an implementation supplies all behaviour.
 */
#pragma once
// The broad phase as the world and the contact manager use it.

#include "physics2d/collision/P2AABB.h"
#include "physics2d/collision/P2DynamicTreeNode.h"
#include "physics2d/collision/P2TreeCallbacks.h"

namespace physics2d::collision {

class IBroadPhase {
public:
    virtual ~IBroadPhase() = default;
    virtual P2DynamicTreeNode* createProxy(const P2AABB& aabb, void* userData) = 0;
    virtual void destroyProxy(P2DynamicTreeNode* proxy) = 0;
    // Takes the displacement as well as the new box.
    virtual void moveProxy(P2DynamicTreeNode* proxy, const P2AABB& aabb,
                           const common::math::P2Vec2& displacement) = 0;
    virtual bool testOverlap(P2DynamicTreeNode* proxyA, P2DynamicTreeNode* proxyB) const = 0;
    virtual void* getUserData(P2DynamicTreeNode* proxy) const = 0;
    // Returns a non-const reference from a const method, so callers can change the stored box
    // through it.
    virtual P2AABB& getFatAABB(P2DynamicTreeNode* proxy) const = 0;
    virtual int getProxyCount() const = 0;
    virtual void updatePairs(P2PairCallback& callback) = 0;
    virtual void query(P2QueryCallback& callback, const P2AABB& aabb) const = 0;
    virtual void rayCast(P2RayCastCallback& callback, const P2RayCastInput& input) const = 0;
    virtual void validate() const = 0;
    virtual void rebalance(int iterations) = 0;
};

}  // namespace physics2d::collision
