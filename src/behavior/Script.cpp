/*
 * Gives scripts their shared statics and the registrations that put listener functions into lists
 * held by actors, regions, the engine or the script itself. Most add...Listener methods choose a
 * list and hand it to attach. The list is taken directly from an actor, a region or the engine, or
 * from a keyed table of lists that listUnder fills on demand. attach ties the function to this
 * script, appends it, and records the list with the script's own actor through record.
 * Property-change listeners live on the script and run through propertyChanged, which copes with
 * listeners that remove themselves. The registration block exposes all of this by name to scripts
 * and to the behaviour manager.
 */
#include "behavior/Script.h"

#include <cmath>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "engine/Engine.h"
#include "event/EventMaster.h"
#include "event/NativeListener.h"
#include "kit/tween/Easing.h"
#include "kit/tween/Tween.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/actor/Collision.h"
#include "models/actor/Group.h"
#include "physics2d/P2Classes.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace com::vennic::behavior {

// A script with no wrapper counts as enabled; otherwise it follows the wrapper's enabled flag,
// which the behaviour manager switches.
bool Script::behaviorEnabled() const {
    return !wrapper || wrapper->enabled;
}

// Statics shared by every script. The engine pointer is null until it is assigned, and while it is
// null the engine-based registrations below return without adding anything.
Engine* Script::engine = nullptr;
double Script::mpx = 0, Script::mpy = 0, Script::mrx = 0, Script::mry = 0;
rt::Value Script::lastCreatedActor, Script::lastCreatedJoint, Script::lastCreatedRegion,
    Script::lastCreatedTerrainRegion;

// Returns every static to its starting value, including the last-created scene objects.
void Script::resetStatics() {
    engine = nullptr;
    mpx = mpy = mrx = mry = 0;
    clearSceneStatics();
}

// Clears only the last-created values; the engine pointer and the mouse statics are kept.
void Script::clearSceneStatics() {
    lastCreatedActor = lastCreatedJoint = lastCreatedRegion = lastCreatedTerrainRegion = {};
}

// Turns the camera offset into screen units by dividing its absolute value by Engine::SCALE; for
// example, cameraX -640 with SCALE 2 gives 320.
double Script::getScreenX() {
    return std::fabs(Engine::cameraX) / Engine::SCALE;
}
double Script::getScreenY() {
    return std::fabs(Engine::cameraY) / Engine::SCALE;
}

// ---- registration -------------------------------------------------------------------------

namespace {
constexpr const char* kUnit = "Script";
}

// Name used in messages: the behaviour's class name when wrapped, else the runtime class name.
std::string Script::className() const {
    if (wrapper) return wrapper->classname;
    return classInfo()->name();
}

// Only traces. The caller's return skips the registration that this guards.
void Script::refuseNull(const char* what) const {
    rt::trace(kUnit, 0,
              "Error in " + className() + ": Cannot add listener function to null " + what + ".");
}

// A null list or a null function adds nothing and records nothing.
void Script::attach(const rt::ListRef& list, const rt::FunctionRef& func) {
    if (!list || !func) return;
    tie(func);
    list->push(rt::Value(func));
    record(list, func);
}

// Key listeners go into the engine's table for `table`, under `control` where given, through
// addKeyListener. The list it returns is then recorded with the own actor like any other.
void Script::attachKeyListener(KeyListeners table, const rt::FunctionRef& func,
                               const std::string& control) {
    if (!engine || !func) return;
    tie(func);
    record(engine->addKeyListener(table, func, control), func);
}

void Script::tie(const rt::FunctionRef& func) {
    // A listener must never reach a script that is gone: the function answers nothing once this
    // script is freed, whichever list still holds it.
    if (auto self = weak_from_this(); !self.expired()) func->setOwner(self);
}

// The actor can later be given the list and the function; when ownActor gives none, nothing is
// recorded.
void Script::record(const rt::ListRef& list, const rt::FunctionRef& func) {
    if (!list) return;
    if (models::Actor* own = ownActor()) own->registerListener(list, rt::Value(func));
}

// Returns the list stored under key, making the table and the list when missing, so later calls
// with the same key get the same list. A non-list value under the key is replaced by a new list.
template <class Map, class Key>
rt::ListRef Script::listUnder(Map& table, const Key& key) {
    if (!table) table = Map::element_type::make();
    rt::ListRef list = table->get(key).template as<rt::List>();
    if (!list) {
        list = rt::List::make();
        table->set(key, rt::Value(list));
    }
    return list;
}

void Script::addKeyStateListener(const std::string& key, const rt::FunctionRef& func) {
    attachKeyListener(KeyListeners::State, func, key);
}

namespace {
// Appends a native listener of the kind to the scene's list (not recorded with any actor; the
// function gets the event's datum, not the list).
void addNative(Script& script, int32_t kind, int32_t type, const rt::FunctionRef& func) {
    // The engine's native list is made on first use, and the owner tie matches tie().
    Engine* engine = Script::engine;
    if (!engine || !func) return;
    if (!engine->nativeListeners) engine->nativeListeners = rt::List::make();
    if (auto self = script.weak_from_this(); !self.expired()) func->setOwner(self);
    engine->nativeListeners->push(
        rt::Value(std::make_shared<event::NativeListener>(kind, type, func)));
}
}  // namespace

void Script::addMobileKeyboardListener(int32_t type, const rt::FunctionRef& func) {
    addNative(*this, event::EventMaster::TYPE_KEYBOARD, type, func);
}

void Script::addMobileAdListener(int32_t type, const rt::FunctionRef& func) {
    addNative(*this, event::EventMaster::TYPE_ADS, type, func);
}

void Script::addGameCenterListener(int32_t type, const rt::FunctionRef& func) {
    addNative(*this, event::EventMaster::TYPE_GAMECENTER, type, func);
}

void Script::addWhenCreatedListener(const std::shared_ptr<models::Actor>& actor,
                                    const rt::FunctionRef& func) {
    // refuseNull returns void, so this traces and returns in one statement.
    if (!actor) return refuseNull("actor");
    attach(actor->whenCreatedListeners, func);
}

void Script::addWhenKilledListener(const std::shared_ptr<models::Actor>& actor,
                                   const rt::FunctionRef& func) {
    if (!actor) return refuseNull("actor");
    attach(actor->whenKilledListeners, func);
}

void Script::addWhenUpdatedListener(const std::shared_ptr<models::Actor>& actor,
                                    const rt::FunctionRef& func) {
    // Falls back from the given actor to the script's own actor, then to the engine's scene-wide
    // list; with none of these the function is dropped.
    if (actor) return attach(actor->whenUpdatedListeners, func);
    if (models::Actor* own = ownActor()) return attach(own->whenUpdatedListeners, func);
    if (engine) attach(engine->whenUpdatedListeners, func);
}

void Script::addWhenDrawingListener(const std::shared_ptr<models::Actor>& actor,
                                    const rt::FunctionRef& func) {
    if (actor) return attach(actor->whenDrawingListeners, func);
    if (models::Actor* own = ownActor()) return attach(own->whenDrawingListeners, func);
    if (engine) attach(engine->whenDrawingListeners, func);
}

void Script::addActorEntersRegionListener(const std::shared_ptr<models::Region>& region,
                                          const rt::FunctionRef& func) {
    if (!region) return refuseNull("region");
    attach(region->whenActorEntersListeners, func);
}

void Script::addActorExitsRegionListener(const std::shared_ptr<models::Region>& region,
                                         const rt::FunctionRef& func) {
    if (!region) return refuseNull("region");
    attach(region->whenActorExitsListeners, func);
}

void Script::addActorPositionListener(const std::shared_ptr<models::Actor>& actor,
                                      const rt::FunctionRef& func) {
    if (!actor) return refuseNull("actor");
    attach(actor->positionListeners, func);
    ++actor->positionListenerCount;
}

void Script::addActorTypeGroupPositionListener(const rt::Value& obj, const rt::FunctionRef& func) {
    if (!engine) return;
    // The type or group arrives as a value and is turned into an integer key of the engine's
    // table.
    attach(listUnder(engine->typeGroupPositionListeners, rt::Conv<int32_t>::from(obj)), func);
}

void Script::addSwipeListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenSwipedListeners, func);
}

void Script::addAnyKeyPressedListener(const rt::FunctionRef& func) {
    attachKeyListener(KeyListeners::AnyKeyPressed, func);
}

void Script::addAnyKeyReleasedListener(const rt::FunctionRef& func) {
    attachKeyListener(KeyListeners::AnyKeyReleased, func);
}

void Script::addAnyGamepadPressedListener(const rt::FunctionRef& func) {
    attachKeyListener(KeyListeners::AnyGamepadPressed, func);
}

void Script::addAnyGamepadReleasedListener(const rt::FunctionRef& func) {
    attachKeyListener(KeyListeners::AnyGamepadReleased, func);
}

void Script::addMousePressedListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenMousePressedListeners, func);
}

void Script::addMouseReleasedListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenMouseReleasedListeners, func);
}

void Script::addMouseMovedListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenMouseMovedListeners, func);
}

void Script::addMouseDraggedListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenMouseDraggedListeners, func);
}

void Script::addMouseOverActorListener(const std::shared_ptr<models::Actor>& actor,
                                       const rt::FunctionRef& func) {
    if (!actor) return refuseNull("actor");
    attach(actor->mouseOverListeners, func);
}

// property2 optionally names a second property. The same function is then added under both names
// and stored in equalityPairs with its two lists, so propertyChanged can take it out of both.
void Script::addPropertyChangeListener(const std::string& property, const rt::Value& property2,
                                       const rt::FunctionRef& func) {
    if (!func) return;
    if (!propertyChangeListeners) propertyChangeListeners = rt::StrMap::make();
    rt::ListRef first = listUnder(propertyChangeListeners, property);
    rt::ListRef second;
    // A null property2 means a single-property listener, with no second list and no pair entry.
    if (!property2.isNull())
        second = listUnder(propertyChangeListeners, rt::Conv<std::string>::from(property2));
    attach(first, func);
    if (second) {
        attach(second, func);
        if (!equalityPairs) equalityPairs = rt::ValueMap::make();
        equalityPairs->set(rt::Value(func),
                           rt::Value(rt::List::make({rt::Value(first), rt::Value(second)})));
    }
    // Switches on propertyChanged, which returns at once until a first registration;
    // clearListeners leaves this flag set.
    checkProperties = true;
}

// Listeners run in order with (value, list). A text error from one is traced, and the rest still
// run.
void Script::propertyChanged(const std::string& name, const rt::Value& value) {
    if (!checkProperties || !propertyChangeListeners) return;
    rt::ListRef list = propertyChangeListeners->get(name).as<rt::List>();
    if (!list) return;
    // The list itself is the second argument, which lets a listener remove itself from it.
    rt::Value self(list);
    for (int i = 0; i < list->size(); ++i) {
        rt::Value f = list->at(i);
        try {
            if (const rt::Function* fn = f.ptr<rt::Function>()) fn->call({value, self});
        } catch (const rt::TextError& e) {
            rt::trace(kUnit, 0, e.text());
        }
        // A function still in the list stayed registered, so the index moves on.
        if (list->contains(f)) continue;
        // It removed itself: the one that moved into its place runs next, and a function of two
        // properties leaves the other list as well.
        --i;
        if (!equalityPairs) continue;
        if (rt::ListRef pair = equalityPairs->get(f).as<rt::List>()) {
            for (const rt::Value& other : pair->items())
                if (rt::ListRef l = other.as<rt::List>(); l && l != list) l->remove(f);
            equalityPairs->remove(f);
        }
    }
}

void Script::addCollisionListener(const std::shared_ptr<models::Actor>& actor,
                                  const rt::FunctionRef& func) {
    if (!actor) return refuseNull("actor");
    attach(actor->collisionListeners, func);
    ++actor->collisionListenerCount;
}

// Both values are turned into integer keys, and the function goes only into the list at
// table[k1][k2].
void Script::addSceneCollisionListener(const rt::Value& obj1, const rt::Value& obj2,
                                       const rt::FunctionRef& func) {
    if (!engine || !func) return;
    int32_t k1 = rt::Conv<int32_t>::from(obj1), k2 = rt::Conv<int32_t>::from(obj2);
    auto& table = engine->collisionListeners;
    if (!table) table = rt::IntMap::make();
    // Both keys get their map, so that either order finds one.
    for (int32_t k : {k1, k2})
        if (!table->get(k).as<rt::IntMap>()) table->set(k, rt::Value(rt::IntMap::make()));
    rt::IntMapRef inner = table->get(k1).as<rt::IntMap>();
    // The own actor's count rises even though the listener sits in the engine's table.
    if (models::Actor* own = ownActor()) ++own->collisionListenerCount;
    attach(listUnder(inner, k2), func);
}

void Script::addWhenTypeGroupCreatedListener(const rt::Value& obj, const rt::FunctionRef& func) {
    // The key here is the value itself, not an integer as for type-group position listeners.
    if (engine) attach(listUnder(engine->whenTypeGroupCreatedListeners, obj), func);
}

void Script::addWhenTypeGroupKilledListener(const rt::Value& obj, const rt::FunctionRef& func) {
    if (engine) attach(listUnder(engine->whenTypeGroupDiesListeners, obj), func);
}

void Script::addSoundListener(const rt::Value& sound, const rt::FunctionRef& func) {
    // Sound listeners are keyed by the sound value in the engine's table, one list per sound.
    if (engine) attach(listUnder(engine->soundListeners, sound), func);
}

void Script::addFocusChangeListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenFocusChangedListeners, func);
}

void Script::addPauseListener(const rt::FunctionRef& func) {
    if (engine) attach(engine->whenPausedListeners, func);
}

// ---- the rest of the instance side -------------------------------------------------------

std::shared_ptr<models::actor::Group> Script::internalGetGroup(
    const std::shared_ptr<models::Actor>& actor, physics2d::dynamics::P2Fixture* fixture,
    const std::shared_ptr<models::actor::Collision>& collision) const {
    if (!engine) return nullptr;
    // Without physics the group comes from the collision record: groupA when actorA is the given
    // actor, else groupB. A null collision gives no group.
    if (Engine::NO_PHYSICS) {
        if (!collision) return nullptr;
        return engine->getGroup(collision->actorA == actor ? collision->groupA : collision->groupB);
    }
    // A null fixture gives the actor's own group, or null when there is no actor.
    if (!fixture) {
        rt::trace("Script", __LINE__, "internalGetGroup - Warning - null shape passed in");
        return actor ? actor->getGroup() : nullptr;
    }
    // A fixture that inherits its group reads it from the actor that owns its body. A body whose
    // user data is not an Actor falls back to the fixture's own ID, and a fixture without a body
    // traces a warning and does the same.
    if (fixture->groupID == models::GameModel::INHERIT_ID) {
        auto* body = fixture->getBody();
        if (body) {
            auto* owner = dynamic_cast<models::Actor*>(body->getUserData());
            return engine->getGroup(owner ? owner->groupID : fixture->groupID);
        }
        rt::trace("Script", __LINE__,
                  "internalGetGroup - Warning - shape inherits groupID from actor but is not "
                  "attached to a body");
    }
    return engine->getGroup(fixture->groupID);
}

// With no map, or a name missing from it, the name passes through unchanged.
std::string Script::toInternalName(const std::string& name) const {
    if (!nameMap) return name;
    rt::Value mapped = nameMap->get(name);
    return mapped.isNull() ? name : rt::Conv<std::string>::from(mapped);
}

void Script::clearListeners() {
    // Drops only property-change listeners, by swapping in an empty map; equalityPairs and
    // checkProperties are left as they are.
    propertyChangeListeners = rt::StrMap::make();
}

void Script::disableThisBehavior() {
    // Disables by name through the engine's behaviour manager. It does nothing without a wrapper,
    // an engine or a manager.
    if (wrapper && engine && engine->behaviors) engine->behaviors->disableBehavior(wrapper->name);
}

void Script::tweenNumber(const std::string& /*name*/, double toValue,
                         std::optional<double> duration, const rt::Value& easing) {
    // Does nothing unless the script has an alpha field; a missing duration becomes 1.
    if (!rt::hasField(*this, "alpha")) return;
    kit::Tweener::tween(shared_from_this(), duration.value_or(1), {{"alpha", toValue}})
        ->ease(kit::Easing::of(easing));
}

namespace {
// The engine and a script's behaviour are held by plain pointers; by name they read as the
// shared objects (null when nothing shares ownership of them).
rt::Ref engineObject() {
    return Script::engine ? Script::engine->weak_from_this().lock() : nullptr;
}
rt::Ref wrapperOf(Script& s) {
    return s.wrapper ? s.wrapper->weak_from_this().lock() : nullptr;
}
}  // namespace

// BehaviorManager reaches scriptInit, init, toInternalName, forwardMessage and propertyChanged
// through the names registered here, so renaming one of them breaks those lookups.
RT_DEFINE_CLASS(Script, "com.vennic.behavior.Script", rt::Object) {
    c.ctor<>();
    // engine and wrapper are computed properties with no setter. Reading one gives the shared
    // object, or null.
    c.staticProperty("engine", &engineObject);
    c.staticField("FRONT", &Script::FRONT);
    c.staticField("MIDDLE", &Script::MIDDLE);
    c.staticField("BACK", &Script::BACK);
    c.staticField("CHANNELS", &Script::CHANNELS);
    c.property("wrapper", &wrapperOf);
    c.staticField("mpx", &Script::mpx);
    c.staticField("mpy", &Script::mpy);
    c.staticField("mrx", &Script::mrx);
    c.staticField("mry", &Script::mry);
    c.staticField("lastCreatedActor", &Script::lastCreatedActor);
    c.staticField("lastCreatedJoint", &Script::lastCreatedJoint);
    c.staticField("lastCreatedRegion", &Script::lastCreatedRegion);
    c.staticField("lastCreatedTerrainRegion", &Script::lastCreatedTerrainRegion);
    c.staticMethod("getScreenX", &Script::getScreenX);
    c.staticMethod("getScreenY", &Script::getScreenY);
    c.field("propertyChangeListeners", &Script::propertyChangeListeners);
    c.field("equalityPairs", &Script::equalityPairs);
    c.field("checkProperties", &Script::checkProperties);
    c.field("nameMap", &Script::nameMap);
    c.field("scriptInit", &Script::scriptInit);
    c.method("toInternalName", &Script::toInternalName);
    c.method("forwardMessage", &Script::forwardMessage);
    c.method("clearListeners", &Script::clearListeners);
    c.method("internalGetGroup", &Script::internalGetGroup);
    c.method("init", &Script::init);
    c.method("addMobileKeyboardListener", &Script::addMobileKeyboardListener);
    c.method("addMobileAdListener", &Script::addMobileAdListener);
    c.method("addGameCenterListener", &Script::addGameCenterListener);
    c.method("addWhenCreatedListener", &Script::addWhenCreatedListener);
    c.method("addWhenKilledListener", &Script::addWhenKilledListener);
    c.method("addWhenUpdatedListener", &Script::addWhenUpdatedListener);
    c.method("addWhenDrawingListener", &Script::addWhenDrawingListener);
    c.method("addActorEntersRegionListener", &Script::addActorEntersRegionListener);
    c.method("addActorExitsRegionListener", &Script::addActorExitsRegionListener);
    c.method("addActorPositionListener", &Script::addActorPositionListener);
    c.method("addActorTypeGroupPositionListener", &Script::addActorTypeGroupPositionListener);
    c.method("addSwipeListener", &Script::addSwipeListener);
    c.method("addMultiTouchStartListener", &Script::addMultiTouchStartListener);
    c.method("addMultiTouchMoveListener", &Script::addMultiTouchMoveListener);
    c.method("addMultiTouchEndListener", &Script::addMultiTouchEndListener);
    c.method("addKeyStateListener", &Script::addKeyStateListener);
    c.method("addAnyKeyPressedListener", &Script::addAnyKeyPressedListener);
    c.method("addAnyKeyReleasedListener", &Script::addAnyKeyReleasedListener);
    c.method("addAnyGamepadPressedListener", &Script::addAnyGamepadPressedListener);
    c.method("addAnyGamepadReleasedListener", &Script::addAnyGamepadReleasedListener);
    c.method("addMousePressedListener", &Script::addMousePressedListener);
    c.method("addMouseReleasedListener", &Script::addMouseReleasedListener);
    c.method("addMouseMovedListener", &Script::addMouseMovedListener);
    c.method("addMouseDraggedListener", &Script::addMouseDraggedListener);
    c.method("addMouseOverActorListener", &Script::addMouseOverActorListener);
    c.method("addPropertyChangeListener", &Script::addPropertyChangeListener);
    c.method("propertyChanged", &Script::propertyChanged);
    c.method("addCollisionListener", &Script::addCollisionListener);
    c.method("addSceneCollisionListener", &Script::addSceneCollisionListener);
    c.method("addWhenTypeGroupCreatedListener", &Script::addWhenTypeGroupCreatedListener);
    c.method("addWhenTypeGroupKilledListener", &Script::addWhenTypeGroupKilledListener);
    c.method("addSoundListener", &Script::addSoundListener);
    c.method("addFocusChangeListener", &Script::addFocusChangeListener);
    c.method("addPauseListener", &Script::addPauseListener);
    c.method("disableThisBehavior", &Script::disableThisBehavior);
    c.method("tweenNumber", &Script::tweenNumber);
    // The remaining members are registered in groups by these describe functions.
    Script::describeSoundFunctions(c);
    Script::describeSceneFunctions(c);
    Script::describeActorFunctions(c);
    Script::describeTimerFunctions(c);
    Script::describeInputFunctions(c);
    Script::describeGameFunctions(c);
    Script::describeValueFunctions(c);
    Script::describeMessageFunctions(c);
    Script::describePhysicsFunctions(c);
    Script::describeTransitionFunctions(c);
    Script::describeWebFunctions(c);
    Script::describeServiceFunctions(c);
    Script::describeTileFunctions(c);
    Script::describeLayerFunctions(c);
    Script::describeBackgroundFunctions(c);
    Script::describeImageFunctions(c);
    Script::describeImageDataFunctions(c);
    Script::describeFilterFunctions(c);
}

}  // namespace com::vennic::behavior
