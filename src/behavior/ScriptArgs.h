#pragma once
// The checks the scripting functions make on the objects a script hands them, so that a missing,
// dead or stale object is refused with a trace line instead of reaching the engine's tables.

#include <memory>

namespace com::vennic::models {
class Actor;
namespace actor {
class ActorType;
}
}  // namespace com::vennic::models

namespace com::vennic::behavior::scriptargs {

constexpr const char* kUnit = "Script";

// The actor is alive and is the running engine's actor of its id (not one of an earlier scene
// or of another engine).
bool isLiveActor(const std::shared_ptr<models::Actor>& a);
// The type is the data catalogue's own actor type of its id.
bool isCatalogueType(const std::shared_ptr<models::actor::ActorType>& type);

}  // namespace com::vennic::behavior::scriptargs
