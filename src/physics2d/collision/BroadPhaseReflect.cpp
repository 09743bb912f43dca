// The dynamic tree, its nodes and pairs, and the broad phase by name, for scripts and data.
//
// Nodes by name are live and keep their tree alive. Queries, ray casts and pair updates call a
// script function in place of the step's callback objects. A tree or broad phase made by name
// holds the script's values as user data; one a world owns holds its fixtures and is changed by
// that world only: by name it is read and queried. What the tree and the broad phase keep in step
// (links, ids, user data, counts, buffers, pairs) reads by name and is not written.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "physics2d/P2Classes.h"
#include "physics2d/collision/IBroadPhase.h"
#include "physics2d/collision/P2DynamicTree.h"
#include "physics2d/collision/P2DynamicTreeBroadPhase.h"
#include "physics2d/collision/P2DynamicTreeNode.h"
#include "physics2d/collision/P2DynamicTreePair.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "rt/List.h"
#include "rt/MemberAccess.h"
#include "rt/Trace.h"

namespace physics2d::collision {

using common::math::P2Vec2;

namespace {

constexpr std::string_view kUnit = "P2DynamicTree";

// ---- user data -------------------------------------------------------------------------------

// The values scripts gave proxies, each held until its proxy is destroyed by name. The tree
// keeps the holder's address as its untyped user data; any other user data is a world's fixture.
std::unordered_map<const void*, std::unique_ptr<rt::Value>>& heldUserData() {
    static std::unordered_map<const void*, std::unique_ptr<rt::Value>> held;
    return held;
}

void* holdUserData(const rt::Value& v) {
    if (v.isNull()) return nullptr;
    auto holder = std::make_unique<rt::Value>(v);
    void* key = holder.get();
    heldUserData().emplace(key, std::move(holder));
    return key;
}

void releaseUserData(void* userData) {
    heldUserData().erase(userData);
}

rt::Value userDataValue(void* userData) {
    if (!userData) return {};
    auto& held = heldUserData();
    if (auto it = held.find(userData); it != held.end()) return *it->second;
    return rt::Conv<dynamics::P2Fixture*>::to(static_cast<dynamics::P2Fixture*>(userData));
}

// ---- guards ----------------------------------------------------------------------------------

// A tree or broad phase is changed by name only when it was made by name (its box owns it).
bool changeable(rt::Object& o, const char* operation) {
    if (rt::ownerOf(o).use_count() > 0) return true;
    rt::trace(kUnit, 0,
              std::string("A world's broad phase is changed by its world only: ") + operation +
                  " by name does nothing");
    return false;
}

bool sameOwner(const std::shared_ptr<void>& a, const std::shared_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The trees of broad phases made by name, as handed out by their m_tree, with the broad phase's
// owner. Such a tree is changed through its broad phase only: the broad phase's proxy count and
// move buffer follow the proxies of its tree.
std::map<const P2DynamicTree*, std::weak_ptr<void>>& phaseTrees() {
    static std::map<const P2DynamicTree*, std::weak_ptr<void>> trees;
    return trees;
}

bool changeableTree(rt::Object& o, const P2DynamicTree& t, const char* operation) {
    if (!changeable(o, operation)) return false;
    auto it = phaseTrees().find(&t);
    if (it == phaseTrees().end() || it->second.expired()) return true;
    rt::trace(kUnit, 0,
              std::string("A broad phase's tree is changed through its broad phase: ") + operation +
                  " by name does nothing");
    return false;
}

// The broad phases whose updatePairs by name is reporting pairs to a script function: the pair
// buffer it walks stays as it is until it returns, so their changes by name wait until then.
std::set<const IBroadPhase*>& reporting() {
    static std::set<const IBroadPhase*> phases;
    return phases;
}

bool changeablePhase(rt::Object& o, const IBroadPhase& bp, const char* operation) {
    if (!changeable(o, operation)) return false;
    if (!reporting().count(&bp)) return true;
    rt::trace(kUnit, 0,
              std::string("A broad phase reporting its pairs is not changed: ") + operation +
                  " by name does nothing");
    return false;
}

bool inTree(const P2DynamicTree& tree, const P2DynamicTreeNode* node) {
    if (!node || !tree.m_root) return false;
    while (node->parent) node = node->parent;
    return node == tree.m_root;
}

bool onFreeList(const P2DynamicTree& tree, const P2DynamicTreeNode* node) {
    for (const P2DynamicTreeNode* n = tree.m_freeList; n; n = n->parent) {
        if (n == node) return true;
    }
    return false;
}

// A leaf of this tree (a proxy), or a node of it that is neither in it nor free.
bool isProxyOf(const P2DynamicTree& tree, const P2DynamicTreeNode* node) {
    return node && node->isLeaf() && inTree(tree, node);
}
bool isDetached(const P2DynamicTree& tree, const P2DynamicTreeNode* node) {
    return node && node->isLeaf() && !inTree(tree, node) && !onFreeList(tree, node);
}

// A node given by name that this tree made (its box shares the tree's owner), else nullptr: only
// such a node may join the tree or its free list, which must not come to hold another tree's.
P2DynamicTreeNode* nodeOfTree(rt::Object& o, const rt::Value& v) {
    const rt::Box* b = rt::boxOf(v, rt::classOf<P2DynamicTreeNode>());
    if (!b || !sameOwner(b->root(), rt::ownerOf(o))) return nullptr;
    return rt::unbox<P2DynamicTreeNode>(*b);
}

P2DynamicTree* treeOf(IBroadPhase& bp) {
    auto* impl = dynamic_cast<P2DynamicTreeBroadPhase*>(&bp);
    return impl ? &impl->m_tree : nullptr;
}

rt::Value nodeValue(rt::Object& owner, P2DynamicTreeNode* node) {
    return node ? rt::partOf(owner, *node) : rt::Value();
}

// A node link (a tree's root or free list, a node's parent or child, a pair's proxy) read by name
// as the live node; such links are the tree's to set.
template <auto Link, class C>
rt::Value linkOf(rt::Object& o, C& owner) {
    return nodeValue(o, owner.*Link);
}

// ---- script callbacks ------------------------------------------------------------------------

// Each leaf found goes to the function; a false (or missing) answer ends the query.
class ScriptQuery final : public P2QueryCallback {
public:
    ScriptQuery(rt::Object& owner, const rt::Function& fn) : owner_(owner), fn_(fn) {}
    bool reportProxy(P2DynamicTreeNode* proxy) override {
        return rt::Conv<bool>::from(fn_.call({nodeValue(owner_, proxy)}));
    }

private:
    rt::Object& owner_;
    const rt::Function& fn_;
};

// The function gets the ray and the leaf and answers the new maximum fraction (0 ends the cast).
class ScriptRayCast final : public P2RayCastCallback {
public:
    ScriptRayCast(rt::Object& owner, const rt::Function& fn) : owner_(owner), fn_(fn) {}
    double reportRay(const P2RayCastInput& input, P2DynamicTreeNode* proxy) override {
        return rt::Conv<double>::from(
            fn_.call({rt::Conv<P2RayCastInput>::to(input), nodeValue(owner_, proxy)}));
    }

private:
    rt::Object& owner_;
    const rt::Function& fn_;
};

// The function gets the user data of the two proxies of each pair.
class ScriptPairs final : public P2PairCallback {
public:
    explicit ScriptPairs(const rt::Function& fn) : fn_(fn) {}
    void addPair(void* userDataA, void* userDataB) override {
        fn_.call({userDataValue(userDataA), userDataValue(userDataB)});
    }

private:
    const rt::Function& fn_;
};

// ---- the tree's operations by name -------------------------------------------------------------

rt::Value treeCreateProxy(rt::Object& o, P2DynamicTree& t, const P2AABB& aabb,
                          const rt::Value& userData) {
    if (!changeableTree(o, t, "createProxy")) return {};
    return nodeValue(o, t.createProxy(aabb, holdUserData(userData)));
}

void treeDestroyProxy(rt::Object& o, P2DynamicTree& t, P2DynamicTreeNode* proxy) {
    if (!changeableTree(o, t, "destroyProxy") || !isProxyOf(t, proxy)) return;
    releaseUserData(proxy->userData);
    t.destroyProxy(proxy);
}

// A node of the tree that is not a leaf fails the assertion, as in the step.
bool treeMoveProxy(rt::Object& o, P2DynamicTree& t, P2DynamicTreeNode* proxy, const P2AABB& aabb,
                   const P2Vec2& displacement) {
    if (!changeableTree(o, t, "moveProxy") || !inTree(t, proxy)) return false;
    return t.moveProxy(proxy, aabb, displacement);
}

void treeRebalance(rt::Object& o, P2DynamicTree& t, int32_t iterations) {
    if (changeableTree(o, t, "rebalance")) t.rebalance(iterations);
}

rt::Value fatAABB(rt::Object& o, P2DynamicTreeNode* proxy) {
    return proxy ? rt::partOf(o, proxy->aabb) : rt::Value();
}

rt::Value userDataOf(P2DynamicTreeNode* proxy) {
    return proxy ? userDataValue(proxy->userData) : rt::Value();
}

template <class Tree>
void runQuery(rt::Object& o, const Tree& tree, const rt::FunctionRef& fn, const P2AABB& aabb) {
    if (!fn) return;
    ScriptQuery callback(o, *fn);
    tree.query(callback, aabb);
}

template <class Tree>
void runRayCast(rt::Object& o, const Tree& tree, const rt::FunctionRef& fn,
                const P2RayCastInput& input) {
    if (!fn) return;
    ScriptRayCast callback(o, *fn);
    tree.rayCast(callback, input);
}

rt::Value treeAllocateNode(rt::Object& o, P2DynamicTree& t) {
    if (!changeableTree(o, t, "allocateNode")) return {};
    return nodeValue(o, t.allocateNode());
}

void treeFreeNode(rt::Object& o, P2DynamicTree& t, const rt::Value& v) {
    P2DynamicTreeNode* node = nodeOfTree(o, v);
    if (changeableTree(o, t, "freeNode") && isDetached(t, node)) t.freeNode(node);
}

void treeInsertLeaf(rt::Object& o, P2DynamicTree& t, const rt::Value& v) {
    P2DynamicTreeNode* leaf = nodeOfTree(o, v);
    if (changeableTree(o, t, "insertLeaf") && isDetached(t, leaf)) t.insertLeaf(leaf);
}

void treeRemoveLeaf(rt::Object& o, P2DynamicTree& t, P2DynamicTreeNode* leaf) {
    if (changeableTree(o, t, "removeLeaf") && isProxyOf(t, leaf)) t.removeLeaf(leaf);
}

// ---- the broad phase's operations by name ----------------------------------------------------

rt::Value bpCreateProxy(rt::Object& o, IBroadPhase& bp, const P2AABB& aabb,
                        const rt::Value& userData) {
    if (!changeablePhase(o, bp, "createProxy")) return {};
    return nodeValue(o, bp.createProxy(aabb, holdUserData(userData)));
}

void bpDestroyProxy(rt::Object& o, IBroadPhase& bp, P2DynamicTreeNode* proxy) {
    P2DynamicTree* tree = treeOf(bp);
    if (!changeablePhase(o, bp, "destroyProxy") || !tree || !isProxyOf(*tree, proxy)) return;
    releaseUserData(proxy->userData);
    bp.destroyProxy(proxy);
}

void bpMoveProxy(rt::Object& o, IBroadPhase& bp, P2DynamicTreeNode* proxy, const P2AABB& aabb,
                 const P2Vec2& displacement) {
    P2DynamicTree* tree = treeOf(bp);
    if (changeablePhase(o, bp, "moveProxy") && tree && inTree(*tree, proxy))
        bp.moveProxy(proxy, aabb, displacement);
}

}  // namespace

RT_DEFINE_BOXED(P2DynamicTreeNode, "physics2d.collision.P2DynamicTreeNode", rt::Object) {
    // Ids are unique over the run; the links and user data are the tree's: read, not written.
    c.staticProperty("currentID", [] { return P2DynamicTreeNode::currentID; });
    c.field("id", &rt::readMember<&P2DynamicTreeNode::id>, nullptr);
    c.field(
        "userData", +[](rt::Object&, P2DynamicTreeNode& n) { return userDataValue(n.userData); },
        nullptr);
    c.field("aabb", &P2DynamicTreeNode::aabb);
    c.field("parent", &linkOf<&P2DynamicTreeNode::parent>, nullptr);
    c.field("child1", &linkOf<&P2DynamicTreeNode::child1>, nullptr);
    c.field("child2", &linkOf<&P2DynamicTreeNode::child2>, nullptr);
    c.method("isLeaf", &P2DynamicTreeNode::isLeaf);
}

RT_DEFINE_BOXED(P2DynamicTree, "physics2d.collision.P2DynamicTree", rt::Object) {
    c.ctor<>();
    c.field("m_root", &linkOf<&P2DynamicTree::m_root>, nullptr);
    c.field("m_freeList", &linkOf<&P2DynamicTree::m_freeList>, nullptr);
    c.field(
        "m_path", +[](P2DynamicTree& t) { return rt::Value(static_cast<int32_t>(t.m_path)); },
        +[](P2DynamicTree& t, const rt::Value& v) {
            t.m_path = static_cast<unsigned>(rt::Conv<int32_t>::from(v));
        });
    // The leaves inserted over the tree's life, counted by every insertion: read, not written.
    c.field("m_insertionCount", &rt::readMember<&P2DynamicTree::m_insertionCount>, nullptr);
    c.method("createProxy", treeCreateProxy);
    c.method("destroyProxy", treeDestroyProxy);
    c.method("moveProxy", treeMoveProxy);
    c.method("rebalance", treeRebalance);
    c.method(
        "getFatAABB",
        +[](rt::Object& o, P2DynamicTree&, P2DynamicTreeNode* proxy) { return fatAABB(o, proxy); });
    c.method(
        "getUserData", +[](P2DynamicTree&, P2DynamicTreeNode* proxy) { return userDataOf(proxy); });
    c.method(
        "query", +[](rt::Object& o, P2DynamicTree& t, rt::FunctionRef fn, const P2AABB& aabb) {
            runQuery(o, t, fn, aabb);
        });
    c.method(
        "rayCast", +[](rt::Object& o, P2DynamicTree& t, rt::FunctionRef fn,
                       const P2RayCastInput& input) { runRayCast(o, t, fn, input); });
    c.method("allocateNode", treeAllocateNode);
    c.method("freeNode", treeFreeNode);
    c.method("insertLeaf", treeInsertLeaf);
    c.method("removeLeaf", treeRemoveLeaf);
}

// A pair's proxies are the broad phase's, found by its last updatePairs: read, not written.
RT_DEFINE_BOXED(P2DynamicTreePair, "physics2d.collision.P2DynamicTreePair", rt::Object) {
    c.ctor<>();
    c.field("proxyA", &linkOf<&P2DynamicTreePair::proxyA>, nullptr);
    c.field("proxyB", &linkOf<&P2DynamicTreePair::proxyB>, nullptr);
}

RT_DEFINE_BOXED(IBroadPhase, "physics2d.collision.IBroadPhase", rt::Object) {
    c.method("createProxy", bpCreateProxy);
    c.method("destroyProxy", bpDestroyProxy);
    c.method("moveProxy", bpMoveProxy);
    c.method(
        "testOverlap", +[](IBroadPhase& bp, P2DynamicTreeNode* a, P2DynamicTreeNode* b) {
            return a && b && bp.testOverlap(a, b);
        });
    c.method(
        "getUserData", +[](IBroadPhase&, P2DynamicTreeNode* proxy) { return userDataOf(proxy); });
    c.method(
        "getFatAABB",
        +[](rt::Object& o, IBroadPhase&, P2DynamicTreeNode* proxy) { return fatAABB(o, proxy); });
    c.method("getProxyCount", &IBroadPhase::getProxyCount);
    c.method(
        "updatePairs", +[](rt::Object& o, IBroadPhase& bp, rt::FunctionRef fn) {
            if (!fn || !changeablePhase(o, bp, "updatePairs")) return;
            ScriptPairs callback(*fn);
            reporting().insert(&bp);
            struct Done {
                const IBroadPhase* bp;
                ~Done() { reporting().erase(bp); }
            } done{&bp};
            bp.updatePairs(callback);
        });
    c.method(
        "query", +[](rt::Object& o, IBroadPhase& bp, rt::FunctionRef fn, const P2AABB& aabb) {
            runQuery(o, bp, fn, aabb);
        });
    c.method(
        "rayCast", +[](rt::Object& o, IBroadPhase& bp, rt::FunctionRef fn,
                       const P2RayCastInput& input) { runRayCast(o, bp, fn, input); });
    c.method("validate", &IBroadPhase::validate);
    c.method(
        "rebalance", +[](rt::Object& o, IBroadPhase& bp, int32_t iterations) {
            if (changeablePhase(o, bp, "rebalance")) bp.rebalance(iterations);
        });
}

RT_DEFINE_BOXED(P2DynamicTreeBroadPhase, "physics2d.collision.P2DynamicTreeBroadPhase",
                IBroadPhase) {
    c.ctor<>();
    // The broad phase's own tree, live; it is changed through the broad phase.
    c.field(
        "m_tree",
        +[](rt::Object& o, P2DynamicTreeBroadPhase& bp) {
            std::shared_ptr<void> owner = rt::ownerOf(o);
            std::erase_if(phaseTrees(), [](const auto& entry) { return entry.second.expired(); });
            if (owner.use_count() > 0) phaseTrees()[&bp.m_tree] = owner;
            return rt::partOf(o, bp.m_tree);
        },
        nullptr);
    // The count follows the proxies made and destroyed, and readies the buffers for them.
    c.field("m_proxyCount", &rt::readMember<&P2DynamicTreeBroadPhase::m_proxyCount>, nullptr);
    // The buffers as lists of their live entries; they are the broad phase's to fill.
    c.field(
        "m_moveBuffer",
        +[](rt::Object& o, P2DynamicTreeBroadPhase& bp) {
            auto list = rt::List::make();
            for (P2DynamicTreeNode* proxy : bp.m_moveBuffer) list->push(nodeValue(o, proxy));
            return rt::Value(list);
        },
        nullptr);
    c.field(
        "m_pairBuffer",
        +[](rt::Object& o, P2DynamicTreeBroadPhase& bp) {
            auto list = rt::List::make();
            for (P2DynamicTreePair& pair : bp.m_pairBuffer) list->push(rt::partOf(o, pair));
            return rt::Value(list);
        },
        nullptr);
    // The pairs of the pair buffer that the last updatePairs found.
    c.field("m_pairCount", &rt::readMember<&P2DynamicTreeBroadPhase::m_pairCount>, nullptr);
    c.method(
        "bufferMove", +[](rt::Object& o, P2DynamicTreeBroadPhase& bp, P2DynamicTreeNode* proxy) {
            if (changeablePhase(o, bp, "bufferMove") && isProxyOf(bp.m_tree, proxy))
                bp.bufferMove(proxy);
        });
    c.method(
        "unBufferMove", +[](rt::Object& o, P2DynamicTreeBroadPhase& bp, P2DynamicTreeNode* proxy) {
            if (changeablePhase(o, bp, "unBufferMove")) bp.unBufferMove(proxy);
        });
    c.method(
        "comparePairs", +[](P2DynamicTreeBroadPhase&, const rt::Value&, const rt::Value&) {
            return P2DynamicTreeBroadPhase::comparePairs({}, {});
        });
}

}  // namespace physics2d::collision

namespace rt {

using physics2d::collision::IBroadPhase;
using physics2d::collision::P2DynamicTreeBroadPhase;

IBroadPhase* Conv<IBroadPhase*>::from(const Value& v) {
    const Box* b = boxOf(v, classOf<IBroadPhase>());
    return b ? unbox<IBroadPhase>(*b) : nullptr;
}

Value Conv<IBroadPhase*>::to(IBroadPhase* p) {
    if (!p) return {};
    const ClassInfo& cls = dynamic_cast<P2DynamicTreeBroadPhase*>(p)
                               ? classOf<P2DynamicTreeBroadPhase>()
                               : classOf<IBroadPhase>();
    return Value(std::make_shared<Box>(std::shared_ptr<void>(std::shared_ptr<void>(), p), cls));
}

}  // namespace rt
