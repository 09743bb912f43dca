// Actor physics contacts: the tables the world's contact listener fills, and collision reports.

#include <algorithm>

#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"

namespace com::vennic::models {

using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;

// ---- physics contacts ------------------------------------------------------------------------

rt::Value Actor::lastCollided;

// Shared by every actor as scratch space: contactPoints resets and refills it for each contact, so
// its points and normal hold only until the next contact is measured.
physics2d::collision::P2WorldManifold Actor::manifold;

// Replaces all four tables with new empty ones and zeroes both counters, keeping the rule that
// contactCount and collisionsCount match what the tables hold.
void Actor::resetCollisionTables() {
    contacts = std::make_shared<ContactTable>();
    regionContacts = std::make_shared<ContactTable>();
    collisions = std::make_shared<CollisionTable>();
    simpleCollisions = std::make_shared<CollisionTable>();
    contactCount = collisionsCount = 0;
}

// Region is tested first, so an actor flagged both as region and as terrain region reports
// e_region.
int Actor::contactOwnerKind() const {
    return isRegion ? e_region : isTerrainRegion ? e_terrain : e_actor;
}

// Inserts only when the key is absent, so a repeated begin for the same key keeps the first
// contact pointer stored.
void Actor::contactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) {
    if (contacts && !contacts->has(key)) contacts->set(key, contact);
}

// True only when the table exists and actually held the key; callers decrement their counter on
// that result alone.
bool Actor::contactTableClr(int key) {
    return contacts && contacts->remove(key);
}

void Actor::regionContactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) {
    if (regionContacts && !regionContacts->has(key)) regionContacts->set(key, contact);
}

bool Actor::regionContactTableClr(int key) {
    return regionContacts && regionContacts->remove(key);
}

// Visits region contacts in table order and stops at the first non-null contact the predicate
// accepts; with no table the answer is false.
bool Actor::anyRegionContact(
    const std::function<bool(physics2d::dynamics::contacts::P2Contact*)>& pred) const {
    if (!regionContacts) return false;
    for (const auto& [k, c] : regionContacts->entries())
        if (c && pred(c)) return true;
    return false;
}

bool Actor::collisionTableClr(int key) {
    return collisions && collisions->remove(key);
}

// Dropping any collision record under this key makes handleCollisions build a fresh record, with
// new sides and kind flags, instead of only refreshing its points.
void Actor::addContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (!contacts || !contact) return;
    contactTableSet(contact->key, contact);
    contactCount += 1;
    if (collisionTableClr(contact->key)) collisionsCount -= 1;
}

// Each counter drops only if its own table held the key, so removing an unknown or already removed
// contact leaves both counts unchanged.
void Actor::removeContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (!contact) return;
    if (collisionTableClr(contact->key)) collisionsCount -= 1;
    if (contactTableClr(contact->key)) contactCount -= 1;
}

// Region contacts keep no counter and no collision record; the table alone tracks them.
void Actor::addRegionContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (contact) regionContactTableSet(contact->key, contact);
}

void Actor::removeRegionContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (contact) regionContactTableClr(contact->key);
}

// The normal is negated when this body is fixture B, so sides are seen from this body. Example:
// normal (0, 1) with isA sets bottom; with !isA it becomes (0, -1) and sets top. Flags are only
// ever OR-ed on, and a zero component sets neither of its pair.
void Actor::orSides(const P2Vec2& n, bool isA, bool& top, bool& left, bool& bottom, bool& right) {
    double x = isA ? n.x : -n.x, y = isA ? n.y : -n.y;
    bottom |= y > 0;
    top |= y < 0;
    left |= x < 0;
    right |= x > 0;
}

namespace {
// The contact's points: the world manifold is computed afresh (a contact without points leaves
// none), and only the manifold's own points count, wherever they lie.
int contactPoints(physics2d::dynamics::contacts::P2Contact& c,
                  physics2d::collision::P2WorldManifold& wm) {
    // Reset comes first so a contact with no points leaves the scratch manifold empty instead of
    // holding the previous contact's points.
    wm.reset();
    auto* m = c.getManifold();
    if (!m || m->getPointCount() <= 0) return 0;
    c.getWorldManifold(wm);
    // The count is capped at the manifold's fixed capacity, so addPoints never reads past the
    // points array.
    return std::min(m->getPointCount(), physics2d::common::P2Settings::p2_maxManifoldPoints);
}

// Appends one point per manifold point, each carrying the same manifold normal; d.points must
// already be a list.
void addPoints(actor::Collision& d, int count, const physics2d::collision::P2WorldManifold& wm) {
    const P2Vec2* points = wm.getPoints();
    const P2Vec2& n = wm.getNormal();
    for (int i = 0; i < count; ++i)
        d.points->push(
            rt::Value(std::make_shared<actor::CollisionPoint>(points[i].x, points[i].y, n.x, n.y)));
}

bool isTileGroup(const Actor& a) {
    return a.groupID == GameModel::TERRAIN_ID;
}
bool isOrdinary(const Actor& a) {
    return a.groupID != GameModel::TERRAIN_ID && a.groupID != GameModel::REGION_ID &&
           !a.isTerrainRegion;
}
}  // namespace

// Two passes: the first walks live contacts and either refreshes an existing record's points or
// builds a new record; the second reports every record whose two actors both handle collisions.
void Actor::handleCollisions() {
    if (contactCount > 0 && contacts) {
        for (int i = 0; contacts && i < contacts->size(); ++i) {
            auto* c = contacts->entries()[i].second;
            if (!c) continue;
            int k = c->key;
            // A known record gets a new empty point list, so points never pile up across steps;
            // its sides and kind flags stay as first computed.
            if (auto* known = collisions->find(k); known && *known) {
                (*known)->points = rt::List::make();
                addPoints(**known, contactPoints(*c, manifold), manifold);
                continue;
            }
            auto* fa = c->getFixtureA();
            auto* fb = c->getFixtureB();
            auto* a = fa ? dynamic_cast<Actor*>(fa->getUserData()) : nullptr;
            auto* b = fb ? dynamic_cast<Actor*>(fb->getUserData()) : nullptr;
            // A fixture that belongs to no actor makes no record.
            if (!a || !b) continue;
            // This actor counts as A only when fixture A's actor is this one; otherwise it is
            // treated as B.
            bool mineIsA = a == this;
            Actor* other = mineIsA ? b : a;
            auto d = std::make_shared<actor::Collision>();
            d->otherActor = other->self();
            d->otherShape = mineIsA ? fb : fa;
            d->thisActor = self();
            d->thisShape = mineIsA ? fa : fb;
            d->actorA = a->self();
            d->actorB = b->self();
            // Measured before the record is stored so the scratch manifold now holds this
            // contact's points and normal.
            int count = contactPoints(*c, manifold);
            collisions->set(k, d);
            collisionsCount += 1;
            addPoints(*d, count, manifold);
            const P2Vec2& n = manifold.getNormal();
            // fa and fb are non-null here, since a and b were read from them.
            P2Body* A = fa->getBody();
            P2Body* B = fb->getBody();
            // Sides are set only when the contact has at least one point; every pass uses the same
            // manifold normal.
            for (int p = 0; p < count; ++p) {
                if (body == A || body == B)
                    orSides(n, body == A, d->thisFromTop, d->thisFromLeft, d->thisFromBottom,
                            d->thisFromRight);
                if (other->body == A || other->body == B)
                    orSides(n, other->body == A, d->otherFromTop, d->otherFromLeft,
                            d->otherFromBottom, d->otherFromRight);
            }
            // An ordinary actor is neither in the terrain group, nor in the region group, nor a
            // terrain region.
            d->thisCollidedWithActor = isOrdinary(*other);
            d->thisCollidedWithTerrain = other->isTerrainRegion;
            d->thisCollidedWithTile = isTileGroup(*other);
            d->otherCollidedWithActor = isOrdinary(*this);
            d->otherCollidedWithTerrain = isTerrainRegion;
            d->otherCollidedWithTile = isTileGroup(*this);
            // The sensor flags cross over: this actor collided with a sensor when the other
            // actor's shape is one.
            d->thisCollidedWithSensor = d->otherShape->isSensor();
            d->otherCollidedWithSensor = d->thisShape->isSensor();
        }
    }
    // With no records there is nothing to report.
    if (collisionsCount <= 0) return;
    for (int i = 0; collisions && i < collisions->size(); ++i) {
        CollisionRef d = collisions->entries()[i].second;
        if (!d || !d->thisActor || !d->otherActor) continue;
        if (!d->thisActor->handlesCollisions || !d->otherActor->handlesCollisions) continue;
        reportCollision(d);
    }
}

bool Actor::reportsCollisions() const {
    return collisionListenerCount > 0 || (engine && engineTableHas(engine->collisionListeners));
}

// lastCollided is static and written before listeners run, so it holds the other actor of the most
// recent report by any actor; the engine hears of the collision after the actor's own listeners.
void Actor::reportCollision(const CollisionRef& record) {
    lastCollided = rt::Value(record->otherActor);
    rt::callListeners(collisionListeners, record);
    if (engine) engine->handleCollision(self(), record);
}

}  // namespace com::vennic::models
