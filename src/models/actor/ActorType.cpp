/*
 * Holds the settings an actor type is read with and ties its graphics to one sprite: loading or
 * unloading the type loads or unloads the Sprite found under spriteID in the Data registry. The
 * constructor replaces a null behaviour map with a new empty one, so behaviorValues starts
 * non-null.
 */
#include "models/actor/ActorType.h"

#include "engine/Data.h"
#include "models/actor/Sprite.h"
#include "physics2d/P2Classes.h"

namespace com::vennic::models::actor {

ActorType::ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID,
                     int32_t spriteID, rt::StrMapRef behaviorValues,
                     std::shared_ptr<physics2d::dynamics::P2BodyDef> bodyDef, int32_t physicsMode,
                     bool autoScale, bool pausable, bool ignoreGravity)
    : Resource(ID, std::move(name), atlasID),
      groupID(groupID),
      spriteID(spriteID),
      behaviorValues(behaviorValues ? std::move(behaviorValues) : rt::StrMap::make()),
      bodyDef(std::move(bodyDef)),
      physicsMode(physicsMode),
      autoScale(autoScale),
      pausable(pausable),
      ignoreGravity(ignoreGravity) {}

// Only a sprite is followed: an id naming another kind (this type itself included) loads nothing,
// as the data loader reported when it read the type.
void ActorType::loadGraphics() {
    if (auto sprite = Data::get()->resourceOfKind<Sprite>(spriteID)) sprite->loadGraphics();
}

void ActorType::unloadGraphics() {
    // Uses the same lookup as loadGraphics, so a type whose id names no sprite also releases
    // nothing.
    if (auto sprite = Data::get()->resourceOfKind<Sprite>(spriteID)) sprite->unloadGraphics();
}

RT_DEFINE_CLASS(ActorType, "com.vennic.models.actor.ActorType", Resource) {
    // The eleven registered argument types match the C++ constructor in order, so scripts build a
    // type with the same arguments.
    c.ctor<int32_t, int32_t, std::string, int32_t, int32_t, rt::StrMapRef,
           std::shared_ptr<physics2d::dynamics::P2BodyDef>, int32_t, bool, bool, bool>();
    c.field("groupID", &ActorType::groupID);
    c.field("spriteID", &ActorType::spriteID);
    c.field("behaviorValues", &ActorType::behaviorValues);
    c.field("bodyDef", &ActorType::bodyDef);
    c.field("physicsMode", &ActorType::physicsMode);
    c.field("autoScale", &ActorType::autoScale);
    c.field("pausable", &ActorType::pausable);
    c.field("ignoreGravity", &ActorType::ignoreGravity);
    c.method("toString", &ActorType::toString);
}

}  // namespace com::vennic::models::actor
