#include "physics2d/collision/P2DynamicTreeBroadPhase.h"

#include <algorithm>

namespace physics2d::collision {

P2DynamicTreeNode* P2DynamicTreeBroadPhase::createProxy(const P2AABB& aabb, void* userData) {
    P2DynamicTreeNode* proxy = m_tree.createProxy(aabb, userData);
    ++m_proxyCount;
    bufferMove(proxy);
    return proxy;
}

void P2DynamicTreeBroadPhase::destroyProxy(P2DynamicTreeNode* proxy) {
    unBufferMove(proxy);
    --m_proxyCount;
    m_tree.destroyProxy(proxy);
}

void P2DynamicTreeBroadPhase::moveProxy(P2DynamicTreeNode* proxy, const P2AABB& aabb,
                                        const common::math::P2Vec2& displacement) {
    if (m_tree.moveProxy(proxy, aabb, displacement)) bufferMove(proxy);
}

void P2DynamicTreeBroadPhase::unBufferMove(P2DynamicTreeNode* proxy) {
    // Every entry goes: a proxy buffered more than once and then destroyed must not be queried
    // (its node may already serve another fixture).
    m_moveBuffer.erase(std::remove(m_moveBuffer.begin(), m_moveBuffer.end(), proxy), m_moveBuffer.end());
}

bool P2DynamicTreeBroadPhase::reportProxy(P2DynamicTreeNode* proxy) {
    if (proxy == m_queryProxy) return true;
    if (m_pairCount == static_cast<int>(m_pairBuffer.size())) m_pairBuffer.emplace_back();
    P2DynamicTreePair& pair = m_pairBuffer[m_pairCount];
    if (proxy->id < m_queryProxy->id) {
        pair.proxyA = proxy;
        pair.proxyB = m_queryProxy;
    } else {
        pair.proxyA = m_queryProxy;
        pair.proxyB = proxy;
    }
    ++m_pairCount;
    return true;
}

void P2DynamicTreeBroadPhase::updatePairs(P2PairCallback& callback) {
    m_pairCount = 0;
    for (P2DynamicTreeNode* queryProxy : m_moveBuffer) {
        m_queryProxy = queryProxy;
        m_tree.query(*this, queryProxy->aabb);
    }
    m_queryProxy = nullptr;
    m_moveBuffer.clear();
    int i = 0;
    while (i < m_pairCount) {
        P2DynamicTreePair& primaryPair = m_pairBuffer[i];
        callback.addPair(primaryPair.proxyA->userData, primaryPair.proxyB->userData);
        ++i;
        while (i < m_pairCount) {
            P2DynamicTreePair& pair = m_pairBuffer[i];
            if (pair.proxyA != primaryPair.proxyA || pair.proxyB != primaryPair.proxyB) break;
            ++i;
        }
    }
}

}  // namespace physics2d::collision
