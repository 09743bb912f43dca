#include "physics2d/collision/P2DynamicTreeBroadPhase.h"

#include <algorithm>

#include "physics2d/common/P2Growth.h"

namespace physics2d::collision {

namespace {
double halfPerimeter(const P2AABB& box) {
    return box.upperBound.x - box.lowerBound.x + box.upperBound.y - box.lowerBound.y;
}

// Gives v room for count elements, written once now so that its memory is mapped; the elements
// it holds stay as they are. Room at least doubles, so readying it for a growing count is cheap.
template <class T>
void readyRoom(std::vector<T>& v, std::size_t count) {
    if (v.capacity() >= count) return;
    std::size_t size = v.size();
    v.resize(std::max(count, 2 * v.capacity()));
    v.resize(size);
}

// Findings per proxy that a crowded heap of shapes typically makes (a pair counts twice when both
// of its proxies moved).
constexpr std::size_t k_findingsPerProxy = 8;

constexpr int k_prefetchAhead = 8;
}  // namespace

P2DynamicTreeNode* P2DynamicTreeBroadPhase::createProxy(const P2AABB& aabb, void* userData) {
    P2DynamicTreeNode* proxy = m_tree.createProxy(aabb, userData);
    ++m_proxyCount;
    bufferMove(proxy);
    readyFor(m_proxyCount);
    return proxy;
}

void P2DynamicTreeBroadPhase::readyFor(int proxyCount) {
    auto proxies = static_cast<std::size_t>(proxyCount);
    std::size_t findings = k_findingsPerProxy * proxies;
    common::growTo(m_pairBuffer, static_cast<long long>(findings));
    readyRoom(m_moveBuffer, proxies);
    readyRoom(m_leaves, proxies);
    readyRoom(m_innerNodes, proxies);
    readyRoom(m_nodePairs, std::size_t{256});
    readyRoom(m_findings, findings);
    readyRoom(m_sortedFindings, findings);
    readyRoom(m_firstFinding, proxies + 1);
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
    m_moveBuffer.erase(std::remove(m_moveBuffer.begin(), m_moveBuffer.end(), proxy),
                       m_moveBuffer.end());
}

void P2DynamicTreeBroadPhase::addFinding(P2DynamicTreeNode* proxy, P2DynamicTreeNode* queryProxy) {
    if (m_pairCount == static_cast<int>(m_pairBuffer.size())) m_pairBuffer.emplace_back();
    P2DynamicTreePair& pair = m_pairBuffer[m_pairCount];
    if (proxy->id < queryProxy->id) {
        pair.proxyA = proxy;
        pair.proxyB = queryProxy;
    } else {
        pair.proxyA = queryProxy;
        pair.proxyB = proxy;
    }
    ++m_pairCount;
}

bool P2DynamicTreeBroadPhase::reportProxy(P2DynamicTreeNode* proxy) {
    if (proxy != m_queryProxy) addFinding(proxy, m_queryProxy);
    return true;
}

void P2DynamicTreeBroadPhase::findPairsByQueries() {
    m_pairCount = 0;
    for (P2DynamicTreeNode* queryProxy : m_moveBuffer) {
        m_queryProxy = queryProxy;
        m_tree.query(*this, queryProxy->aabb);
    }
    m_queryProxy = nullptr;
}

void P2DynamicTreeBroadPhase::findPairsTogether() {
    m_pairCount = 0;
    m_leaves.clear();
    m_findings.clear();
    P2DynamicTreeNode* root = m_tree.m_root;
    if (!root) return;
    // Number the leaves in the order a query meets them: depth first, child2 before child1. The
    // inner nodes met on the way are kept for the next walk.
    m_innerNodes.clear();
    m_nodePairs.clear();
    m_nodePairs.emplace_back(root, nullptr);
    while (!m_nodePairs.empty()) {
        P2DynamicTreeNode* node = m_nodePairs.back().first;
        m_nodePairs.pop_back();
        if (node->isLeaf()) {
            node->queryOrder = static_cast<int>(m_leaves.size());
            m_leaves.push_back(node);
            continue;
        }
        m_innerNodes.push_back(node);
        m_nodePairs.emplace_back(node->child1, nullptr);
        m_nodePairs.emplace_back(node->child2, nullptr);
    }
    // Every pair of overlapping leaves, found once, from each inner node's pair of subtrees. An
    // inner box holds its children's, so pruning two subtrees whose boxes miss loses no pair:
    // these are exactly the leaves the queries would report.
    for (P2DynamicTreeNode* inner : m_innerNodes) {
        m_nodePairs.emplace_back(inner->child1, inner->child2);
        while (!m_nodePairs.empty()) {
            P2DynamicTreeNode* a = m_nodePairs.back().first;
            P2DynamicTreeNode* b = m_nodePairs.back().second;
            m_nodePairs.pop_back();
            if (!a->aabb.testOverlap(b->aabb)) continue;
            if (a->isLeaf() && b->isLeaf()) {
                m_findings.push_back({a->queryOrder, b->queryOrder});
                m_findings.push_back({b->queryOrder, a->queryOrder});
                continue;
            }
            // Open the larger box (by half perimeter), or the one that is not a leaf.
            bool openA =
                b->isLeaf() || (!a->isLeaf() && halfPerimeter(a->aabb) > halfPerimeter(b->aabb));
            if (openA) {
                m_nodePairs.emplace_back(a->child1, b);
                m_nodePairs.emplace_back(a->child2, b);
            } else {
                m_nodePairs.emplace_back(a, b->child1);
                m_nodePairs.emplace_back(a, b->child2);
            }
        }
    }
    // Sort the findings by querying leaf, then partner in query order: two stable counting passes.
    const int leafCount = static_cast<int>(m_leaves.size());
    const std::size_t findingCount = m_findings.size();
    m_sortedFindings.resize(findingCount);
    m_firstFinding.assign(leafCount + 1, 0);
    for (const Finding& f : m_findings) ++m_firstFinding[f.partner + 1];
    for (int i = 0; i < leafCount; ++i) m_firstFinding[i + 1] += m_firstFinding[i];
    for (const Finding& f : m_findings) m_sortedFindings[m_firstFinding[f.partner]++] = f;
    m_firstFinding.assign(leafCount + 1, 0);
    for (const Finding& f : m_sortedFindings) ++m_firstFinding[f.query + 1];
    for (int i = 0; i < leafCount; ++i) m_firstFinding[i + 1] += m_firstFinding[i];
    for (const Finding& f : m_sortedFindings) m_findings[m_firstFinding[f.query]++] = f;
    // m_firstFinding[i] now ends leaf i's run, which starts where leaf i - 1's ends.
    for (P2DynamicTreeNode* queryProxy : m_moveBuffer) {
        int q = queryProxy->queryOrder;
        int end = m_firstFinding[q];
        for (int k = q > 0 ? m_firstFinding[q - 1] : 0; k < end; ++k)
            addFinding(m_leaves[m_findings[k].partner], queryProxy);
    }
}

void P2DynamicTreeBroadPhase::updatePairs(P2PairCallback& callback) {
    // Joint search when at least half of the proxies moved; both give the same findings.
    if (2 * m_moveBuffer.size() >= static_cast<std::size_t>(m_proxyCount) && m_proxyCount >= 32)
        findPairsTogether();
    else
        findPairsByQueries();
    m_moveBuffer.clear();
    int i = 0;
    while (i < m_pairCount) {
        // The callback reads each pair's user data; that of a pair a few places ahead is fetched
        // meanwhile (many new pairs at once are otherwise bound by memory latency).
        if (i + k_prefetchAhead < m_pairCount) {
            __builtin_prefetch(m_pairBuffer[i + k_prefetchAhead].proxyA->userData);
            __builtin_prefetch(m_pairBuffer[i + k_prefetchAhead].proxyB->userData);
        }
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
