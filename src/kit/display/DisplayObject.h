#pragma once
// A node of the display list: position, scale, rotation (degrees, clockwise on screen), alpha,
// visibility, blend mode, colour transform, filters and an optional scroll rectangle, relative to
// its parent container.

#include <optional>
#include <vector>

#include "kit/display/BitmapFilter.h"
#include "kit/display/BlendMode.h"
#include "kit/events/EventDispatcher.h"
#include "kit/geom/Affine.h"
#include "kit/geom/Bounds.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Rectangle.h"

namespace kit {

class DisplayObjectContainer;
class Stage;
class Transform;

class DisplayObject : public EventDispatcher {
    RT_CLASS(DisplayObject)
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    std::string name;
    bool mouseEnabled = true;
    std::string blendMode = BlendMode::NORMAL;
    // Applied by the renderer in order; only colour-matrix filters have an effect.
    std::vector<BitmapFilterRef> filters;
    // Multiplies and offsets the colour of everything drawn by this object and its children.
    ColorTransformRef colorTransform;

    // The containing display object, or nullptr.
    DisplayObjectContainer* parent() const { return parent_; }
    std::shared_ptr<DisplayObjectContainer> parentRef() const;
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    std::shared_ptr<Stage> stageRef() const;

    // A copy of the scroll rectangle (nullptr when none). The object shows only that part of its
    // content, moved to its origin.
    RectangleRef getScrollRect() const;
    void setScrollRect(const RectangleRef& r);
    const std::optional<Box>& scrollRectBox() const { return scrollRect_; }

    // Width and height of the content's box in the parent's coordinates. Setting one changes the
    // scale so that the unscaled content gets that size (nothing when the content is empty).
    double getWidth() const;
    void setWidth(double w);
    double getHeight() const;
    void setHeight(double h);

    // The transform to the parent's coordinates built from x, y, scale and rotation.
    Affine localAffine() const;
    // Sets x, y, scale and rotation from a transform without skew.
    void setLocalAffine(const Affine& m);
    // The transform to stage coordinates (through every parent, scroll rectangles included).
    Affine globalAffine() const;
    // The object's transform, with `matrix` (the local matrix as a copy) and `colorTransform`.
    std::shared_ptr<Transform> transform();

    // Box of the own content (not children) in own coordinates.
    virtual void contentBounds(Bounds& out) const;
    // Box of the content and of every child in own coordinates.
    virtual void fullBounds(Bounds& out) const { contentBounds(out); }
    // The box in the coordinates of `space` (stage coordinates when nullptr).
    RectangleRef getBounds(const DisplayObject* space) const;

    std::shared_ptr<Point> localToGlobal(const Point& p) const;
    std::shared_ptr<Point> globalToLocal(const Point& p) const;
    // The stage point lies inside the object's box.
    bool hitTestPoint(double stageX, double stageY) const;

    // Dispatch with the capture phase (stage down to the parent), the target, and, for bubbling
    // events, the bubble phase back up.
    bool dispatchEvent(const EventRef& event) override;

protected:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* parent_ = nullptr;  // not owning: the parent owns its children
    std::optional<Box> scrollRect_;
    std::shared_ptr<Transform> transform_;
};

using DisplayObjectRef = std::shared_ptr<DisplayObject>;

}  // namespace kit
