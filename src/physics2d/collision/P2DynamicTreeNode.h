#pragma once
// A node of the dynamic tree: a leaf (proxy) holding a fattened box and user data, or an inner
// node holding the union of its children's boxes.

#include "physics2d/collision/P2AABB.h"

namespace physics2d::collision {

class P2DynamicTreeNode {
public:
    // Ids are unique over the whole run; the counter is never reset.
    static int currentID;

    int id;
    void* userData = nullptr;
    P2AABB aabb;
    P2DynamicTreeNode* parent = nullptr;  // next free node while on the free list
    P2DynamicTreeNode* child1 = nullptr;
    P2DynamicTreeNode* child2 = nullptr;
    // The leaf's place in the order a box query visits leaves; set and read only while the broad
    // phase finds the pairs of all proxies together.
    int queryOrder = 0;

    P2DynamicTreeNode() : id(currentID++) {}
    bool isLeaf() const { return child1 == nullptr; }
};

}  // namespace physics2d::collision
