// Simple collision: an actor moving against masks, its collision records, the regions it tells.

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "models/collision/Hitbox.h"
#include "utils/Utils.h"

namespace com::vennic::models {

using utils::Utils;

// ---- simple collision ------------------------------------------------------------------------

bool Actor::boxTest(const Actor& e) const {
    // Axis-aligned overlap of the two cached boxes; because of >= and <= edges that only touch
    // count as a hit, e.g. this at colX 0 with width 10 and the other at colX 10 pass the x test.
    return colX + cacheWidth >= e.colX && colY + cacheHeight >= e.colY &&
           colX <= e.colX + e.cacheWidth && colY <= e.colY + e.cacheHeight;
}

bool Actor::maskTest(Actor& e) {
    // With a mask of its own the actor tests it against the other's mask, or the other's HITBOX
    // when it has none; it is false when neither exists.
    if (_mask) {
        collision::Mask* m = e._mask ? e._mask.get() : e.HITBOX.get();
        return m && _mask->collide(*m);
    }
    // Without its own mask, an unmasked other always passes, so the box test decides alone; a
    // masked other is tested against this actor's HITBOX, and the result is false if there is
    // none.
    return !e._mask || (HITBOX && e._mask->collide(*HITBOX));
}

void Actor::collideInto(int32_t gid, double x, double y,
                        std::vector<std::shared_ptr<Actor>>& list) {
    auto group = engine ? engine->getGroup(gid) : nullptr;
    if (!group || group->list->empty()) return;
    // The real position is saved in _x/_y so that resetReal can place the actor at the probe point
    // (x, y) for the tests; the saved point is restored after the loop.
    _x = realX;
    _y = realY;
    resetReal(x, y);
    for (const auto& v : group->list->items()) {
        auto* e = v.ptr<Actor>();
        // Null, recycled, destroyed and non-collidable entries and the actor itself are skipped;
        // the cheap box test runs before the mask test.
        if (!e || e->recycled || e->destroyed || !boxTest(*e) || !e->collidable || e == this ||
            !maskTest(*e))
            continue;
        auto ref = e->self();
        // Each actor enters the list once, so one already added, for example by an earlier group,
        // is not added again.
        if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(std::move(ref));
    }
    resetReal(_x, _y);
}

// Returns the first actor of the group that overlaps at (x, y), or null, using the same filters as
// collideInto.
std::shared_ptr<Actor> Actor::collide(int32_t gid, double x, double y) {
    auto group = engine ? engine->getGroup(gid) : nullptr;
    if (!group || group->list->empty()) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    std::shared_ptr<Actor> found;
    for (const auto& v : group->list->items()) {
        auto* e = v.ptr<Actor>();
        if (!e || e->recycled || e->destroyed || !boxTest(*e) || !e->collidable || e == this ||
            !maskTest(*e))
            continue;
        found = e->self();
        // colMask keeps the shape that was hit, for fillCollisionInfo: the other's mask, else its
        // HITBOX when this actor has a mask, else null.
        colMask = e->_mask ? e->_mask : (_mask ? e->HITBOX : nullptr);
        break;
    }
    resetReal(_x, _y);
    return found;
}

// Tests one given actor at (x, y); it returns that actor on a hit and null otherwise, and the
// position is restored either way.
std::shared_ptr<Actor> Actor::collideWith(const std::shared_ptr<Actor>& other, double x, double y) {
    if (!other) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    bool hit = boxTest(*other) && collidable && other->collidable && maskTest(*other);
    resetReal(_x, _y);
    return hit ? other : nullptr;
}

std::shared_ptr<Actor> Actor::collideTypes(const std::vector<int32_t>* types, double x, double y) {
    (void)types;
    // n is the list size before this call, so the result reports only what this call added: the
    // last actor appended, or null when nothing new was found, since actors already listed are not
    // added again.
    size_t n = collidedList.size();
    // Without a HITBOX there are no groups to test.
    if (!HITBOX) return nullptr;
    // The list may grow while it is read: the groups are copied by index.
    for (size_t i = 0; i < HITBOX->collideTypes.size(); ++i) {
        int32_t g = HITBOX->collideTypes[i];
        // The region group is left out here; tellRegions is what handles regions.
        if (g != GameModel::REGION_ID) collideInto(g, x, y, collidedList);
    }
    return collidedList.size() > n ? collidedList.back() : nullptr;
}

// Collects the regions that overlap at (x, y) and hands each Region a reference to this actor.
void Actor::tellRegions(double x, double y) {
    auto group = engine ? engine->getGroup(GameModel::REGION_ID) : nullptr;
    if (!group || group->list->empty()) return;
    // regionScratch is emptied before and after, so no entry outlives a call.
    regionScratch.clear();
    collideInto(GameModel::REGION_ID, x, y, regionScratch);
    for (const auto& r : regionScratch)
        if (auto* region = dynamic_cast<Region*>(r.get())) region->addActor(self());
    regionScratch.clear();
}

void Actor::moveActorBy(double dx, double dy, const std::vector<int32_t>* groups, bool sweep) {
    // A zero move returns before any record is marked, so the records of the previous move are not
    // marked for removal.
    if (dx == 0 && dy == 0) return;
    // Every existing record is marked for removal; addCollision unmarks a record whose pair is met
    // again, so only those are reported by handleCollisionsSimple.
    clearCollisionInfoList();
    clearCollidedList();
    // With no groups the move is applied at once, with no tests and no regions told.
    if (!groups) {
        realX += dx;
        realY += dy;
        resetReal(realX, realY);
        return;
    }
    // One axis of the move, a pixel at a time while a collision is possible; the actor stops
    // against the first thing it meets. A vertical move empties the collided list first.
    auto moveAlong = [&](bool horizontal, double d) {
        double& pos = horizontal ? realX : realY;
        // The point whose coordinate on this axis is t.
        auto px = [&](double t) { return horizontal ? t : realX; };
        auto py = [&](double t) { return horizontal ? realY : t; };
        // The end point is rounded away from the current position: pos 3.2 with d 2.5 gives
        // ceil(5.7) = 6, and with d -2.5 it gives floor(0.7) = 0.
        double target = d > 0 ? std::ceil(pos + d) : std::floor(pos + d);
        if (!horizontal) clearCollidedList();
        // The stepped loop runs when sweep is asked or when a probe at the end point finds
        // something; otherwise the actor covers the whole distance at once.
        if (collidable && (sweep || collideTypes(groups, px(target), py(target)))) {
            // Clearing after the probe means getAllCollisionInfo sees only the hits that the steps
            // find.
            clearCollidedList();
            double rest = d;
            while (rest != 0) {
                // Steps are one unit while at least one remains, then the fraction, signed like
                // rest; rest 2.5 gives steps 1, 1 and 0.5 in that order.
                double step = (rest >= 1 || rest <= -1) ? 1 : std::abs(rest);
                if (!(rest > 0)) step = -step;
                double t = step > 0 ? std::ceil(pos + step) : std::floor(pos + step);
                tellRegions(px(t), py(t));
                // collideTypes is non-null only when this step added new actors;
                // getAllCollisionInfo then handles the list from listChecked on, so earlier
                // entries are not handled twice.
                if (collideTypes(groups, px(t), py(t))) {
                    auto c =
                        horizontal ? getAllCollisionInfo(step, 0) : getAllCollisionInfo(0, step);
                    // Only a solid record stops the move and zeroes the speed on this axis; sensor
                    // hits and regions let it go on.
                    if (c) {
                        (horizontal ? xSpeed : ySpeed) = 0;
                        if (c->useBounds) {
                            auto adjust = [&](bool ahead) {
                                return horizontal ? adjustByWidth(ahead) : adjustByHeight(ahead);
                            };
                            const double lo = horizontal ? c->bounds->x : c->bounds->y;
                            const double size = horizontal ? c->bounds->width : c->bounds->height;
                            // Places the actor against the hit shape: moving ahead, the bound's
                            // start minus the leading adjustment, e.g. bounds x 100 with
                            // adjustByWidth(true) 8 gives pos 92; moving back, the bound's far
                            // edge plus the trailing adjustment.
                            pos = step > 0 ? lo - std::ceil(adjust(true))
                                           : std::floor(adjust(false)) + lo + size;
                        }
                        // Without bounds the actor stays at the last step that was free.
                        break;
                    }
                }
                // pos moves by the unrounded step, so its fraction is kept while the probes use
                // rounded points.
                pos += step;
                rest -= step;
            }
        } else {
            pos += d;
            // A move that skips the sweep still enters the regions it reaches.
            if (collidable) tellRegions(realX, realY);
        }
    };
    // The horizontal part always moves first, then the vertical part.
    if (dx != 0) moveAlong(true, dx);
    if (dy != 0) moveAlong(false, dy);
    resetReal(realX, realY);
}

void Actor::moveActorTo(double x, double y, const std::vector<int32_t>* groups, bool sweep) {
    // Turns the absolute target into a move from the current real position.
    moveActorBy(x - realX, y - realY, groups, sweep);
}

void Actor::moveActorTowards(double x, double y, double distance,
                             const std::vector<int32_t>* groups, bool sweep) {
    // Utils::point is a shared scratch point, so its value holds only until its next use.
    auto& p = *Utils::point;
    p.setTo(x - realX, y - realY);
    p.normalize(distance);
    moveActorBy(p.x, p.y, groups, sweep);
}

// Distance from the actor's centre to the right or left edge of the Hitbox its mask last checked,
// half the width otherwise: width 32 with a hitbox at x 4 of width 20 gives 16 - (32 - 24) = 8 to
// the right and 16 - 4 = 12 to the left.
double Actor::adjustByWidth(bool right) const {
    auto* h = _mask ? dynamic_cast<const collision::Hitbox*>(_mask->lastCheckedMask) : nullptr;
    if (!h) return cacheWidth * 0.5;
    return right ? cacheWidth * 0.5 - (cacheWidth - (h->_x + h->_width)) : cacheWidth * 0.5 - h->_x;
}

// The same as adjustByWidth on the vertical axis: the bottom edge when bottom is true, the top
// edge otherwise.
double Actor::adjustByHeight(bool bottom) const {
    auto* h = _mask ? dynamic_cast<const collision::Hitbox*>(_mask->lastCheckedMask) : nullptr;
    if (!h) return cacheHeight * 0.5;
    return bottom ? cacheHeight * 0.5 - (cacheHeight - (h->_y + h->_height))
                  : cacheHeight * 0.5 - h->_y;
}

Actor::CollisionRef Actor::getAllCollisionInfo(double dx, double dy) {
    CollisionRef result;
    // Handles collidedList from listChecked on, so each entry is handled once until
    // clearCollidedList; the result is the last solid record made, or null.
    while (listChecked < static_cast<int32_t>(collidedList.size())) {
        std::shared_ptr<Actor> e = collidedList[listChecked];
        listChecked += 1;
        if (!e) continue;
        if (e->isRegion) {
            // A region learns of the actor; it keeps no record.
            static_cast<Region&>(*e).addActor(self());
            continue;
        }
        CollisionRef r = actor::Collision::get();
        // colMask here is the other actor's own mask, which fillCollisionInfo reads.
        colMask = e->_mask;
        fillCollisionInfo(*r, e, dx, dy);
        addCollision(r);
        // A record with no living linked partner gets a second record, filled through switchData
        // and stored on the other actor, so that both actors hold a record.
        if (r->linkedCollision.expired()) {
            CollisionRef r2 = actor::Collision::get();
            r->switchData(r2);
            e->addCollision(r2);
        }
        if (r->solidCollision) result = r;
    }
    return result;
}

void Actor::fillCollisionInfo(actor::Collision& info, const std::shared_ptr<Actor>& a, double dx,
                              double dy) {
    if (!a) return;
    if (a->isRegion) {
        static_cast<Region&>(*a).addActor(self());
        return;
    }
    info.actorA = info.thisActor = self();
    info.actorB = info.otherActor = a;
    info.maskA = _mask;
    info.maskB = colMask;
    // Solid only when both masks exist and are solid; a response set for the two groups overrides
    // this below.
    info.solidCollision = _mask && _mask->solid && colMask && colMask->solid;
    info.groupA = _mask && _mask->lastCheckedMask ? _mask->lastCheckedMask->groupID : groupID;
    // The group of the shape that was hit: the box of a mask list the test stopped at, the grid
    // or hitbox itself, or the actor's group for a plain mask.
    if (!colMask)
        info.groupB = a->groupID;
    else if (colMask->kind == collision::Mask::MASKLIST && colMask->lastCheckedMask)
        info.groupB = colMask->lastCheckedMask->groupID;
    else if (colMask->kind != collision::Mask::MASK)
        info.groupB = colMask->groupID;
    else
        info.groupB = a->groupID;
    bool sensorResponse = false, solidResponse = false;
    // A response of "sensor" makes the contact non-solid, and any other response makes it solid;
    // with no response the mask-based value stays.
    if (const std::string* response = actor::Collision::responseFor(groupID, a->groupID)) {
        sensorResponse = *response == "sensor";
        solidResponse = !sensorResponse;
        info.solidCollision = solidResponse;
    }
    if (colMask) {
        info.useBounds = true;
        info.bounds->copyFrom(colMask->lastBounds);
    }
    // An actor whose ID is INTEGER_MAX is treated as tiles: its sides come from the direction of
    // the step instead of from comparing positions.
    bool tiles = a->ID == Utils::INTEGER_MAX;
    if (dx != 0) {
        info.thisFromLeft = tiles ? dx < 0 : colX > a->colX;
        info.thisFromRight = tiles ? dx > 0 : a->colX > colX;
        info.otherFromLeft = !info.thisFromLeft;
        info.otherFromRight = !info.thisFromRight;
        // A horizontal step clears the vertical flags; when dx and dy are both non-zero the
        // vertical block runs last and clears the horizontal ones.
        info.thisFromTop = info.thisFromBottom = info.otherFromTop = info.otherFromBottom = false;
    }
    if (dy != 0) {
        info.thisFromTop = tiles ? dy < 0 : colY > a->colY;
        info.thisFromBottom = tiles ? dy > 0 : a->colY > colY;
        info.otherFromTop = !info.thisFromTop;
        info.otherFromBottom = !info.thisFromBottom;
        info.thisFromLeft = info.thisFromRight = info.otherFromLeft = info.otherFromRight = false;
    }
    info.thisCollidedWithActor = true;
    info.thisCollidedWithTile = tiles;
    // The sensor flag follows the response when there is one, else whether the hit mask is not
    // solid, which is true when there is no mask.
    info.thisCollidedWithSensor = sensorResponse  ? true
                                  : solidResponse ? false
                                                  : !(colMask && colMask->solid);
    info.thisCollidedWithTerrain = false;
    info.otherCollidedWithActor = true;
    info.otherCollidedWithTile = ID == Utils::INTEGER_MAX;
    info.otherCollidedWithSensor = !(_mask && _mask->solid);
    info.otherCollidedWithTerrain = false;
}

// Returns the key of the record for this mask pair in either order, or -1; two null masks compare
// equal, so records without masks match each other.
int32_t Actor::alreadyCollided(const MaskRef& maskA, const MaskRef& maskB) const {
    if (!simpleCollisions) return -1;
    for (const auto& [k, r] : simpleCollisions->entries())
        if (r &&
            ((r->maskA == maskA && r->maskB == maskB) || (r->maskA == maskB && r->maskB == maskA)))
            return k;
    return -1;
}

Actor::CollisionRef Actor::addCollision(const CollisionRef& info) {
    // A destroyed actor keeps no records.
    if (!info || !simpleCollisions) return info;
    // A new pair is stored under the next key, collisionsCount, and keys only grow; a pair met
    // again reuses its old key.
    int32_t k = alreadyCollided(info->maskA, info->maskB);
    if (k == -1) {
        simpleCollisions->set(collisionsCount, info);
        collisionsCount += 1;
        return info;
    }
    // The old record's partner takes the new data and is unmarked, the new record replaces the old
    // one at its key, and the old one is recycled.
    CollisionRef old = simpleCollisions->get(k);
    if (auto partner = old->linkedCollision.lock()) {
        info->switchData(partner);
        partner->remove = false;
    }
    info->remove = false;
    simpleCollisions->set(k, info);
    actor::Collision::recycle(old);
    return info;
}

void Actor::clearCollisionInfoList() {
    if (!simpleCollisions) return;
    for (const auto& [k, r] : simpleCollisions->entries()) {
        if (!r) continue;
        r->remove = true;
        // The linked partner is marked as well, whichever actor holds it.
        if (auto linked = r->linkedCollision.lock()) linked->remove = true;
    }
}

void Actor::clearCollidedList() {
    collidedList.clear();
    // listChecked goes back to 0 so getAllCollisionInfo starts at the beginning of the refilled
    // list.
    listChecked = 0;
}

void Actor::handleCollisionsSimple() {
    // collisionsCount counts every key ever added, so a count of zero means there has never been a
    // record.
    if (collisionsCount <= 0) return;
    for (int i = 0; simpleCollisions && i < simpleCollisions->size(); ++i) {
        CollisionRef d = simpleCollisions->entries()[i].second;
        // Records still marked for removal were not met again since the last clear and are not
        // reported.
        if (!d || d->remove || !d->thisActor || !d->otherActor) continue;
        reportCollision(d);
    }
}

Actor::MaskRef Actor::set_shape(const MaskRef& mask) {
    // The same mask returns at once, so it is not detached and then attached again; otherwise the
    // old mask is detached before the new one is attached to this actor.
    if (mask == _mask) return _mask;
    if (_mask) _mask->assignTo(nullptr);
    _mask = mask;
    if (_mask) _mask->assignTo(this);
    return _mask;
}

}  // namespace com::vennic::models
