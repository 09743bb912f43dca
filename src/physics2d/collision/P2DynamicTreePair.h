#pragma once
// A candidate pair of proxies; proxyA has the smaller id.

namespace physics2d::collision {

class P2DynamicTreeNode;

class P2DynamicTreePair {
public:
    P2DynamicTreeNode* proxyA = nullptr;
    P2DynamicTreeNode* proxyB = nullptr;
};

}  // namespace physics2d::collision
