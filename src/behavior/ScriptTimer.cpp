// The scripting functions of timers and game attributes: delayed and periodic calls, the game
// attributes, and saving and loading them and single values in the local store.

#include "behavior/Script.h"
#include "behavior/ScriptArgs.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "kit/store/JsonValue.h"
#include "kit/store/SharedObject.h"
#include "models/Actor.h"
#include "utils/Utils.h"

namespace com::vennic::behavior {

using scriptargs::kUnit;
using utils::Utils;

namespace {

std::shared_ptr<TimedTask> schedule(const char* function, double ms,
                                    const rt::FunctionRef& toExecute,
                                    const std::shared_ptr<models::Actor>& actor, bool repeats) {
    if (!Script::engine) return nullptr;
    if (!toExecute) {
        rt::trace(kUnit, 0, std::string(function) + ": no function to call; no task is made");
        return nullptr;
    }
    if (actor && !scriptargs::isLiveActor(actor)) {
        rt::trace(kUnit, 0,
                  std::string(function) +
                      ": the actor is not a live actor of this scene; no task is made");
        return nullptr;
    }
    auto task = std::make_shared<TimedTask>(toExecute, rt::truncToInt(ms), repeats, actor);
    Script::engine->addTask(task);
    return task;
}

// The store of that name, or none (traced) for a name no store can have.
kit::SharedObjectRef openStore(const std::string& fileName) {
    try {
        return kit::SharedObject::getLocal(fileName);
    } catch (const rt::TextError& e) {
        rt::trace(kUnit, 0, "Error: Failed to open save file: " + e.text());
        return nullptr;
    }
}

// The value with its lists and text-keyed maps copied, all the way down. The store keeps what was
// saved, not the game's own lists: a list changed after the save must neither change the saved
// game nor be written by a later flush of the store, and a loaded list must not tie the game to
// the store. Deeper than a store can hold, the rest stays shared (and the flush refuses it).
rt::Value detached(const rt::Value& v, int depth = 0) {
    if (depth > kit::JsonValue::MAX_DEPTH) return v;
    if (auto list = v.as<rt::List>()) {
        auto copy = rt::List::make();
        for (const rt::Value& item : list->items()) copy->push(detached(item, depth + 1));
        return rt::Value(copy);
    }
    if (auto map = v.as<rt::StrMap>()) {
        auto copy = rt::StrMap::make();
        for (const auto& [key, item] : map->entries()) copy->set(key, detached(item, depth + 1));
        return rt::Value(copy);
    }
    return v;
}

void tell(const rt::FunctionRef& onComplete, bool outcome) {
    if (onComplete) onComplete->call({rt::Value(outcome)});
}

}  // namespace

std::shared_ptr<TimedTask> Script::runLater(double delay, const rt::FunctionRef& toExecute,
                                            const std::shared_ptr<models::Actor>& actor) {
    return schedule("runLater", delay, toExecute, actor, false);
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval,
                                                   const rt::FunctionRef& toExecute,
                                                   const std::shared_ptr<models::Actor>& actor) {
    return schedule("runPeriodically", interval, toExecute, actor, true);
}

int32_t Script::getStepSize() {
    return Engine::STEP_SIZE;
}

void Script::setGameAttribute(const std::string& name, const rt::Value& value) {
    if (engine) engine->setGameAttribute(name, value);
}

rt::Value Script::getGameAttribute(const std::string& name) {
    return engine ? engine->getGameAttribute(name) : rt::Value();
}

void Script::saveGame(const std::string& fileName, const rt::FunctionRef& onComplete) {
    auto store = openStore(fileName);
    if (!store) return tell(onComplete, false);
    if (engine && engine->gameAttributes)
        for (const auto& [name, value] : engine->gameAttributes->entries())
            Utils::saveToSharedObject(store, name, detached(value));
    Utils::flushSharedObject(store, onComplete);
}

void Script::loadGame(const std::string& fileName, const rt::FunctionRef& onComplete) {
    auto store = openStore(fileName);
    if (!store) return tell(onComplete, false);
    if (engine)
        for (const std::string& name : store->data->keys())
            engine->setGameAttribute(name, detached(Utils::loadFromSharedObject(store, name)));
    // A store never written loads nothing and succeeds; one whose file is damaged opened empty,
    // and the caller must not take that for a saved game.
    tell(onComplete, !store->damaged());
}

void Script::saveData(const std::string& fileName, const std::string& tag, const rt::Value& value,
                      const rt::FunctionRef& onComplete) {
    auto store = openStore(fileName);
    if (!store) return tell(onComplete, false);
    Utils::saveToSharedObject(store, tag, detached(value));
    Utils::flushSharedObject(store, onComplete);
}

rt::Value Script::loadData(const std::string& fileName, const std::string& tag,
                           const rt::FunctionRef& onComplete) {
    auto store = openStore(fileName);
    if (!store) {
        tell(onComplete, false);
        return {};
    }
    rt::Value value = detached(Utils::loadFromSharedObject(store, tag));
    tell(onComplete, !store->damaged());
    return value;
}

bool Script::checkData(const std::string& fileName, const std::string& tag) {
    auto store = openStore(fileName);
    return store && !Utils::loadFromSharedObject(store, tag).isNull();
}

void Script::describeTimerFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("runLater", &Script::runLater);
    c.staticMethod("runPeriodically", &Script::runPeriodically);
    c.staticMethod("getStepSize", &Script::getStepSize);
    c.staticMethod("setGameAttribute", &Script::setGameAttribute);
    c.staticMethod("getGameAttribute", &Script::getGameAttribute);
    c.staticMethod("saveGame", &Script::saveGame);
    c.staticMethod("loadGame", &Script::loadGame);
    c.staticMethod("saveData", &Script::saveData);
    c.staticMethod("loadData", &Script::loadData);
    c.staticMethod("checkData", &Script::checkData);
}

}  // namespace com::vennic::behavior
