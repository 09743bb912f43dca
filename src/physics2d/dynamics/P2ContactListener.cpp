/*
 * Hands out contact keys from a process-wide table of 5001 slots and keeps the fixtures' owners
 * current as contacts begin and end. A region paired with an ordinary actor tracks that actor's
 * membership. Any other pair updates each owner's contact and collision tables and counts under
 * the key.
 */
#include "physics2d/dynamics/P2ContactListener.h"

#include "physics2d/dynamics/P2ContactOwner.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "rt/Object.h"

namespace physics2d::dynamics {

using contacts::P2Contact;

int P2ContactListener::KEY_LOCK = 0;
P2ContactListener P2ContactListener::p2_defaultListener;

namespace {
// Which contact holds each key, null when free; there are KEY_LIMIT + 1 slots because keys run 0
// to KEY_LIMIT inclusive.
P2Contact* g_keyHolder[P2ContactListener::KEY_LIMIT + 1] = {};

P2ContactOwner* ownerOf(const P2Fixture* f) {
    return f ? dynamic_cast<P2ContactOwner*>(f->getUserData()) : nullptr;
}
bool isRegion(const P2ContactOwner* o) {
    return o && o->contactOwnerKind() == P2ContactOwner::e_region;
}
bool isRegionOrTerrain(const P2ContactOwner* o) {
    return o && (o->contactOwnerKind() == P2ContactOwner::e_region ||
                 o->contactOwnerKind() == P2ContactOwner::e_terrain);
}
}  // namespace

int P2ContactListener::takeKey(P2Contact* contact) {
    // The counter runs 0..5000 and wraps; keys still held by touching contacts are passed over.
    // Only when every key is held does a held key get handed out again.
    int key = KEY_LOCK > KEY_LIMIT ? 0 : KEY_LOCK;
    // A slot this same contact already holds ends the search. With every slot held, 5001 steps
    // bring the key back to its starting slot, which is then taken over.
    for (int tries = 0; tries <= KEY_LIMIT && g_keyHolder[key] && g_keyHolder[key] != contact;
         ++tries)
        key = key >= KEY_LIMIT ? 0 : key + 1;
    g_keyHolder[key] = contact;
    contact->key = key;
    KEY_LOCK = key + 1;
    return key;
}

void P2ContactListener::releaseKey(P2Contact* contact) {
    int key = contact->key;
    // Clears the slot only while this contact still holds it, so a key since taken over by another
    // contact stays held.
    if (key >= 0 && key <= KEY_LIMIT && g_keyHolder[key] == contact) g_keyHolder[key] = nullptr;
}

void P2ContactListener::beginContact(P2Contact* contact) {
    int key = takeKey(contact);
    P2ContactOwner* a = ownerOf(contact->getFixtureA());
    P2ContactOwner* b = ownerOf(contact->getFixtureB());
    // An actor entering a region joins it, and the contact goes only into the actor's region
    // table; the ordinary contact tables are left alone for this pair.
    if (isRegion(a) && b && !isRegionOrTerrain(b)) {
        a->addActor(b);
        if (b->hasRegionContactTable()) b->regionContactTableSet(key, contact);
        return;
    }
    if (isRegion(b) && a && !isRegionOrTerrain(a)) {
        b->addActor(a);
        if (a->hasRegionContactTable()) a->regionContactTableSet(key, contact);
        return;
    }
    for (P2ContactOwner* o : {a, b}) {
        if (!o || !o->hasContactTable()) continue;
        o->contactTableSet(key, contact);
        o->addToContactCount(1);
        if (o->hasCollisionTable() && o->collisionTableClr(key)) o->addToCollisionsCount(-1);
    }
}

void P2ContactListener::endContact(P2Contact* contact) {
    int key = contact->key;
    releaseKey(contact);
    P2ContactOwner* a = ownerOf(contact->getFixtureA());
    P2ContactOwner* b = ownerOf(contact->getFixtureB());
    // The actor stays in the region only while another of its region contacts still names this
    // region and it is not recycled; an actor without a region table always leaves.
    auto leaveRegion = [&](P2ContactOwner* region, P2ContactOwner* actor) {
        if (actor->hasRegionContactTable()) {
            actor->regionContactTableClr(key);
            bool stillInside = actor->anyRegionContact([region](P2Contact* c) {
                P2ContactOwner* oa = ownerOf(c->getFixtureA());
                P2ContactOwner* ob = ownerOf(c->getFixtureB());
                return (isRegion(oa) && oa == region) || (isRegion(ob) && ob == region);
            });
            if (stillInside && !actor->isRecycled()) return;
        }
        region->removeActor(actor);
    };
    if (isRegion(a) && b && !isRegionOrTerrain(b)) {
        leaveRegion(a, b);
        return;
    }
    if (isRegion(b) && a && !isRegionOrTerrain(a)) {
        leaveRegion(b, a);
        return;
    }
    // Each count drops only when clearing its table actually removed an entry under this key.
    for (P2ContactOwner* o : {a, b}) {
        if (!o) continue;
        if (o->hasCollisionTable() && o->collisionTableClr(key)) o->addToCollisionsCount(-1);
        if (o->hasContactTable() && o->contactTableClr(key)) o->addToContactCount(-1);
    }
}

}  // namespace physics2d::dynamics
