#pragma once
// An actor placed in a scene.

#include "models/actor/ActorType.h"

namespace com::vennic::models::scene {

class ActorInstance : public rt::Object {
    RT_CLASS(ActorInstance)
public:
    // Looks the actor type up by actorID: no resource gives none; a resource of another kind
    // raises an rt::TextError.
    ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY,
                  int32_t layerID, int32_t angle, int32_t groupID, int32_t actorID,
                  rt::StrMapRef behaviorValues, bool isCustomized);

    int32_t elementID;
    int32_t x;
    int32_t y;
    double scaleX;
    double scaleY;
    int32_t layerID;
    int32_t angle;
    int32_t groupID;
    int32_t actorID;
    bool isCustomized;
    rt::StrMapRef behaviorValues;  // null unless customised
    actor::ActorTypeRef actorType;
};

using ActorInstanceRef = std::shared_ptr<ActorInstance>;

}  // namespace com::vennic::models::scene
