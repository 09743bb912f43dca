#pragma once
// Callbacks of the dynamic tree and broad phase queries.

#include "physics2d/collision/P2RayCastInput.h"

namespace physics2d::collision {

class P2DynamicTreeNode;

// Called per leaf whose box overlaps the query box; return false to stop the query.
class P2QueryCallback {
public:
    virtual ~P2QueryCallback() = default;
    virtual bool reportProxy(P2DynamicTreeNode* proxy) = 0;
};

// Called per leaf the ray may cross; returns the new maximum fraction (0 stops the cast).
class P2RayCastCallback {
public:
    virtual ~P2RayCastCallback() = default;
    virtual double reportRay(const P2RayCastInput& input, P2DynamicTreeNode* proxy) = 0;
};

// Called once per reported candidate pair with the two proxies' user data.
class P2PairCallback {
public:
    virtual ~P2PairCallback() = default;
    virtual void addPair(void* userDataA, void* userDataB) = 0;
};

}  // namespace physics2d::collision
