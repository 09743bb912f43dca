/*
 * Holds one actor placed in a scene: position, scale, layer, angle, group, actor id and behaviour
 * values. Its type is resolved from the loaded game data while it is being built. The class is
 * registered with the runtime so that scripts and data can read every field by name.
 */
#include "models/scene/ActorInstance.h"

#include "engine/Data.h"

namespace com::vennic::models::scene {

ActorInstance::ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY,
                             int32_t layerID, int32_t angle, int32_t groupID, int32_t actorID,
                             rt::StrMapRef behaviorValues, bool isCustomized)
    : elementID(elementID),
      x(x),
      y(y),
      scaleX(scaleX),
      scaleY(scaleY),
      layerID(layerID),
      angle(angle),
      groupID(groupID),
      actorID(actorID),
      isCustomized(isCustomized),
      behaviorValues(std::move(behaviorValues)) {
    // No resource leaves the placement without a type; a resource of another kind is an error.
    std::string problem;
    // The failure text written into problem is used only in the error raised below.
    actorType = Data::get()->resourceOfKind<actor::ActorType>(actorID, &problem);
    // The second lookup separates an unknown id, which leaves actorType null without an error,
    // from a resource of another kind. For example, element 7 gives "actor 7: id " followed by the
    // problem.
    if (!actorType && Data::get()->resource(actorID))
        throw rt::TextError("actor " + std::to_string(elementID) + ": id " + problem);
}

RT_DEFINE_CLASS(ActorInstance, "com.vennic.models.scene.ActorInstance", rt::Object) {
    c.ctor<int32_t, int32_t, int32_t, double, double, int32_t, int32_t, int32_t, int32_t,
           rt::StrMapRef, bool>();
    c.field("elementID", &ActorInstance::elementID);
    c.field("x", &ActorInstance::x);
    c.field("y", &ActorInstance::y);
    c.field("scaleX", &ActorInstance::scaleX);
    c.field("scaleY", &ActorInstance::scaleY);
    c.field("layerID", &ActorInstance::layerID);
    c.field("angle", &ActorInstance::angle);
    c.field("groupID", &ActorInstance::groupID);
    c.field("actorID", &ActorInstance::actorID);
    c.field("isCustomized", &ActorInstance::isCustomized);
    c.field("behaviorValues", &ActorInstance::behaviorValues);
    c.field("actorType", &ActorInstance::actorType);
}

}  // namespace com::vennic::models::scene
