#pragma once
// A dynamic bounding-volume tree of fattened boxes, one leaf per proxy.

#include <cstddef>
#include <memory>
#include <vector>

#include "physics2d/collision/P2DynamicTreeNode.h"
#include "physics2d/collision/P2TreeCallbacks.h"

namespace physics2d::collision {

class P2DynamicTree {
public:
    P2DynamicTreeNode* m_root = nullptr;
    P2DynamicTreeNode* m_freeList = nullptr;
    unsigned m_path = 0;
    int m_insertionCount = 0;

    P2DynamicTree() = default;
    P2DynamicTree(const P2DynamicTree&) = delete;
    P2DynamicTree& operator=(const P2DynamicTree&) = delete;

    P2DynamicTreeNode* createProxy(const P2AABB& aabb, void* userData);
    void destroyProxy(P2DynamicTreeNode* proxy);
    // Re-inserts the leaf when aabb leaves its fat box; true when it did.
    bool moveProxy(P2DynamicTreeNode* proxy, const P2AABB& aabb,
                   const common::math::P2Vec2& displacement);
    void rebalance(int iterations);
    P2AABB& getFatAABB(P2DynamicTreeNode* proxy) const { return proxy->aabb; }
    void* getUserData(P2DynamicTreeNode* proxy) const { return proxy->userData; }
    void query(P2QueryCallback& callback, const P2AABB& aabb) const;
    void rayCast(P2RayCastCallback& callback, const P2RayCastInput& input) const;
    P2DynamicTreeNode* allocateNode();
    void freeNode(P2DynamicTreeNode* node);
    void insertLeaf(P2DynamicTreeNode* leaf);
    void removeLeaf(P2DynamicTreeNode* leaf);

private:
    // Every node ever made, side by side in blocks (a walk of the tree then touches few cache
    // lines), each made in its slot when first taken.
    static constexpr int k_blockNodes = 128;
    struct NodeBlock {
        alignas(P2DynamicTreeNode) std::byte bytes[k_blockNodes * sizeof(P2DynamicTreeNode)];
    };
    std::vector<std::unique_ptr<NodeBlock>> m_nodeBlocks;
    int m_nodeCount = 0;
};

}  // namespace physics2d::collision
