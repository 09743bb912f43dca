// The scripting functions of actors: creating, recycling and finding actors, and finding actor
// types and groups.

#include "behavior/Script.h"
#include "behavior/ScriptArgs.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/ActorType.h"
#include "models/actor/Group.h"
#include "models/scene/Layer.h"

namespace com::vennic::behavior {

using models::Actor;
using models::actor::ActorType;
using scriptargs::kUnit;
using ActorRef = std::shared_ptr<Actor>;
using ActorTypeRef = std::shared_ptr<ActorType>;

namespace scriptargs {

bool isLiveActor(const ActorRef& a) {
    // The pointer comparison matters as much as the alive check: an actor object whose id the
    // running engine now maps to a different actor (one kept from an earlier scene, say) fails
    // even if it still reports itself alive.
    return Script::engine && a && a->isAlive() && Script::engine->getActor(a->ID) == a;
}

bool isCatalogueType(const ActorTypeRef& type) {
    // Matching the id is not enough; the catalogue must hold this very object under that id, so an
    // equal-looking type built elsewhere is refused.
    return type && Data::get()->resource(type->ID) == type;
}

}  // namespace scriptargs

namespace {

constexpr const char* kInvalidType = "Tried to create actor with null or invalid type.";

// A type the engine may make actors of. A missing one is left to the engine, which traces it; one
// that is not the catalogue's own is traced here.
bool usableType(const ActorTypeRef& type) {
    if (!type) return true;
    if (scriptargs::isCatalogueType(type)) return true;
    // Only a non-null type reaches this trace, since a null one returned true above.
    rt::trace(kUnit, 0, kInvalidType);
    return false;
}

// The id of the front, back or middle actor layer for a layer constant.
int32_t layerForConstant(int32_t layerConst) {
    // Any constant other than FRONT or BACK, including unknown values, lands on the middle layer.
    if (layerConst == Script::FRONT) return Script::engine->getTopLayer();
    if (layerConst == Script::BACK) return Script::engine->getBottomLayer();
    return Script::engine->getMiddleLayer();
}

ActorRef remember(ActorRef actor) {
    // Every create path returns through here, failures included, so a refused or failed call sets
    // the last created actor to null rather than leaving the previous one visible to
    // getLastCreatedActor.
    Script::lastCreatedActor = rt::Value(actor);
    return actor;
}

}  // namespace

ActorRef Script::getLastCreatedActor() {
    // Reads back what remember stored; after a failed create this gives null.
    return lastCreatedActor.as<Actor>();
}

ActorRef Script::createActor(const ActorTypeRef& type, double x, double y, int32_t layerConst) {
    if (!engine || !usableType(type)) return remember(nullptr);
    // Only this creator maps the layer constant to a layer id; the engine gets the id.
    return remember(engine->createActorOfType(type, x, y, layerForConstant(layerConst)));
}

ActorRef Script::createRecycledActor(const ActorTypeRef& type, double x, double y,
                                     int32_t layerConst) {
    if (!engine || !usableType(type)) return remember(nullptr);
    // Unlike createActor, the layer constant is handed to the engine unconverted.
    return remember(engine->getRecycledActorOfType(type, x, y, layerConst));
}

ActorRef Script::createRecycledActorOnLayer(const ActorTypeRef& type, double x, double y,
                                            int32_t layerRefType, const std::string& layerRef) {
    if (!engine || !usableType(type)) return remember(nullptr);
    // The engine's lookup is narrowed to a scene Layer; a reference to no layer, or to a layer of
    // another kind, gives null here.
    auto layer =
        std::dynamic_pointer_cast<models::scene::Layer>(engine->getLayer(layerRefType, layerRef));
    if (!layer) {
        rt::trace(kUnit, 0,
                  "createRecycledActorOnLayer: no actor layer " + layerRef + "; no actor is made");
        return remember(nullptr);
    }
    // The engine is given the found layer's id, not the script's reference.
    return remember(engine->getRecycledActorOfTypeOnLayer(type, x, y, layer->ID));
}

void Script::recycleActor(const ActorRef& a) {
    // isLiveActor also requires an engine, so the engine call below never runs without one.
    if (!scriptargs::isLiveActor(a)) {
        rt::trace(kUnit, 0, "recycleActor: not a live actor of this scene; nothing is recycled");
        return;
    }
    engine->recycleActor(a);
}

void Script::createActorInNextScene(const ActorTypeRef& type, double x, double y,
                                    int32_t layerConst) {
    // Unlike the create functions, a null type is traced and refused here rather than passed on;
    // without an engine nothing is made and nothing is traced.
    if (!type) {
        rt::trace(kUnit, 0, kInvalidType);
        return;
    }
    if (engine && usableType(type)) engine->createActorInNextScene(type, x, y, layerConst);
}

ActorTypeRef Script::getActorTypeByName(const std::string& typeName) {
    // Linear scan in catalogue order; the first type with the name wins, and no match gives null.
    for (const auto& type : Data::get()->getAllActorTypes())
        if (type->name == typeName) return type;
    return nullptr;
}

ActorTypeRef Script::getActorType(int32_t actorTypeID) {
    return Data::get()->resourceOfKind<ActorType>(actorTypeID);
}

rt::ListRef Script::getAllActorTypes() {
    auto list = rt::List::make();
    // Each catalogue type is wrapped in a script value, so the script gets a fresh list it may
    // change freely.
    for (const auto& type : Data::get()->getAllActorTypes()) list->push(rt::Value(type));
    return list;
}

rt::ListRef Script::getActorsOfType(const ActorTypeRef& type) {
    auto list = rt::List::make();
    if (!engine) return list;
    // A null type is not refused here but passed on to the engine's lookup.
    if (type && !scriptargs::isCatalogueType(type)) return list;  // no actor of the scene is of it
    const auto ofType = engine->getActorsOfType(type);  // held: the walk must not outlive the list
    for (const auto& actor : *ofType)
        if (actor && actor->isAlive()) list->push(rt::Value(actor));
    return list;
}

ActorRef Script::getActor(int32_t actorID) {
    return engine ? engine->getActor(actorID) : nullptr;
}

std::shared_ptr<models::actor::Group> Script::getActorGroup(int32_t groupID) {
    return engine ? engine->getGroup(groupID) : nullptr;
}

// ---- regions ----

std::shared_ptr<models::Region> Script::getLastCreatedRegion() {
    return lastCreatedRegion.as<models::Region>();
}

rt::ListRef Script::getAllRegions() {
    auto out = rt::List::make();
    if (!engine) return out;
    // Region entries holding null are skipped; the list follows the order of the engine's region
    // table.
    for (const auto& [id, region] : engine->getRegions())
        if (region) out->push(rt::Value(region));
    return out;
}

std::shared_ptr<models::Region> Script::getRegion(int32_t regionID) {
    return engine ? engine->getRegion(regionID) : nullptr;
}

void Script::removeRegion(int32_t regionID) {
    if (engine) engine->removeRegion(regionID);
}

std::shared_ptr<models::Region> Script::createBoxRegion(double x, double y, double w, double h) {
    auto region = engine ? engine->createBoxRegion(x, y, w, h) : nullptr;
    // A failed create stores an empty value, so getLastCreatedRegion then yields null instead of
    // an older region.
    lastCreatedRegion = region ? rt::Value(region) : rt::Value();
    return region;
}

std::shared_ptr<models::Region> Script::createCircularRegion(double x, double y, double r) {
    auto region = engine ? engine->createCircularRegion(x, y, r) : nullptr;
    lastCreatedRegion = region ? rt::Value(region) : rt::Value();
    return region;
}

bool Script::isInRegion(const ActorRef& a, const std::shared_ptr<models::Region>& r) {
    // Without an engine the answer is false for any actor and region.
    return engine && engine->isInRegion(a, r);
}

rt::ListRef Script::getActorsInRegion(const std::shared_ptr<models::Region>& r) {
    auto out = rt::List::make();
    if (!r || !engine) return out;
    // The region holds actor ids, not actors; each is converted to an int32 and looked up in the
    // running engine.
    auto ids = r->getContainedActors();
    if (!ids) return out;
    for (const auto& [key, id] : ids->entries()) {
        ActorRef a = engine->getActor(rt::Conv<int32_t>::from(id));
        // An id with no current actor still adds an empty entry, so the output has one slot per
        // stored id in the same order.
        out->push(a ? rt::Value(a) : rt::Value());
    }
    return out;
}

// Each function is registered under its own C++ name as a static method of the script class.
void Script::describeActorFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("getLastCreatedRegion", &Script::getLastCreatedRegion);
    c.staticMethod("getAllRegions", &Script::getAllRegions);
    c.staticMethod("getRegion", &Script::getRegion);
    c.staticMethod("removeRegion", &Script::removeRegion);
    c.staticMethod("createBoxRegion", &Script::createBoxRegion);
    c.staticMethod("createCircularRegion", &Script::createCircularRegion);
    c.staticMethod("isInRegion", &Script::isInRegion);
    c.staticMethod("getActorsInRegion", &Script::getActorsInRegion);
    c.staticMethod("getLastCreatedActor", &Script::getLastCreatedActor);
    c.staticMethod("createActor", &Script::createActor);
    c.staticMethod("createRecycledActor", &Script::createRecycledActor);
    c.staticMethod("createRecycledActorOnLayer", &Script::createRecycledActorOnLayer);
    c.staticMethod("recycleActor", &Script::recycleActor);
    c.staticMethod("createActorInNextScene", &Script::createActorInNextScene);
    c.staticMethod("getActorTypeByName", &Script::getActorTypeByName);
    c.staticMethod("getActorType", &Script::getActorType);
    c.staticMethod("getAllActorTypes", &Script::getAllActorTypes);
    c.staticMethod("getActorsOfType", &Script::getActorsOfType);
    c.staticMethod("getActor", &Script::getActor);
    c.staticMethod("getActorGroup", &Script::getActorGroup);
}

}  // namespace com::vennic::behavior
