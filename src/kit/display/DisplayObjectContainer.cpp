/*
 * Keeps a container's children as shared references in draw order, with each child's raw parent
 * pointer set to match. Each add or remove sends a bubbling "added" or "removed" event to the
 * child. When the container is on a stage, it also sends a stage event through the child's whole
 * subtree. Events are only made when some object on the path listens. Listeners run inside these
 * calls and may reorder or remove children, so removal re-reads the list afterwards and broadcasts
 * walk a copy.
 */
#include "kit/display/DisplayObjectContainer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "kit/display/Stage.h"

namespace kit {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other shared references, so their parent pointers
    // are cleared rather than left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

int DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

namespace {
// True when the object or one of its parents listens for the type (in any phase): otherwise an
// event of that type sent to the object reaches nobody and need not be made at all.
bool heardOnPath(const DisplayObject& obj, const std::string& type) {
    for (const DisplayObject* p = &obj; p; p = p->parent())
        if (p->hasEventListener(type)) return true;
    return false;
}

void sendIfHeard(const DisplayObjectRef& obj, const std::string& type, bool bubbles) {
    // The Event is allocated only when some object on the path listens for it.
    if (heardOnPath(*obj, type)) obj->dispatchEvent(std::make_shared<Event>(type, bubbles));
}
}  // namespace

namespace {
// The children lists a stage broadcast walks, one per level of nesting in progress. The lists
// keep their storage, so adding and removing objects does not allocate once the deepest tree
// was walked.
struct KidLists {
    // Each level's vector sits behind a unique_ptr. This keeps the reference a broadcast holds to
    // its own list valid when levels grows during a nested broadcast.
    std::vector<std::unique_ptr<std::vector<DisplayObjectRef>>> levels;
    size_t depth = 0;
};
KidLists& kidLists() {
    thread_local KidLists lists;
    return lists;
}
}  // namespace

void broadcastStageEvent(const DisplayObjectRef& obj, bool on) {
    // The object is told before its children, so the walk goes depth-first from the top.
    sendIfHeard(obj, on ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE, false);
    auto* c = dynamic_cast<DisplayObjectContainer*>(obj.get());
    if (!c || c->numChildren() == 0) return;
    // A copy: listeners may change the children. Listeners may also start broadcasts of their
    // own, which take the levels after this one.
    KidLists& lists = kidLists();
    const size_t level = lists.depth;
    if (level == lists.levels.size())
        lists.levels.push_back(std::make_unique<std::vector<DisplayObjectRef>>());
    std::vector<DisplayObjectRef>& kids = *lists.levels[level];
    kids.assign(c->children().begin(), c->children().end());
    ++lists.depth;
    // Leave clears the list and lowers the depth on every exit, including a throwing listener. The
    // level can then be reused, and the copied references do not keep objects alive.
    struct Leave {
        KidLists& lists;
        std::vector<DisplayObjectRef>& kids;
        ~Leave() {
            kids.clear();
            --lists.depth;
        }
    } leave{lists, kids};
    for (const auto& k : kids) broadcastStageEvent(k, on);
}

DisplayObjectRef DisplayObjectContainer::addChild(const DisplayObjectRef& child) {
    if (!child) throw std::invalid_argument("addChild: the child is null");
    int at = numChildren();
    // An existing child is moved rather than inserted, so the last index is one less: with three
    // children, re-adding one moves it to index 2.
    if (child->parent_ == this) --at;
    return addChildAt(child, at);
}

DisplayObjectRef DisplayObjectContainer::addChildAt(const DisplayObjectRef& child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: the child is null");
    // The walk starts at this container, so adding the container to itself is refused as well.
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get())
            throw std::invalid_argument(
                "addChildAt: an object cannot be added to itself or to one of its children");
    // A move keeps the count, so the index must name an existing slot. A new child may also take
    // index numChildren, which appends it.
    if (child->parent_ == this) {
        if (index < 0 || index >= numChildren())
            throw std::out_of_range("addChildAt: index " + std::to_string(index) +
                                    " is out of range");
        setChildIndex(child, index);
        return child;
    }
    if (index < 0 || index > numChildren())
        throw std::out_of_range("addChildAt: index " + std::to_string(index) + " is out of range");
    // The old parent handles the removal, with its events, before this container inserts the
    // child.
    if (child->parent_) child->parent_->removeChild(child);
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    sendIfHeard(child, Event::ADDED, true);
    if (stage()) broadcastStageEvent(child, true);
    return child;
}

DisplayObjectRef DisplayObjectContainer::removeChild(const DisplayObjectRef& child) {
    if (!child) return nullptr;
    int i = indexOf(child.get());
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectRef DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("removeChildAt: index " + std::to_string(index) +
                                " is out of range");
    // This local reference keeps the child alive while listeners run.
    DisplayObjectRef child = children_[static_cast<size_t>(index)];
    // Events go out before the child leaves, so listeners still see it in place, with its parent
    // and stage.
    sendIfHeard(child, Event::REMOVED, true);
    if (stage()) broadcastStageEvent(child, false);
    // Listeners may have moved it already.
    int now = indexOf(child.get());
    if (now >= 0) children_.erase(children_.begin() + now);
    // The parent pointer is left alone when a listener has already moved the child to another
    // parent.
    if (child->parent_ == this) child->parent_ = nullptr;
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (numChildren() == 0) return;
    // Example: with five children, removeChildren(1, 10) clamps the end to 4 and removes indices
    // 4, 3, 2 and 1. An empty container returns before the range is checked, so any range is
    // accepted then.
    int last = std::min(endIndex, numChildren() - 1);
    if (beginIndex < 0 || beginIndex > last)
        throw std::out_of_range("removeChildren: range is out of bounds");
    // Removal goes from the back, so taking one out does not shift the indices still to come. The
    // size check skips indices that listeners have already emptied.
    for (int i = last; i >= beginIndex; --i)
        if (i < numChildren()) removeChildAt(i);
}

DisplayObjectRef DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

DisplayObjectRef DisplayObjectContainer::getChildByName(const std::string& name) const {
    // When names repeat, the first child with the name wins.
    for (const auto& c : children_)
        if (c->name == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectRef& child) const {
    return child ? indexOf(child.get()) : -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectRef& child, int index) {
    int from = getChildIndex(child);
    if (from < 0) throw std::invalid_argument("setChildIndex: the object is not a child");
    if (index < 0 || index >= numChildren())
        throw std::out_of_range("setChildIndex: index " + std::to_string(index) +
                                " is out of range");
    if (from == index) return;
    auto c = children_[static_cast<size_t>(from)];
    // This is an erase followed by an insert: moving A from 0 to 2 in [A, B, C] gives [B, C, A].
    // No events are sent.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(c));
}

void DisplayObjectContainer::swapChildren(const DisplayObjectRef& a, const DisplayObjectRef& b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: an object is not a child");
    // Passing the same child twice leaves the order unchanged; no events are sent.
    std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw std::out_of_range("swapChildrenAt: index out of range");
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
}

bool DisplayObjectContainer::contains(const DisplayObjectRef& obj) const {
    // The walk goes up from obj, so the container contains itself, and null gives false.
    for (const DisplayObject* p = obj.get(); p; p = p->parent())
        if (p == this) return true;
    return false;
}

void DisplayObjectContainer::fullBounds(Bounds& out) const {
    contentBounds(out);
    for (const auto& c : children_) {
        Bounds cb;
        // A child with a scroll rectangle contributes only that rectangle's size, measured from
        // the child's origin.
        if (const auto& sr = c->scrollRectBox()) {
            cb.add(0, 0);
            cb.add(sr->w, sr->h);
        } else {
            c->fullBounds(cb);
        }
        // Each child's box is mapped into this container's coordinates by the child's local
        // transform.
        out.add(cb, c->localAffine());
    }
}

namespace {
int32_t numChildrenOf(DisplayObjectContainer& c) {
    return c.numChildren();
}
}  // namespace

RT_DEFINE_CLASS(DisplayObjectContainer, "kit.DisplayObjectContainer", DisplayObject) {
    c.field("mouseChildren", &DisplayObjectContainer::mouseChildren);
    c.method("addChild", &DisplayObjectContainer::addChild);
    c.method("addChildAt", &DisplayObjectContainer::addChildAt);
    c.method("removeChild", &DisplayObjectContainer::removeChild);
    c.method("removeChildAt", &DisplayObjectContainer::removeChildAt);
    c.method("getChildAt", &DisplayObjectContainer::getChildAt);
    c.method("getChildIndex", &DisplayObjectContainer::getChildIndex);
    c.method("setChildIndex", &DisplayObjectContainer::setChildIndex);
    c.method("swapChildren", &DisplayObjectContainer::swapChildren);
    c.method("contains", &DisplayObjectContainer::contains);
    c.method("get_numChildren", &numChildrenOf);
}

}  // namespace kit
