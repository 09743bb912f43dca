#pragma once
// The resource an actor is made from: its sprite, group, body definition, physics mode and
// behaviour values.

#include "models/Resource.h"
#include "physics2d/dynamics/P2BodyDef.h"

namespace com::vennic::models::actor {

class ActorType : public Resource {
    RT_CLASS(ActorType)
public:
    ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID, int32_t spriteID,
              rt::StrMapRef behaviorValues, std::shared_ptr<physics2d::dynamics::P2BodyDef> bodyDef,
              int32_t physicsMode, bool autoScale, bool pausable, bool ignoreGravity);

    int32_t groupID;
    int32_t spriteID;
    rt::StrMapRef behaviorValues;  // behaviour id text -> BehaviorInstance
    std::shared_ptr<physics2d::dynamics::P2BodyDef> bodyDef;
    int32_t physicsMode;  // 0 body, 1 simple collision, 2 neither
    bool autoScale;
    bool pausable;
    bool ignoreGravity;

    // Load or release the images of the sprite under spriteID (nothing when there is none).
    void loadGraphics() override;
    void unloadGraphics() override;
    std::string toString() const override { return name; }
};

using ActorTypeRef = std::shared_ptr<ActorType>;

}  // namespace com::vennic::models::actor
