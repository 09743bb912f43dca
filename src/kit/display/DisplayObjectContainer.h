#pragma once
// A display object with an ordered list of children, drawn first to last (the last on top).
// Adding a child that has a parent moves it. Indices out of range throw std::out_of_range;
// adding an object to itself or to one of its own descendants throws std::invalid_argument.

#include <vector>

#include "kit/display/DisplayObject.h"

namespace kit {

class DisplayObjectContainer : public DisplayObject {
    RT_CLASS(DisplayObjectContainer)
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    bool mouseChildren = true;

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectRef addChild(const DisplayObjectRef& child);
    DisplayObjectRef addChildAt(const DisplayObjectRef& child, int index);
    // Removing an object that is not a child does nothing and gives nullptr.
    DisplayObjectRef removeChild(const DisplayObjectRef& child);
    DisplayObjectRef removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
    // nullptr for an index out of range.
    DisplayObjectRef getChildAt(int index) const;
    DisplayObjectRef getChildByName(const std::string& name) const;
    // -1 when the object is not a child.
    int getChildIndex(const DisplayObjectRef& child) const;
    void setChildIndex(const DisplayObjectRef& child, int index);
    void swapChildren(const DisplayObjectRef& a, const DisplayObjectRef& b);
    void swapChildrenAt(int a, int b);
    // The object is this container or one of its descendants.
    bool contains(const DisplayObjectRef& obj) const;

    const std::vector<DisplayObjectRef>& children() const { return children_; }

    void fullBounds(Bounds& out) const override;

private:
    int indexOf(const DisplayObject* child) const;
    std::vector<DisplayObjectRef> children_;
};

using DisplayObjectContainerRef = std::shared_ptr<DisplayObjectContainer>;

// Sends "addedToStage" (on == true) or "removedFromStage" to obj and all its descendants.
void broadcastStageEvent(const DisplayObjectRef& obj, bool on);

}  // namespace kit
