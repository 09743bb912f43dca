/*
 * Implements the collision record: one contact seen from one party, plus a static table of
 * response text per pair of groups. A record is taken with get and filled. switchData mirrors it
 * into a second record, so that each side sees itself as "this". recycle clears a record and
 * returns it to the pool. Both records of a pair share one points list and reach each other only
 * through weak links. Every field is also registered for access by name, and Utils keeps one
 * shared record.
 */
#include "models/actor/Collision.h"

#include "models/Actor.h"
#include "models/actor/ActorType.h"
#include "models/collision/Mask.h"
#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "utils/Utils.h"

namespace com::vennic::models::actor {

std::vector<CollisionRef> Collision::recycledCollisions;
std::map<int32_t, std::map<int32_t, std::string>> Collision::collisionResponses;

// The points list and bounds rectangle are made once per record and kept across clear, so pooled
// records reuse them.
Collision::Collision() : points(rt::List::make()), bounds(std::make_shared<kit::Rectangle>()) {
    clear();
}

void Collision::clear() {
    while (!points->empty()) points->pop();
    thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
    thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor =
        thisCollidedWithTerrain = false;
    otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
    otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor =
        otherCollidedWithTerrain = false;
    useBounds = remove = solidCollision = false;
    thisActor = otherActor = actorA = actorB = nullptr;
    thisShape = otherShape = nullptr;
    maskA = maskB = nullptr;
    linkedCollision.reset();
    bounds->setTo(0, 0, 0, 0);
}

// Swaps every this/other pair into target, but copies actorA, actorB, maskA, maskB, groupA and
// groupB unchanged, so both records keep the same A/B order; bounds and remove are not copied. The
// points list is shared, not copied. Each record ends with a weak link to the other, and
// shared_from_this needs this record to be held by a shared pointer.
CollisionRef Collision::switchData(const CollisionRef& target) {
    if (!target) return nullptr;
    Collision& t = *target;
    t.thisActor = otherActor;
    t.thisShape = otherShape;
    t.thisFromTop = otherFromTop;
    t.thisFromLeft = otherFromLeft;
    t.thisFromBottom = otherFromBottom;
    t.thisFromRight = otherFromRight;
    t.thisCollidedWithActor = otherCollidedWithActor;
    t.thisCollidedWithTile = otherCollidedWithTile;
    t.thisCollidedWithSensor = otherCollidedWithSensor;
    t.thisCollidedWithTerrain = otherCollidedWithTerrain;
    t.otherActor = thisActor;
    t.otherShape = thisShape;
    t.otherFromTop = thisFromTop;
    t.otherFromLeft = thisFromLeft;
    t.otherFromBottom = thisFromBottom;
    t.otherFromRight = thisFromRight;
    t.otherCollidedWithActor = thisCollidedWithActor;
    t.otherCollidedWithTile = thisCollidedWithTile;
    t.otherCollidedWithSensor = thisCollidedWithSensor;
    t.otherCollidedWithTerrain = thisCollidedWithTerrain;
    t.actorA = actorA;
    t.actorB = actorB;
    t.useBounds = useBounds;
    t.maskA = maskA;
    t.maskB = maskB;
    t.solidCollision = solidCollision;
    t.groupA = groupA;
    t.groupB = groupB;
    t.points = points;
    t.linkedCollision = std::static_pointer_cast<Collision>(shared_from_this());
    linkedCollision = target;
    return target;
}

CollisionRef Collision::get() {
    // Last in, first out: the most recently recycled record is handed out first; an empty pool
    // makes a fresh one.
    if (recycledCollisions.empty()) return std::make_shared<Collision>();
    CollisionRef c = std::move(recycledCollisions.back());
    recycledCollisions.pop_back();
    return c;
}

void Collision::recycle(const CollisionRef& c) {
    if (!c) return;
    // Clearing on the way in means get returns a reset record; there is no duplicate check, so a
    // record recycled twice can be handed out twice.
    c->clear();
    recycledCollisions.push_back(c);
}

void Collision::addResponse(const std::shared_ptr<ActorType>& first,
                            const std::shared_ptr<ActorType>& second, const std::string& response) {
    if (!first || !second) return;
    int32_t g1 = first->groupID, g2 = second->groupID;
    // Both directions are written, so responseFor finds the text whichever group comes first; a
    // later call for the same pair overwrites it.
    collisionResponses[g1][g2] = response;
    collisionResponses[g2][g1] = response;
}

const std::string* Collision::responseFor(int32_t groupA, int32_t groupB) {
    auto outer = collisionResponses.find(groupA);
    if (outer == collisionResponses.end()) return nullptr;
    auto inner = outer->second.find(groupB);
    // The pointer is into the map node, which std::map keeps in place when other entries are
    // added.
    return inner == outer->second.end() ? nullptr : &inner->second;
}

RT_DEFINE_CLASS(Collision, "com.vennic.models.actor.Collision", rt::Object) {
    c.ctor<>();
    c.field("thisFromTop", &Collision::thisFromTop);
    c.field("thisFromLeft", &Collision::thisFromLeft);
    c.field("thisFromBottom", &Collision::thisFromBottom);
    c.field("thisFromRight", &Collision::thisFromRight);
    c.field("thisCollidedWithActor", &Collision::thisCollidedWithActor);
    c.field("thisCollidedWithTile", &Collision::thisCollidedWithTile);
    c.field("thisCollidedWithSensor", &Collision::thisCollidedWithSensor);
    c.field("thisCollidedWithTerrain", &Collision::thisCollidedWithTerrain);
    c.field("otherFromTop", &Collision::otherFromTop);
    c.field("otherFromLeft", &Collision::otherFromLeft);
    c.field("otherFromBottom", &Collision::otherFromBottom);
    c.field("otherFromRight", &Collision::otherFromRight);
    c.field("otherCollidedWithActor", &Collision::otherCollidedWithActor);
    c.field("otherCollidedWithTile", &Collision::otherCollidedWithTile);
    c.field("otherCollidedWithSensor", &Collision::otherCollidedWithSensor);
    c.field("otherCollidedWithTerrain", &Collision::otherCollidedWithTerrain);
    c.field("points", &Collision::points);
    c.field("thisActor", &Collision::thisActor);
    c.field("otherActor", &Collision::otherActor);
    c.field("thisShape", &Collision::thisShape);
    c.field("otherShape", &Collision::otherShape);
    c.field("actorA", &Collision::actorA);
    c.field("actorB", &Collision::actorB);
    c.field("maskA", &Collision::maskA);
    c.field("maskB", &Collision::maskB);
    c.field("groupA", &Collision::groupA);
    c.field("groupB", &Collision::groupB);
    c.field("bounds", &Collision::bounds);
    c.field("useBounds", &Collision::useBounds);
    c.field("remove", &Collision::remove);
    c.field("solidCollision", &Collision::solidCollision);
    // Held weakly (see the member); by name it is the partner record, or null.
    c.field(
        "linkedCollision", +[](Collision& r) { return rt::Value(r.linkedCollision.lock()); },
        +[](Collision& r, const rt::Value& v) {
            // Only a weak link is stored, so a record set here that nothing else holds reads back
            // as null.
            r.linkedCollision = rt::Conv<std::shared_ptr<Collision>>::from(v);
        });
    c.method("clear", &Collision::clear);
    c.method("switchData", &Collision::switchData);
    // The pool get() hands out: a list written by name could put a non-record in it.
    c.staticProperty("recycledCollisions", [] { return Collision::recycledCollisions; });
    c.staticField("collisionResponses", &Collision::collisionResponses);
    c.staticMethod("get", &Collision::get);
    c.staticMethod("recycle", &Collision::recycle);
    c.staticMethod("addResponse", &Collision::addResponse);
}

}  // namespace com::vennic::models::actor

namespace com::vennic::utils {

// One record made during static initialization and shared by every caller of collisionValue.
std::shared_ptr<models::actor::Collision> Utils::collision =
    std::make_shared<models::actor::Collision>();

rt::Value Utils::collisionValue() {
    return rt::Value(collision);
}

}  // namespace com::vennic::utils
