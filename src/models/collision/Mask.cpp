/*
 * Dispatches pairwise mask tests through per-class tables of function pointers. The adapters cast
 * both sides to the classes that their slot stands for. The base Mask treats each side as its
 * parent's whole collision box and records a hit on itself. The file also projects that box onto
 * an axis and registers the class with the runtime.
 */
#include "models/collision/Mask.h"

#include "models/Actor.h"
#include "models/collision/CollisionInfo.h"
#include "models/collision/Grid.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "models/collision/Pixelmask.h"
#include "rt/List.h"
#include "rt/MemberAccess.h"

namespace com::vennic::models::collision {

namespace {
// Each adapter is only reached through the slot for its class, so each cast matches the mask's
// real class.
bool runMask(Mask& self, Mask& other) {
    return self.collideMask(other);
}
bool runMasklist(Mask& self, Mask& other) {
    return self.collideMasklist(static_cast<Masklist&>(other));
}
bool runHitbox(Mask& self, Mask& other) {
    return static_cast<Hitbox&>(self).collideHitbox(static_cast<Hitbox&>(other));
}
// Only fullChecks holds this adapter, so self is a Grid or a Pixelmask.
bool runPixelmask(Mask& self, Mask& other) {
    auto& px = static_cast<Pixelmask&>(other);
    // Grid::collidePixelmask does not override Pixelmask's, so the kind chooses which one runs.
    if (self.kind == Mask::GRID) return static_cast<Grid&>(self).collidePixelmask(px);
    return static_cast<Pixelmask&>(self).collidePixelmask(px);
}
}  // namespace

// Slots follow Kind: MASK, HITBOX, MASKLIST, PIXELMASK, GRID. No table fills GRID, so a Hitbox
// tested against a Grid runs the grid's HITBOX slot, which is Grid::collideHitbox. Two grids find
// no test at all and answer false.
const Mask::CheckTable Mask::maskChecks = {runMask, nullptr, runMasklist, nullptr, nullptr};
const Mask::CheckTable Mask::hitboxChecks = {runMask, runHitbox, runMasklist, nullptr, nullptr};
const Mask::CheckTable Mask::fullChecks = {runMask, runHitbox, runMasklist, runPixelmask, nullptr};

Mask::Mask() {
    setClass(MASK, "com.vennic.models.collision.Mask", &maskChecks);
}

bool Mask::collide(Mask& other) {
    // Only this mask needs a parent; whether the other mask has one is left to the test.
    if (!parent) throw rt::TextError("Mask must be attached to a parent Entity");
    if (Test t = (*_check)[other.kind]) return t(*this, other);
    // In the reversed call the other mask is self, so the hit details are stored on the other
    // mask, not on this one.
    if (Test t = (*other._check)[kind]) return t(other, *this);
    return false;
}

bool Mask::collideMask(Mask& other) {
    const Actor* a = parent;
    const Actor* b = other.parent;
    if (!a || !b) return false;
    if (!overlaps(a->colX, a->colY, a->cacheWidth, a->cacheHeight, b->colX, b->colY, b->cacheWidth,
                  b->cacheHeight))
        return false;
    // lastBounds is this parent's box, not the overlap.
    lastBounds.setTo(a->colX, a->colY, a->cacheWidth, a->cacheHeight);
    lastCheckedMask = this;
    return true;
}

bool Mask::collideMasklist(Masklist& other) {
    // The list tests its own members against this mask, so the hit details land on the list.
    return other.collide(*this);
}

void Mask::assignTo(Actor* p) {
    parent = p;
    // Setting a parent lets a subclass recompute itself; clearing it with null does nothing more.
    if (parent) update();
}

void Mask::projectMask(const kit::Point& axis, CollisionInfo& info) {
    if (!parent) return;
    double ox = parent->originX, oy = parent->originY;
    double w = parent->cacheWidth, h = parent->cacheHeight;
    // The sentinels are replaced by the first corner. The box is taken relative to the parent's
    // origin, not its scene position. For example, a 10 x 20 box with origin (5, 10) on axis (1,
    // 0) gives min -5 and max 5.
    double mn = 9999999999.0, mx = -9999999999.0;
    const double corners[4][2] = {{-ox, -oy}, {w - ox, -oy}, {-ox, h - oy}, {w - ox, h - oy}};
    for (const auto& c : corners) {
        double p = c[0] * axis.x + c[1] * axis.y;
        mn = std::min(mn, p);
        mx = std::max(mx, p);
    }
    info.min = mn;
    info.max = mx;
}

namespace {
rt::Value parentOf(Mask& m) {
    return rt::Conv<Actor*>::to(m.parent);
}
rt::Value listOf(Mask& m) {
    return rt::Conv<Masklist*>::to(m.list);
}
rt::Value lastCheckedMaskOf(Mask& m) {
    return rt::Conv<Mask*>::to(m.lastCheckedMask);
}
void projectMaskByName(Mask& m, const kit::PointRef& axis,
                       const std::shared_ptr<CollisionInfo>& info) {
    // A missing axis or info leaves info untouched.
    if (axis && info) m.projectMask(*axis, *info);
}
}  // namespace

RT_DEFINE_CLASS(Mask, "com.vennic.models.collision.Mask", rt::Object) {
    c.ctor<>();
    // The links to the owning actor and list, and to the shape a test hit, are plain pointers
    // that the owners keep true: by name they are read, and assignTo and the list's add and
    // remove set them.
    c.field("parent", &parentOf, nullptr);
    c.field("solid", &Mask::solid);
    c.field("groupID", &Mask::groupID);
    c.field("list", &listOf, nullptr);
    c.field("lastBounds", &rt::readCopy<&Mask::lastBounds>, &rt::writeCopy<&Mask::lastBounds>);
    c.field("lastCheckedMask", &lastCheckedMaskOf, nullptr);
    c.field("lastColID", &Mask::lastColID);
    c.field("collideTypes", &Mask::collideTypes);
    c.field("_class", &Mask::_class);
    c.method("collide", &testByName<Mask, Mask, &Mask::collide>);
    c.method("collideMask", &testByName<Mask, Mask, &Mask::collideMask>);
    c.method("collideMasklist", &testByName<Mask, Masklist, &Mask::collideMasklist>);
    c.method("assignTo", &Mask::assignTo);
    c.method("debugDraw", &Mask::debugDraw);
    c.method("update", &Mask::update);
    c.method("projectMask", &projectMaskByName);
}

}  // namespace com::vennic::models::collision
