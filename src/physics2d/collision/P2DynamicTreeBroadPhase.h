#pragma once
// The broad phase over a dynamic tree: a buffer of moved proxies and a reused pair buffer.

#include <utility>
#include <vector>

#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2DynamicTree.h"
#include "physics2d/collision/P2DynamicTreePair.h"

namespace physics2d::collision {

class P2DynamicTreeBroadPhase : public IBroadPhase, private P2QueryCallback {
public:
    P2DynamicTree m_tree;
    int m_proxyCount = 0;
    std::vector<P2DynamicTreeNode*> m_moveBuffer;
    std::vector<P2DynamicTreePair> m_pairBuffer;
    int m_pairCount = 0;

    P2DynamicTreeNode* createProxy(const P2AABB& aabb, void* userData) override;
    // Destroys the proxy and drops every entry it has in the move buffer.
    void destroyProxy(P2DynamicTreeNode* proxy) override;
    void moveProxy(P2DynamicTreeNode* proxy, const P2AABB& aabb,
                   const common::math::P2Vec2& displacement) override;
    bool testOverlap(P2DynamicTreeNode* proxyA, P2DynamicTreeNode* proxyB) const override {
        return proxyA->aabb.testOverlap(proxyB->aabb);
    }
    void* getUserData(P2DynamicTreeNode* proxy) const override { return m_tree.getUserData(proxy); }
    P2AABB& getFatAABB(P2DynamicTreeNode* proxy) const override { return m_tree.getFatAABB(proxy); }
    int getProxyCount() const override { return m_proxyCount; }
    // Reports candidate pairs of the moved proxies in buffer order, merging adjacent duplicates.
    void updatePairs(P2PairCallback& callback) override;
    // Readies the buffers for the pairs that proxyCount proxies typically make, so that the first
    // step of a new scene finds their memory already mapped (called as proxies are created).
    void readyFor(int proxyCount);
    // Fill m_pairBuffer with the findings of the moved proxies (m_pairCount of them) in the order
    // updatePairs reports them, leaving the move buffer as it is. The first queries the tree once
    // per moved proxy; the second finds every overlapping pair of leaves in one walk of the tree,
    // then lists each moved proxy's partners in the order its query would meet them: the same
    // findings in the same order, far cheaper when most proxies moved (a scene just built).
    void findPairsByQueries();
    void findPairsTogether();
    void query(P2QueryCallback& callback, const P2AABB& aabb) const override {
        m_tree.query(callback, aabb);
    }
    void rayCast(P2RayCastCallback& callback, const P2RayCastInput& input) const override {
        m_tree.rayCast(callback, input);
    }
    void validate() const override {}
    void rebalance(int iterations) override { m_tree.rebalance(iterations); }
    void bufferMove(P2DynamicTreeNode* proxy) { m_moveBuffer.push_back(proxy); }
    void unBufferMove(P2DynamicTreeNode* proxy);
    static int comparePairs(const P2DynamicTreePair&, const P2DynamicTreePair&) { return 0; }

private:
    bool reportProxy(P2DynamicTreeNode* proxy) override;
    void addFinding(P2DynamicTreeNode* proxy, P2DynamicTreeNode* queryProxy);
    P2DynamicTreeNode* m_queryProxy = nullptr;
    // Scratch of findPairsTogether, grown on demand and reused.
    struct Finding {
        int query, partner;  // the leaves' query orders
    };
    std::vector<P2DynamicTreeNode*> m_leaves;  // by query order
    std::vector<P2DynamicTreeNode*> m_innerNodes;
    std::vector<std::pair<P2DynamicTreeNode*, P2DynamicTreeNode*>> m_nodePairs;  // walk stack
    std::vector<Finding> m_findings, m_sortedFindings;
    std::vector<int> m_firstFinding;  // by query order, one past the end after the last
};

}  // namespace physics2d::collision
