/*
 * Keeps a group of masks that act as one shape and share the list's parent. It also keeps a
 * covering box over their hitboxes and the union of their solidity and collision groups. Tests go
 * through the members in stored order and stop at the first hit, copying that member's result onto
 * the list. Removal rebuilds the vector in the scratch _temp and swaps it in, so the two vectors
 * trade roles each time.
 */
#include "models/collision/Masklist.h"

#include <algorithm>

#include "models/Actor.h"
#include "models/GameModel.h"
#include "rt/List.h"

namespace com::vennic::models::collision {

Masklist::Masklist(const std::vector<MaskRef>& masks, Actor* owner) : Hitbox() {
    setClass(MASKLIST, "com.vennic.models.collision.Masklist", &hitboxChecks);
    // The list starts non-solid and becomes solid once any added mask is solid.
    solid = false;
    // The parent is set before the adds so that each mask is given this owner.
    parent = owner;
    for (const auto& m : masks) add(m);
}

void Masklist::resolveGroup(Mask& m) const {
    if (m.groupID == GameModel::INHERIT_ID && parent) m.groupID = parent->groupID;
}

MaskRef Masklist::add(const MaskRef& mask) {
    if (!mask) return mask;
    _masks.push_back(mask);
    // The count rises before update, so the new mask falls inside the range that update scans. A
    // mask that is not a Hitbox makes update raise "A mask list can only hold hitboxes.".
    ++_count;
    mask->list = this;
    mask->parent = parent;
    solid = solid || mask->solid;
    update();
    resolveGroup(*mask);
    // The groups that the mask's group collides with are merged into collideTypes without
    // duplicates, but only while a GameModel instance exists.
    if (GameModel::instance) {
        const auto& table = GameModel::get()->groupsCollidesWith;
        if (auto it = table.find(mask->groupID); it != table.end())
            for (int32_t g : it->second)
                if (std::find(collideTypes.begin(), collideTypes.end(), g) == collideTypes.end())
                    collideTypes.push_back(g);
    }
    return mask;
}

bool Masklist::collide(Mask& other) {
    for (const auto& mp : _masks) {
        Mask& m = *mp;
        resolveGroup(m);
        // Against another list or a region-group mask the group check is skipped; otherwise
        // GameModel::collides must allow the pair.
        if (other.kind != MASKLIST && other.groupID != GameModel::REGION_ID &&
            !GameModel::collides(m.groupID, other.groupID))
            continue;
        if (!m.collide(other)) continue;
        lastBounds.copyFrom(m.lastBounds);
        lastCheckedMask = &m;
        // lastColID is the group of the mask that was hit, not of the member.
        lastColID = other.groupID;
        return true;
    }
    return false;
}

// Every member is tried against every member of the other list. The first pair that hits writes
// its result onto the other list, with this member's group in lastColID.
bool Masklist::collideMasklist(Masklist& other) {
    for (const auto& mp : _masks) {
        resolveGroup(*mp);
        for (const auto& sp : other._masks) {
            other.resolveGroup(*sp);
            if (!mp->collide(*sp)) continue;
            other.lastBounds.copyFrom(sp->lastBounds);
            other.lastCheckedMask = sp.get();
            other.lastColID = mp->groupID;
            return true;
        }
    }
    return false;
}

void Masklist::assignTo(Actor* p) {
    // Members are given the new parent before the list's own assignTo runs its update.
    for (const auto& m : _masks) m->parent = p;
    Mask::assignTo(p);
}

void Masklist::update() {
    // Right and bottom start at 0, so the box reaches at least to 0. For example, boxes
    // (0,0,10,10) and (20,5,5,10) give (0,0) with a size of 25 x 15, and one box at (-10,-10) of 5
    // x 5 gives a size of 10 x 10.
    int32_t left = 100000, top = 100000, right = 0, bottom = 0;
    for (int32_t i = std::min<int32_t>(_count, static_cast<int32_t>(_masks.size())) - 1; i >= 0;
         --i) {
        auto* h = dynamic_cast<Hitbox*>(_masks[i].get());
        if (!h) throw rt::TextError("A mask list can only hold hitboxes.");
        left = std::min(left, h->_x);
        top = std::min(top, h->_y);
        right = std::max(right, h->_x + h->_width);
        bottom = std::max(bottom, h->_y + h->_height);
    }
    _x = left;
    _y = top;
    _width = right - left;
    _height = bottom - top;
    // This passes the change up to a list that holds this one.
    Hitbox::update();
}

MaskRef Masklist::remove(const MaskRef& mask) {
    // A mask that is not held is returned unchanged. Every copy of the same reference is removed,
    // and each copy lowers the count.
    if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
    _temp.clear();
    for (const auto& m : _masks) {
        if (m == mask) {
            m->list = nullptr;
            --_count;
            update();
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
    return mask;
}

void Masklist::removeAt(int32_t index) {
    if (_masks.empty()) return;
    _temp.clear();
    int32_t n = static_cast<int32_t>(_masks.size());
    // The index wraps: with 3 masks, -1 picks 2 and 4 picks 1.
    int32_t k = ((index % n) + n) % n;
    // Walking from the end stores the kept masks in _temp in reverse, so the remaining members
    // change their test order.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (i == k) {
            _masks[i]->list = nullptr;
            --_count;
            update();
        } else {
            _temp.push_back(_masks[i]);
        }
    }
    std::swap(_masks, _temp);
}

void Masklist::removeAll() {
    // The masks keep their parent; only the link to the list is cleared.
    for (const auto& m : _masks) m->list = nullptr;
    _count = 0;
    _masks.clear();
    _temp.clear();
    update();
}

MaskRef Masklist::getMask(int32_t index) const {
    if (_masks.empty()) return nullptr;
    int32_t n = static_cast<int32_t>(_masks.size());
    // The same wrap as removeAt: with 3 masks, index -1 gives the last mask.
    return _masks[((index % n) + n) % n];
}

namespace {
rt::Value masksOf(Masklist& l) {
    return rt::Conv<std::vector<MaskRef>>::to(l._masks);
}
rt::Value tempOf(Masklist& l) {
    return rt::Conv<std::vector<MaskRef>>::to(l._temp);
}
rt::Value countOf(Masklist& l) {
    return rt::Value(l._count);
}
}  // namespace

RT_DEFINE_CLASS(Masklist, "com.vennic.models.collision.Masklist", Hitbox) {
    c.ctor<std::vector<MaskRef>, Actor*>();
    c.method("add", &Masklist::add);
    c.method("remove", &Masklist::remove);
    c.method("removeAt", &Masklist::removeAt);
    c.method("removeAll", &Masklist::removeAll);
    c.method("getMask", &Masklist::getMask);
    c.method("get_count", &Masklist::get_count);
    // The masks, their count and the list's scratch are kept in step by add and remove.
    c.field("_masks", &masksOf, nullptr);
    c.field("_temp", &tempOf, nullptr);
    c.field("_count", &countOf, nullptr);
    c.property("count", &Masklist::get_count);
}

}  // namespace com::vennic::models::collision
