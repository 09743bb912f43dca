/*
 * Derives an object's geometry from x, y, scale and rotation, and runs its event dispatch.
 * localAffine builds the transform to the parent, and globalAffine chains it up the raw parent
 * pointers with each level's scroll offset. Width, height, bounds, point conversion and hit tests
 * build on these and on the visible box, which is the scroll rectangle or else the content bounds.
 * Dispatch copies the parent chain as shared references, then runs the capture, target and bubble
 * phases.
 */
#include "kit/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Stage.h"
#include "kit/display/Transform.h"

namespace kit {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
}

DisplayObject::~DisplayObject() {
    // The Transform was built with a raw pointer to this object and may still be held through the
    // shared pointer that transform() hands out, so it is told to detach.
    if (transform_) transform_->detach();
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentRef() const {
    if (!parent_) return nullptr;
    // The parent must be owned by a shared_ptr; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    return std::static_pointer_cast<DisplayObjectContainer>(
        const_cast<DisplayObjectContainer*>(parent_)->shared_from_this());
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only a tree whose root is a Stage counts, so an object in a detached tree gets nullptr, and
    // a Stage with no parent returns itself.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

std::shared_ptr<Stage> DisplayObject::stageRef() const {
    Stage* s = stage();
    return s ? std::static_pointer_cast<Stage>(s->shared_from_this()) : nullptr;
}

RectangleRef DisplayObject::getScrollRect() const {
    // A fresh Rectangle is made on each call, so changing it has no effect until it is passed back
    // to setScrollRect.
    if (!scrollRect_) return nullptr;
    return std::make_shared<Rectangle>(scrollRect_->x, scrollRect_->y, scrollRect_->w,
                                       scrollRect_->h);
}

void DisplayObject::setScrollRect(const RectangleRef& r) {
    if (!r) {
        scrollRect_.reset();
        return;
    }
    scrollRect_ = Box{r->x, r->y, r->width, r->height};
}

Affine DisplayObject::localAffine() const {
    Affine m;
    if (rotation == 0) {
        m = {scaleX, 0, 0, scaleY, x, y};
    } else {
        double r = rotation * kDegToRad;
        double cs = std::cos(r), sn = std::sin(r);
        // Example: rotation 90 with scaleX 2 and scaleY 1 gives a≈0, b=2, c=-1, d≈0.
        m = {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    return m;
}

void DisplayObject::setLocalAffine(const Affine& m) {
    x = m.tx;
    y = m.ty;
    scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    double sy = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirror. The flip is put on scaleY, so the rotation stays that
    // of the first column. Example: {0, 2, -1, 0} gives scaleX 2, scaleY 1 and rotation 90.
    scaleY = (m.a * m.d - m.b * m.c) < 0 ? -sy : sy;
    // With a zero first column the angle is undefined, so rotation becomes 0.
    rotation = scaleX == 0 ? 0 : std::atan2(m.b, m.a) / kDegToRad;
}

Affine DisplayObject::globalAffine() const {
    Affine m = localAffine();
    // The scroll origin is moved onto the object's origin, and the same is done at every parent
    // level below.
    if (scrollRect_) m = m * Affine::translation(-scrollRect_->x, -scrollRect_->y);
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        Affine pm = p->localAffine();
        if (p->scrollRect_) pm = pm * Affine::translation(-p->scrollRect_->x, -p->scrollRect_->y);
        m = pm * m;
    }
    return m;
}

std::shared_ptr<Transform> DisplayObject::transform() {
    if (!transform_) transform_ = std::make_shared<Transform>(this);
    return transform_;
}

void DisplayObject::contentBounds(Bounds&) const {}

namespace {
// The box an object covers in its own coordinates, limited to its scroll rectangle.
Bounds visibleBounds(const DisplayObject& o) {
    Bounds b;
    // A scroll rectangle replaces the content box entirely, whatever the content's real extent.
    if (const auto& sr = o.scrollRectBox()) {
        b.add(0, 0);
        b.add(sr->w, sr->h);
        return b;
    }
    o.fullBounds(b);
    return b;
}
}  // namespace

double DisplayObject::getWidth() const {
    Bounds out;
    // The box goes through the full local transform, so rotation changes it: 100 x 50 content
    // rotated 90 degrees gives width 50.
    out.add(visibleBounds(*this), localAffine());
    return out.width();
}

double DisplayObject::getHeight() const {
    Bounds out;
    out.add(visibleBounds(*this), localAffine());
    return out.height();
}

void DisplayObject::setWidth(double w) {
    double base = visibleBounds(*this).width();
    // Only the unscaled box is used, and rotation is ignored: base 50 and w 100 give scaleX 2. An
    // empty box leaves the scale unchanged.
    if (base != 0) scaleX = w / base;
}

void DisplayObject::setHeight(double h) {
    double base = visibleBounds(*this).height();
    if (base != 0) scaleY = h / base;
}

RectangleRef DisplayObject::getBounds(const DisplayObject* space) const {
    Affine toSpace = globalAffine();
    // The inverse maps stage coordinates into those of space, so the product takes this object's
    // coordinates straight into space.
    if (space) toSpace = space->globalAffine().inverse() * toSpace;
    Bounds out;
    out.add(visibleBounds(*this), toSpace);
    if (out.empty) return std::make_shared<Rectangle>();
    return std::make_shared<Rectangle>(out.minX, out.minY, out.width(), out.height());
}

std::shared_ptr<Point> DisplayObject::localToGlobal(const Point& p) const {
    Affine m = globalAffine();
    return std::make_shared<Point>(m.mapX(p.x, p.y), m.mapY(p.x, p.y));
}

std::shared_ptr<Point> DisplayObject::globalToLocal(const Point& p) const {
    Affine m = globalAffine().inverse();
    return std::make_shared<Point>(m.mapX(p.x, p.y), m.mapY(p.x, p.y));
}

bool DisplayObject::hitTestPoint(double stageX, double stageY) const {
    auto r = getBounds(nullptr);
    // This tests the axis-aligned box in stage coordinates, so points in the empty corners of a
    // rotated object's box count as hits.
    return r->contains(stageX, stageY);
}

bool DisplayObject::dispatchEvent(const EventRef& event) {
    if (!event) return false;
    event->resetDispatchState();
    auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
    event->target = self;
    // Parents, nearest first. A parent still under construction (not yet shared) has no listeners
    // and is passed over, so a container may add children while it is being built.
    std::vector<DisplayObjectRef> chain;
    // The chain holds shared references, so parents stay alive through the dispatch even if a
    // listener removes them.
    for (DisplayObject* p = parent_; p; p = p->parent_)
        if (auto shared = p->weak_from_this().lock())
            chain.push_back(std::static_pointer_cast<DisplayObject>(shared));
    event->eventPhase = Event::CAPTURING_PHASE;
    // Capture runs from the farthest parent down, which is the reverse of the chain's order.
    for (auto it = chain.rbegin(); it != chain.rend() && !event->propagationStopped(); ++it)
        (*it)->notifyListeners(event, true);
    if (!event->propagationStopped()) {
        event->eventPhase = Event::AT_TARGET;
        notifyListeners(event, false);
    }
    // Bubbling is tried even when the target phase was skipped; the loop then stops at its first
    // check.
    if (event->bubbles) {
        event->eventPhase = Event::BUBBLING_PHASE;
        for (auto& p : chain) {
            if (event->propagationStopped()) break;
            p->notifyListeners(event, false);
        }
    }
    return !event->isDefaultPrevented();
}

namespace {
double getWidthOf(DisplayObject& o) {
    return o.getWidth();
}
void setWidthOf(DisplayObject& o, double v) {
    o.setWidth(v);
}
double getHeightOf(DisplayObject& o) {
    return o.getHeight();
}
void setHeightOf(DisplayObject& o, double v) {
    o.setHeight(v);
}
rt::Value parentOf(DisplayObject& o) {
    return rt::Value(o.parentRef());
}
rt::Value stageOf(DisplayObject& o) {
    return rt::Value(o.stageRef());
}
rt::Value scrollRectOf(DisplayObject& o) {
    return rt::Value(o.getScrollRect());
}
void setScrollRectOf(DisplayObject& o, RectangleRef r) {
    o.setScrollRect(r);
}
rt::Value transformOf(DisplayObject& o) {
    return rt::Value(o.transform());
}
}  // namespace

RT_DEFINE_CLASS(DisplayObject, "kit.DisplayObject", EventDispatcher) {
    c.field("x", &DisplayObject::x);
    c.field("y", &DisplayObject::y);
    c.field("scaleX", &DisplayObject::scaleX);
    c.field("scaleY", &DisplayObject::scaleY);
    c.field("rotation", &DisplayObject::rotation);
    c.field("alpha", &DisplayObject::alpha);
    c.field("visible", &DisplayObject::visible);
    c.field("name", &DisplayObject::name);
    c.field("mouseEnabled", &DisplayObject::mouseEnabled);
    c.field("blendMode", &DisplayObject::blendMode);
    c.method("get_width", &getWidthOf);
    c.method("set_width", &setWidthOf);
    c.method("get_height", &getHeightOf);
    c.method("set_height", &setHeightOf);
    c.method("get_parent", &parentOf);
    c.method("get_stage", &stageOf);
    c.method("get_scrollRect", &scrollRectOf);
    c.method("set_scrollRect", &setScrollRectOf);
    c.method("get_transform", &transformOf);
}

}  // namespace kit
