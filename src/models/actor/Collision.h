#pragma once
// The record through which a collision reaches the game: one contact seen from one of its two
// parties ("this" side and "other" side), linked to the record of the other side. Records of the
// simple collision mode and the reversed records of the engine's dispatch come from a pool;
// records of the physics mode are made per contact.
//
// The class also keeps the per-pair collision responses that the simple mode consults: "sensor"
// makes a pair of groups pass through each other, any other text makes it solid.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/geom/Rectangle.h"
#include "rt/Runtime.h"

namespace physics2d::dynamics {
class P2Fixture;
}

namespace com::vennic::models {
class Actor;
namespace collision {
class Mask;
}
}  // namespace com::vennic::models

namespace com::vennic::models::actor {

class ActorType;

class Collision : public rt::Object {
    RT_CLASS(Collision)
public:
    Collision();

    bool thisFromTop = false, thisFromLeft = false, thisFromBottom = false, thisFromRight = false;
    bool thisCollidedWithActor = false, thisCollidedWithTile = false,
         thisCollidedWithSensor = false, thisCollidedWithTerrain = false;
    bool otherFromTop = false, otherFromLeft = false, otherFromBottom = false,
         otherFromRight = false;
    bool otherCollidedWithActor = false, otherCollidedWithTile = false,
         otherCollidedWithSensor = false, otherCollidedWithTerrain = false;
    // Contact points (CollisionPoint values); shared with the linked record after switchData.
    rt::ListRef points;
    std::shared_ptr<Actor> thisActor, otherActor;
    physics2d::dynamics::P2Fixture* thisShape = nullptr;   // owned by the physics world
    physics2d::dynamics::P2Fixture* otherShape = nullptr;  // owned by the physics world
    std::shared_ptr<Actor> actorA, actorB;
    std::shared_ptr<collision::Mask> maskA, maskB;
    int32_t groupA = 0, groupB = 0;
    std::shared_ptr<kit::Rectangle> bounds;
    bool useBounds = false;
    bool remove = false;
    bool solidCollision = false;
    // The other party's record of the same contact. Held weakly: the two records of a pair point
    // at each other, and the one the dispatch makes for the reversed direction lives only while
    // its listeners run.
    std::weak_ptr<Collision> linkedCollision;

    // Resets the record for reuse; groupA and groupB keep their values, points keeps its list.
    virtual void clear();
    // Writes the other party's view of this record into target, links the two and returns
    // target; none for none.
    virtual std::shared_ptr<Collision> switchData(const std::shared_ptr<Collision>& target);

    // The pool of free records (last in, first out, no limit).
    static std::vector<std::shared_ptr<Collision>> recycledCollisions;
    static std::shared_ptr<Collision> get();
    static void recycle(const std::shared_ptr<Collision>& c);

    // Group id -> group id -> response text, stored both ways; lives for the whole run.
    static std::map<int32_t, std::map<int32_t, std::string>> collisionResponses;
    static void addResponse(const std::shared_ptr<ActorType>& first,
                            const std::shared_ptr<ActorType>& second, const std::string& response);
    // The response text for the pair of groups, or none.
    static const std::string* responseFor(int32_t groupA, int32_t groupB);
};

using CollisionRef = std::shared_ptr<Collision>;

}  // namespace com::vennic::models::actor
