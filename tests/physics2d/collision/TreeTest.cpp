/*
 * Checks the dynamic AABB tree and the broad phase built on it: fattened leaf boxes, where new
 * leaves go, when a move grows a fat box, node id and node reuse, queries and ray casts that stop
 * early, and that rebalancing keeps query results. The broad-phase tests check when a pair is
 * reported once or twice, that destroyed proxies drop out of the move buffer, and that the joint
 * pair search finds the same pairs in the same order as one query per moved proxy. Collect and
 * Pairs record what the callbacks report, and the addresses in tags serve as distinct user data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "physics2d/collision/P2DynamicTree.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "rt/TextError.h"

using namespace physics2d::collision;
using namespace physics2d::common::math;

namespace {
P2AABB box(double x0, double y0, double x1, double y1) {
    return P2AABB(P2Vec2(x0, y0), P2Vec2(x1, y1));
}

// Records each reported leaf; returning false ends the query once stopAfter hits are held, and the
// default of -1 never stops it.
struct Collect : P2QueryCallback {
    std::vector<P2DynamicTreeNode*> hits;
    int stopAfter = -1;
    bool reportProxy(P2DynamicTreeNode* p) override {
        hits.push_back(p);
        return stopAfter < 0 || static_cast<int>(hits.size()) < stopAfter;
    }
};

// Keeps the user-data pairs in the order the broad phase reports them.
struct Pairs : P2PairCallback {
    std::vector<std::pair<void*, void*>> pairs;
    void addPair(void* a, void* b) override { pairs.emplace_back(a, b); }
};

// Only the addresses are used, as distinct user-data values.
int tags[8];
}  // namespace

TEST(DynamicTree, InsertionShapeAndFattenedBoxes) {
    P2DynamicTree tree;
    // The first proxy becomes the root, its box fattened by 0.1 on every side.
    P2DynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), &tags[0]);
    EXPECT_EQ(tree.m_root, a);
    EXPECT_EQ(a->aabb.lowerBound, P2Vec2(-0.1, -0.1));
    EXPECT_EQ(a->aabb.upperBound, P2Vec2(1.1, 1.1));
    // A second leaf makes a new internal root over both, whose box is the union of the fat boxes,
    // reaching 6 + 0.1.
    P2DynamicTreeNode* b = tree.createProxy(box(5, 0, 6, 1), &tags[1]);
    ASSERT_FALSE(tree.m_root->isLeaf());
    EXPECT_EQ(tree.m_root->child1, a);
    EXPECT_EQ(tree.m_root->child2, b);
    EXPECT_EQ(tree.m_root->aabb.upperBound.x, 6.1);
    // Equidistant from both children: the new leaf goes beside child2.
    P2DynamicTreeNode* c = tree.createProxy(box(2.5, 0, 3.5, 1), &tags[2]);
    EXPECT_EQ(tree.m_root->child1, a);
    EXPECT_EQ(tree.m_root->child2, c->parent);
    // b moves down to become child1 of the new parent, which stands in b's old place as child2 of
    // the root.
    EXPECT_EQ(c->parent->child1, b);
    EXPECT_EQ(tree.getUserData(c), &tags[2]);
}

TEST(DynamicTree, MoveProxyKeepsOrGrowsTheFatBox) {
    P2DynamicTree tree;
    P2DynamicTreeNode* a = tree.createProxy(box(0, 0, 1, 1), nullptr);
    tree.createProxy(box(10, 10, 11, 11), nullptr);
    // The moved box still lies inside the fat box, so nothing changes and false is returned.
    EXPECT_FALSE(tree.moveProxy(a, box(0.05, 0.05, 1.05, 1.05), P2Vec2(0.05, 0.05)));
    EXPECT_EQ(a->aabb.upperBound, P2Vec2(1.1, 1.1));
    // Leaving the fat box re-fattens it: the displacement (1, 0) widens x by 0.1 + 2 * 1 = 2.1 on
    // both sides, while y gets only the 0.1 margin.
    EXPECT_TRUE(tree.moveProxy(a, box(2, 0, 3, 1), P2Vec2(1, 0)));
    EXPECT_NEAR(a->aabb.lowerBound.x, 2 - 2.1, 1e-15);
    EXPECT_NEAR(a->aabb.upperBound.x, 3 + 2.1, 1e-15);
    EXPECT_NEAR(a->aabb.lowerBound.y, -0.1, 1e-15);
    EXPECT_NEAR(a->aabb.upperBound.y, 1.1, 1e-15);
    EXPECT_TRUE(tree.m_root->aabb.contains(a->aabb));
    // Only leaves can be moved; moving the internal root throws rt::TextError.
    EXPECT_THROW(tree.moveProxy(tree.m_root, box(0, 0, 1, 1), P2Vec2()), rt::TextError);
}

// The insertion count of a tree that has seen 2^31 insertions wraps round instead of overflowing
// (the sanitizer build reports an overflow), and the insertion itself goes on.
TEST(DynamicTree, TheInsertionCountWrapsRoundAtTheEndOfItsRange) {
    P2DynamicTree tree;
    tree.createProxy(box(0, 0, 1, 1), nullptr);
    EXPECT_EQ(tree.m_insertionCount, 1);
    // The next insertion starts from the largest int, so it must wrap round to the smallest.
    tree.m_insertionCount = std::numeric_limits<int>::max();
    P2DynamicTreeNode* b = tree.createProxy(box(5, 0, 6, 1), nullptr);
    EXPECT_EQ(tree.m_insertionCount, std::numeric_limits<int>::min());
    EXPECT_EQ(tree.m_root->child2, b);
}

TEST(DynamicTree, NodeIdsGrowAcrossTreesAndFreedNodesAreReused) {
    int before;
    {
        // Node ids do not restart for a new tree, so t2's first node gets an id larger than t1's.
        P2DynamicTree t1;
        before = t1.createProxy(box(0, 0, 1, 1), nullptr)->id;
    }
    P2DynamicTree t2;
    P2DynamicTreeNode* n = t2.createProxy(box(0, 0, 1, 1), nullptr);
    EXPECT_GT(n->id, before);
    int id = n->id;
    t2.destroyProxy(n);
    EXPECT_EQ(t2.m_root, nullptr);
    // The freed node comes back with the same address and id.
    P2DynamicTreeNode* again = t2.createProxy(box(4, 4, 5, 5), nullptr);
    EXPECT_EQ(again, n);
    EXPECT_EQ(again->id, id);
}

TEST(DynamicTree, QueriesRayCastsAndRebalanceFindTheSameLeaves) {
    P2DynamicTree tree;
    std::vector<P2DynamicTreeNode*> leaves;
    // Forty unit boxes along the x axis, starting at x = 0, 2, 4, ... 78.
    for (int i = 0; i < 40; ++i)
        leaves.push_back(tree.createProxy(box(i * 2, 0, i * 2 + 1, 1), nullptr));
    Collect all;
    tree.query(all, box(9.5, 0, 20.5, 1));
    EXPECT_EQ(all.hits.size(), 6u);  // leaves 5..10 (fat boxes reach 0.1 beyond)
    for (P2DynamicTreeNode* h : all.hits) EXPECT_TRUE(h->isLeaf());

    Collect first;
    // Returning false after the first hit ends the query, even though all 40 leaves overlap.
    first.stopAfter = 1;
    tree.query(first, box(0, 0, 100, 1));
    EXPECT_EQ(first.hits.size(), 1u);

    // The leaves are sorted before comparing, since rebalancing may change the order in which they
    // are visited.
    tree.rebalance(50);
    Collect after;
    tree.query(after, box(9.5, 0, 20.5, 1));
    std::sort(all.hits.begin(), all.hits.end());
    std::sort(after.hits.begin(), after.hits.end());
    EXPECT_EQ(all.hits, after.hits);

    // The returned value becomes the ray's new max fraction: 1 keeps the whole ray, and 0 ends the
    // cast at once.
    struct Ray : P2RayCastCallback {
        std::vector<P2DynamicTreeNode*> hits;
        double answer = 1;
        double reportRay(const P2RayCastInput& in, P2DynamicTreeNode* p) override {
            EXPECT_EQ(in.maxFraction, 1);
            hits.push_back(p);
            return answer;
        }
    } ray;
    // The vertical line at x = 0.5 crosses only the first box.
    tree.rayCast(ray, P2RayCastInput(P2Vec2(0.5, -5), P2Vec2(0.5, 5)));
    ASSERT_EQ(ray.hits.size(), 1u);
    EXPECT_EQ(ray.hits[0], leaves[0]);
    ray.hits.clear();
    tree.rayCast(ray, P2RayCastInput(P2Vec2(-1, 0.5), P2Vec2(100, 0.5)));
    EXPECT_EQ(ray.hits.size(), 40u);
    ray.hits.clear();
    ray.answer = 0;  // stop at the first leaf
    tree.rayCast(ray, P2RayCastInput(P2Vec2(-1, 0.5), P2Vec2(100, 0.5)));
    EXPECT_EQ(ray.hits.size(), 1u);
}

TEST(BroadPhase, PairsFoundFromBothEndsAndAdjacentMerging) {
    // Proxies made in turn get increasing ids, and pairs come out with the lower-id proxy's user
    // data first.
    P2DynamicTreeBroadPhase bp;
    P2DynamicTreeNode* a = bp.createProxy(box(0, 0, 1, 1), &tags[0]);
    P2DynamicTreeNode* b = bp.createProxy(box(0.5, 0, 1.5, 1), &tags[1]);
    ASSERT_LT(a->id, b->id);
    Pairs p;
    bp.updatePairs(p);  // both moved, findings adjacent: reported once
    ASSERT_EQ(p.pairs.size(), 1u);
    EXPECT_EQ(p.pairs[0].first, &tags[0]);
    EXPECT_EQ(p.pairs[0].second, &tags[1]);
    // updatePairs empties the move buffer.
    EXPECT_TRUE(bp.m_moveBuffer.empty());

    // A third proxy overlapping a only, buffered between a and b: the (a, b) findings are no
    // longer adjacent and the pair is reported twice.
    P2DynamicTreeNode* c = bp.createProxy(box(-0.5, -0.5, 0.2, 0.2), &tags[2]);
    // The buffer is refilled by hand in the order a, c, b.
    bp.m_moveBuffer.clear();
    bp.bufferMove(a);
    bp.bufferMove(c);
    bp.bufferMove(b);
    Pairs q;
    bp.updatePairs(q);
    int ab = static_cast<int>(std::count(q.pairs.begin(), q.pairs.end(),
                                         std::make_pair<void*, void*>(&tags[0], &tags[1])));
    EXPECT_EQ(ab, 2);
    EXPECT_EQ(bp.getProxyCount(), 3);
    // testOverlap compares the fat boxes, which is why a and b overlap and b and c do not.
    EXPECT_TRUE(bp.testOverlap(a, b));
    EXPECT_FALSE(bp.testOverlap(b, c));
}

TEST(BroadPhase, DestroyedProxiesLeaveTheMoveBuffer) {
    P2DynamicTreeBroadPhase bp;
    P2DynamicTreeNode* a = bp.createProxy(box(0, 0, 1, 1), &tags[0]);
    bp.createProxy(box(0.5, 0, 1.5, 1), &tags[1]);
    // This move leaves the fat box, so a is buffered again; the move back does the same.
    bp.moveProxy(a, box(3, 0, 4, 1), P2Vec2(3, 0));   // buffered a second time
    bp.moveProxy(a, box(0, 0, 1, 1), P2Vec2(-3, 0));  // and a third
    bp.destroyProxy(a);
    // The freed node is taken by a new, far away proxy before pairs are updated.
    P2DynamicTreeNode* d = bp.createProxy(box(50, 50, 51, 51), &tags[3]);
    EXPECT_EQ(d, a);
    Pairs p;
    bp.updatePairs(p);
    EXPECT_TRUE(p.pairs.empty());
    EXPECT_EQ(bp.getProxyCount(), 2);
}

// The joint search over the whole tree must report exactly the findings of one query per moved
// proxy, in the same order (pair order decides contact order, hence the simulation's results).
TEST(BroadPhase, JointPairSearchMatchesQueriesInOrder) {
    struct Case {
        const char* name;
        int proxies;
        double spread;   // boxes placed in [0, spread) squared
        double maxSize;  // box sides in [0.05, maxSize)
        int moves;       // proxies moved after creation, before the search (some more than once)
        int destroys;    // proxies destroyed (their nodes reused by new ones) before the search
    };
    const Case cases[] = {
        {"empty tree", 0, 10, 1, 0, 0},
        {"one proxy", 1, 10, 1, 0, 0},
        {"sparse, all new", 60, 100, 1, 0, 0},
        {"crowded, all new", 300, 12, 1.5, 0, 0},
        {"a few large boxes over many", 200, 20, 8, 0, 0},
        {"moves and destroys", 250, 15, 1.2, 150, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes each case rebuild the same boxes on every run.
        std::mt19937 rng(77);
        std::uniform_real_distribution<double> pos(0, c.spread), size(0.05, c.maxSize);
        auto randomBox = [&] {
            double x = pos(rng), y = pos(rng);
            return box(x, y, x + size(rng), y + size(rng));
        };
        P2DynamicTreeBroadPhase bp;
        std::vector<P2DynamicTreeNode*> proxies;
        for (int i = 0; i < c.proxies; ++i)
            proxies.push_back(bp.createProxy(randomBox(), &tags[0]));
        // Identical and edge-to-edge boxes: overlap ties must be judged alike by both searches.
        if (c.proxies > 1) {
            // A proxy whose box equals proxy 0's fat box gives an exact tie.
            proxies.push_back(bp.createProxy(bp.getFatAABB(proxies[0]), &tags[1]));
            P2AABB b = bp.getFatAABB(proxies[1]);
            // This box starts 0.1 past proxy 1's fat box, so once fattened by 0.1 its left side
            // touches that box edge to edge.
            proxies.push_back(bp.createProxy(
                box(b.upperBound.x + 0.1, b.lowerBound.y, b.upperBound.x + 1, b.upperBound.y),
                &tags[2]));
        }
        if (c.moves > 0 || c.destroys > 0) {
            Pairs ignored;
            // Pairs are updated once to empty the move buffer, so that only the moves, destroys
            // and new proxies below are buffered.
            bp.updatePairs(ignored);
            std::uniform_int_distribution<int> pick(0, static_cast<int>(proxies.size()) - 1);
            for (int i = 0; i < c.moves; ++i) {
                P2DynamicTreeNode* p = proxies[pick(rng)];
                P2AABB b = randomBox();
                // The displacement runs from the old fat box's lower corner to the new box's lower
                // corner.
                bp.moveProxy(p, b,
                             P2Vec2(b.lowerBound.x - p->aabb.lowerBound.x,
                                    b.lowerBound.y - p->aabb.lowerBound.y));
            }
            for (int i = 0; i < c.destroys; ++i) {
                int k = pick(rng);
                // Each destroyed node is taken by the newly created proxy, which gets the tag
                // tags[3].
                bp.destroyProxy(proxies[k]);
                proxies[k] = bp.createProxy(randomBox(), &tags[3]);
            }
        }
        // Both searches fill m_pairBuffer and m_pairCount, so each result is copied out before the
        // next search overwrites it.
        bp.findPairsByQueries();
        std::vector<std::pair<P2DynamicTreeNode*, P2DynamicTreeNode*>> byQueries;
        for (int i = 0; i < bp.m_pairCount; ++i)
            byQueries.emplace_back(bp.m_pairBuffer[i].proxyA, bp.m_pairBuffer[i].proxyB);
        bp.findPairsTogether();
        std::vector<std::pair<P2DynamicTreeNode*, P2DynamicTreeNode*>> together;
        for (int i = 0; i < bp.m_pairCount; ++i)
            together.emplace_back(bp.m_pairBuffer[i].proxyA, bp.m_pairBuffer[i].proxyB);
        EXPECT_EQ(together, byQueries);
        // Expecting at least one pair keeps the comparison from passing on two empty lists.
        if (c.proxies > 1) {
            EXPECT_FALSE(byQueries.empty());
        }
    }
}
