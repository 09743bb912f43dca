// Collision dispatch: a collision record goes to the listeners of its pair of actor types and of
// its pair of groups, both ways, once per pair of actors and step.

#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/actor/Collision.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace com::vennic {

// ---- collision dispatch ----------------------------------------------------------------------

namespace {
// The group key of one side of a physics record: the fixture's group, the body owner's group for
// a fixture that inherits it, or the actor's group without a fixture.
int32_t physicsGroupKey(const physics2d::dynamics::P2Fixture* shape, const models::Actor* actor) {
    int32_t g = actor ? actor->groupID : 0;
    if (shape) {
        g = shape->groupID;
        if (g == models::GameModel::INHERIT_ID) {
            auto* owner = shape->getBody()
                              ? dynamic_cast<models::Actor*>(shape->getBody()->getUserData())
                              : nullptr;
            g = owner ? owner->groupID : g;
        }
    }
    return g + models::Actor::GROUP_OFFSET;
}
}  // namespace

bool Engine::dispatchCollision(int32_t k1, int32_t k2, const rt::Value& record) {
    if (!collisionListeners) return false;
    auto inner = collisionListeners->get(k1).as<rt::IntMap>();
    if (!inner) return false;
    auto list = inner->get(k2).as<rt::List>();
    if (!list) return false;
    invokeListeners2(list, record);
    if (list->empty()) inner->remove(k2);
    return true;
}

void Engine::handleCollision(const ActorRef& actor,
                             const std::shared_ptr<models::actor::Collision>& event) {
    if (!actor || !event || !event->otherActor) return;
    const ActorRef& other = event->otherActor;
    int32_t t1 = actor->typeKey(), t2 = other->typeKey();
    int32_t k1, k2;
    if (NO_PHYSICS) {
        k1 = event->groupA + models::Actor::GROUP_OFFSET;
        k2 = event->groupB + models::Actor::GROUP_OFFSET;
    } else {
        k1 = physicsGroupKey(event->thisShape, event->thisShape ? nullptr : event->thisActor.get());
        k2 = physicsGroupKey(event->otherShape, event->otherShape ? nullptr : other.get());
    }
    auto& mine = collisionPairs[actor->ID];
    auto& theirs = collisionPairs[other->ID];
    if (mine.count(other->ID) || theirs.count(actor->ID)) return;
    auto recordPair = [&] {
        collisionPairs[actor->ID].insert(other->ID);
        collisionPairs[other->ID].insert(actor->ID);
    };
    rt::Value record(event);
    try {
        if (t1 >= 0 || t2 >= 0) {
            if (!event->otherCollidedWithTerrain) dispatchCollision(t1, t2, record);
            if (t1 != t2) {
                auto reversed = models::actor::Collision::get();
                event->switchData(reversed);
                dispatchCollision(t2, t1, rt::Value(reversed));
            }
        }
        if (k1 > 0 && k2 > 0) {
            dispatchCollision(k1, k2, record);
            if (k1 != k2) {
                auto reversed = models::actor::Collision::get();
                event->switchData(reversed);
                dispatchCollision(k2, k1, rt::Value(reversed));
            }
        }
    } catch (...) {
        // The pair was delivered up to the failing listener: the other actor's report of it in
        // this step must not deliver it again.
        recordPair();
        throw;
    }
    recordPair();
}

}  // namespace com::vennic
