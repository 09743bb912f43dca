/*
 * Maintains a binary tree whose leaves hold fattened boxes and whose inner nodes hold the union of
 * their children's boxes. Nodes live in fixed heap blocks and are recycled through a free list
 * linked by parent. createProxy, moveProxy and rebalance all go through removeLeaf and insertLeaf,
 * which keep every inner box enclosing its children. query and rayCast walk the tree with an
 * explicit stack and prune subtrees whose boxes miss.
 */
#include "physics2d/collision/P2DynamicTree.h"

#include <cmath>
#include <new>
#include <type_traits>

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Vec2;

// Blocks are freed without running the nodes' destructors.
static_assert(std::is_trivially_destructible_v<P2DynamicTreeNode>);

namespace {
// An explicit traversal stack: a fixed block on the call stack, spilling to the heap only for
// unusually deep trees.
class NodeStack {
public:
    void push(P2DynamicTreeNode* n) {
        if (count_ < kFixed)
            fixed_[count_] = n;
        else
            overflow_.push_back(n);
        ++count_;
    }
    P2DynamicTreeNode* pop() {
        // The stack is strictly last in, first out, so once count_ drops below kFixed the element
        // is in the fixed array; the overflow vector holds only the entries past the first 256.
        --count_;
        if (count_ < kFixed) return fixed_[count_];
        P2DynamicTreeNode* n = overflow_.back();
        overflow_.pop_back();
        return n;
    }
    bool empty() const { return count_ == 0; }

private:
    static constexpr int kFixed = 256;
    P2DynamicTreeNode* fixed_[kFixed];
    std::vector<P2DynamicTreeNode*> overflow_;
    int count_ = 0;
};
}  // namespace

P2DynamicTreeNode* P2DynamicTree::createProxy(const P2AABB& aabb, void* userData) {
    P2DynamicTreeNode* node = allocateNode();
    const double ext = P2Settings::p2_aabbExtension;
    // The box is fattened by ext on every side, so ext 0.1 turns the x range [0, 1] into [-0.1,
    // 1.1] and small motions stay inside it.
    node->aabb.lowerBound.set(aabb.lowerBound.x - ext, aabb.lowerBound.y - ext);
    node->aabb.upperBound.set(aabb.upperBound.x + ext, aabb.upperBound.y + ext);
    node->userData = userData;
    insertLeaf(node);
    return node;
}

void P2DynamicTree::destroyProxy(P2DynamicTreeNode* proxy) {
    removeLeaf(proxy);
    // The user data (a fixture) may be gone once its proxy is: a free node holds none, so that a
    // node read by name from the free list or an old pair never hands out a dangling fixture.
    proxy->userData = nullptr;
    freeNode(proxy);
}

bool P2DynamicTree::moveProxy(P2DynamicTreeNode* proxy, const P2AABB& aabb,
                              const P2Vec2& displacement) {
    P2Settings::p2Assert(proxy->isLeaf());
    // When the tight box is still inside the fat one, the tree needs no change, which keeps most
    // moves cheap.
    if (proxy->aabb.contains(aabb)) return false;
    removeLeaf(proxy);
    // The margin grows with the motion on each axis and applies to both sides: with extension 0.1,
    // multiplier 2 and displacement.x -0.5, extendX is 0.1 + 2 * 0.5 = 1.1.
    double extendX =
        P2Settings::p2_aabbExtension + P2Settings::p2_aabbMultiplier * P2Math::abs(displacement.x);
    double extendY =
        P2Settings::p2_aabbExtension + P2Settings::p2_aabbMultiplier * P2Math::abs(displacement.y);
    proxy->aabb.lowerBound.set(aabb.lowerBound.x - extendX, aabb.lowerBound.y - extendY);
    proxy->aabb.upperBound.set(aabb.upperBound.x + extendX, aabb.upperBound.y + extendY);
    insertLeaf(proxy);
    return true;
}

void P2DynamicTree::rebalance(int iterations) {
    if (!m_root) return;
    for (int i = 0; i < iterations; ++i) {
        P2DynamicTreeNode* node = m_root;
        unsigned bit = 0;
        while (!node->isLeaf()) {
            // Bits of m_path choose the child at each level, cycling through 32 bits; m_path 5
            // (binary 101) goes child2, child1, child2. Incrementing m_path afterwards sends the
            // next iteration down a different path.
            node = ((m_path >> bit) & 1u) ? node->child2 : node->child1;
            bit = (bit + 1) & 31u;
        }
        ++m_path;
        removeLeaf(node);
        insertLeaf(node);
    }
}

void P2DynamicTree::query(P2QueryCallback& callback, const P2AABB& aabb) const {
    if (!m_root || !m_root->aabb.testOverlap(aabb)) return;
    NodeStack stack;
    stack.push(m_root);
    while (!stack.empty()) {
        P2DynamicTreeNode* node = stack.pop();
        if (node->isLeaf()) {
            // A false return from the callback ends the whole query.
            if (!callback.reportProxy(node)) return;
            continue;
        }
        // Children are tested before they are pushed rather than after they are popped: the
        // same nodes are visited in the same order (child2 first), with fewer stack moves.
        P2DynamicTreeNode* child1 = node->child1;
        P2DynamicTreeNode* child2 = node->child2;
        if (child1->aabb.testOverlap(aabb)) stack.push(child1);
        if (child2->aabb.testOverlap(aabb)) stack.push(child2);
    }
}

void P2DynamicTree::rayCast(P2RayCastCallback& callback, const P2RayCastInput& input) const {
    if (!m_root) return;
    const P2Vec2& p1 = input.p1;
    const P2Vec2& p2 = input.p2;
    P2Vec2 r(p2.x - p1.x, p2.y - p1.y);
    r.normalize();
    // v is perpendicular to the ray, and absV·h is the box's half-width projected onto v. The
    // separation below is the distance from the box centre to the ray's line minus that
    // half-width, so a positive value means the line misses the box.
    P2Vec2 v(-r.y, r.x);
    P2Vec2 absV(P2Math::abs(v.x), P2Math::abs(v.y));
    double maxFraction = input.maxFraction;
    P2AABB segmentAABB;
    auto setSegment = [&](double fraction) {
        double tx = p1.x + fraction * (p2.x - p1.x), ty = p1.y + fraction * (p2.y - p1.y);
        segmentAABB.lowerBound.set(P2Math::min(p1.x, tx), P2Math::min(p1.y, ty));
        segmentAABB.upperBound.set(P2Math::max(p1.x, tx), P2Math::max(p1.y, ty));
    };
    setSegment(maxFraction);

    NodeStack stack;
    stack.push(m_root);
    while (!stack.empty()) {
        P2DynamicTreeNode* node = stack.pop();
        if (!node->aabb.testOverlap(segmentAABB)) continue;
        P2Vec2 c = node->aabb.getCenter();
        P2Vec2 h = node->aabb.getExtents();
        double separation =
            P2Math::abs(v.x * (p1.x - c.x) + v.y * (p1.y - c.y)) - absV.x * h.x - absV.y * h.y;
        if (separation > 0) continue;
        if (node->isLeaf()) {
            P2RayCastInput subInput(p1, p2, input.maxFraction);
            double value = callback.reportRay(subInput, node);
            // A returned fraction of 0 stops the cast. Any other value becomes maxFraction and
            // reshapes the segment box used to prune the remaining nodes.
            if (value == 0) return;
            maxFraction = value;
            setSegment(maxFraction);
        } else {
            stack.push(node->child1);
            stack.push(node->child2);
        }
    }
}

P2DynamicTreeNode* P2DynamicTree::allocateNode() {
    if (m_freeList) {
        P2DynamicTreeNode* node = m_freeList;
        // The free list is linked through parent; the links are cleared here because freeNode
        // leaves child1 and child2 as they were.
        m_freeList = node->parent;
        node->parent = nullptr;
        node->child1 = nullptr;
        node->child2 = nullptr;
        return node;
    }
    // A new block is added only when every slot made so far is in use. Each block is a separate
    // heap allocation, so node pointers stay valid as m_nodeBlocks grows.
    if (m_nodeCount == static_cast<int>(m_nodeBlocks.size()) * k_blockNodes)
        m_nodeBlocks.push_back(std::make_unique<NodeBlock>());
    // The slot index m_nodeCount splits into block and offset: 130 with 128 per block is block 1,
    // offset 2.
    std::byte* slot = m_nodeBlocks[m_nodeCount / k_blockNodes]->bytes +
                      (m_nodeCount % k_blockNodes) * sizeof(P2DynamicTreeNode);
    ++m_nodeCount;
    // The constructor runs once per slot and gives it a new id; a node reused from the free list
    // keeps its old id.
    return new (slot) P2DynamicTreeNode();
}

void P2DynamicTree::freeNode(P2DynamicTreeNode* node) {
    node->parent = m_freeList;
    m_freeList = node;
}

void P2DynamicTree::insertLeaf(P2DynamicTreeNode* leaf) {
    // A statistic only: a very long run wraps it round rather than overflow.
    m_insertionCount = static_cast<int>(static_cast<unsigned>(m_insertionCount) + 1u);
    if (!m_root) {
        m_root = leaf;
        m_root->parent = nullptr;
        return;
    }
    P2Vec2 center = leaf->aabb.getCenter();
    P2DynamicTreeNode* sibling = m_root;
    while (!sibling->isLeaf()) {
        P2DynamicTreeNode* child1 = sibling->child1;
        P2DynamicTreeNode* child2 = sibling->child2;
        P2Vec2 c1 = child1->aabb.getCenter();
        P2Vec2 c2 = child2->aabb.getCenter();
        double norm1 = P2Math::abs(c1.x - center.x) + P2Math::abs(c1.y - center.y);
        double norm2 = P2Math::abs(c2.x - center.x) + P2Math::abs(c2.y - center.y);
        // Descends to the child whose centre is nearer the new leaf by Manhattan distance; ties go
        // to child2.
        sibling = norm1 < norm2 ? child1 : child2;
    }

    // The sibling is replaced by a new inner node holding both the sibling and the leaf; inner
    // nodes carry no user data.
    P2DynamicTreeNode* node1 = sibling->parent;
    P2DynamicTreeNode* node2 = allocateNode();
    node2->parent = node1;
    node2->userData = nullptr;
    node2->aabb.combine(leaf->aabb, sibling->aabb);
    node2->child1 = sibling;
    node2->child2 = leaf;
    sibling->parent = node2;
    leaf->parent = node2;

    // The sibling was the root, so the new inner node becomes the root and has no ancestors to
    // enlarge.
    if (!node1) {
        m_root = node2;
        return;
    }
    if (node1->child1 == sibling)
        node1->child1 = node2;
    else
        node1->child2 = node2;
    P2DynamicTreeNode* below = node2;
    P2DynamicTreeNode* node = node1;
    while (node) {
        // Ancestors are enlarged bottom up until one already contains the box below it, since
        // every box above it then contains it too.
        if (node->aabb.contains(below->aabb)) break;
        node->aabb.combine(node->child1->aabb, node->child2->aabb);
        below = node;
        node = node->parent;
    }
}

void P2DynamicTree::removeLeaf(P2DynamicTreeNode* leaf) {
    if (leaf == m_root) {
        m_root = nullptr;
        return;
    }
    P2DynamicTreeNode* node2 = leaf->parent;
    P2DynamicTreeNode* node1 = node2->parent;
    // The leaf's parent is removed, and its sibling takes the parent's place.
    P2DynamicTreeNode* sibling = node2->child1 == leaf ? node2->child2 : node2->child1;
    if (node1) {
        if (node1->child1 == node2)
            node1->child1 = sibling;
        else
            node1->child2 = sibling;
        sibling->parent = node1;
        freeNode(node2);
        while (node1) {
            P2AABB oldAABB = node1->aabb;
            node1->aabb.combine(node1->child1->aabb, node1->child2->aabb);
            // Ancestor boxes are recomputed only until one fits inside its old box, since the
            // boxes above still enclose it.
            if (oldAABB.contains(node1->aabb)) break;
            node1 = node1->parent;
        }
    } else {
        m_root = sibling;
        sibling->parent = nullptr;
        freeNode(node2);
    }
}

}  // namespace physics2d::collision
