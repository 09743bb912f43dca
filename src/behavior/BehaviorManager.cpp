/*
 * Keeps one owner's behaviours in two views that add updates together: a list in insertion order,
 * used to start scripts and to send messages round, and a name table that answers lookups with the
 * last behaviour added under each name. Scripts are reached only through the runtime by member
 * name, so a missing member or a thrown text error becomes a forwardMessage call instead of a
 * failure. initBehaviors builds per-owner Behavior copies from the engine data's definitions and
 * the instance values, then starts them through initScripts when asked. After destroy both views
 * are null, and add, find, call and initScripts do nothing.
 */
#include "behavior/BehaviorManager.h"

#include "behavior/Attribute.h"
#include "behavior/BehaviorInstance.h"
#include "engine/Data.h"
#include "rt/Trace.h"

namespace com::vennic::behavior {

namespace {
constexpr const char* kUnit = "BehaviorManager";

// Tells the script through its forwardMessage member that msg was not handled; the message name is
// the only argument.
void forward(rt::Object& script, const std::string& msg) {
    rt::Value arg(msg);
    rt::callMethod(script, "forwardMessage", std::span<const rt::Value>(&arg, 1));
}

// Calls the script's member msg with the elements of args; absent, the script is told through
// forwardMessage. A text message thrown by the method is swallowed the same way (the member lets
// it through to here), without a trace.
rt::Value deliver(rt::Object& script, const std::string& msg, const rt::ListRef& args, bool& ran) {
    // ran stays false on every path that forwards, so call can tell a real result from a forwarded
    // message.
    ran = false;
    try {
        rt::FunctionRef f =
            rt::getMember(script.shared_from_this(), msg, rt::OnThrow::PassTextError);
        if (!f) {
            forward(script, msg);
            return {};
        }
        // A null args list calls the method with no arguments; the static empty vector gives the
        // span a valid data pointer.
        static const std::vector<rt::Value> none;
        const auto& items = args ? args->items() : none;
        rt::Value result = f->call(std::span<const rt::Value>(items.data(), items.size()));
        // Set only after the call returns, so a method that throws counts as not run.
        ran = true;
        return result;
    } catch (const rt::TextError&) {
        forward(script, msg);
        return {};
    }
}
}  // namespace

BehaviorManager::BehaviorManager()
    : behaviors(std::make_shared<BehaviorList>()), cache(std::make_shared<BehaviorCache>()) {}

void BehaviorManager::destroy() {
    // Nulling both pointers, rather than emptying the containers, marks the manager destroyed:
    // add, find and call test cache, and initScripts tests behaviors.
    behaviors = nullptr;
    cache = nullptr;
}

void BehaviorManager::add(const BehaviorRef& b) {
    // A repeated name replaces the table entry, but both behaviours stay in the list. call still
    // visits both, while find, enable and attribute access reach only the newer one.
    if (!b || !cache) return;
    cache->set(b->name, b);
    behaviors->push_back(b);
}

BehaviorRef BehaviorManager::find(const std::string& name) const {
    return cache ? cache->get(name) : nullptr;
}

bool BehaviorManager::hasBehavior(const std::string& name) const {
    return cache && cache->has(name);
}

void BehaviorManager::enableBehavior(const std::string& name) {
    BehaviorRef b = find(name);
    if (!b) return;
    const rt::Ref& script = b->script;
    // init runs at most once per script. scriptInit is set only after init returns without a text
    // error, so an init that failed is tried again on the next enable.
    if (script && !rt::Conv<bool>::from(rt::getField(*script, "scriptInit"))) {
        try {
            rt::callMethod(*script, "init", {}, rt::OnThrow::PassTextError);
            rt::setField(*script, "scriptInit", rt::Value(true));
        } catch (const rt::TextError& e) {
            rt::trace(kUnit, 0, "Error in when created for behavior: " + name);
            rt::trace(kUnit, 0, e.text());
        }
    }
    // Set even when init threw, so the behaviour takes messages while its script is unstarted.
    b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
    if (BehaviorRef b = find(name)) b->enabled = false;
}

bool BehaviorManager::isBehaviorEnabled(const std::string& name) const {
    BehaviorRef b = find(name);
    return b && b->enabled;
}

void BehaviorManager::initScripts() {
    if (!behaviors) return;
    // The local copy keeps the list alive through the loop. The size is read again on each pass,
    // so behaviours that a script's start-up adds are started in the same loop.
    std::shared_ptr<BehaviorList> list = behaviors;
    for (size_t i = 0; i < list->size(); ++i) {
        BehaviorRef b = (*list)[i];
        // Disabled behaviours still get a script, with init skipped; enableBehavior later runs
        // init while the script's scriptInit flag is false.
        b->initScript(!b->enabled);
    }
}

rt::Value BehaviorManager::getAttribute(const std::string& behaviorName,
                                        const std::string& attributeName) {
    BehaviorRef b = find(behaviorName);
    // An unknown behaviour and one whose script was never made give the same warning and a null
    // value.
    rt::Ref script = b ? b->script : nullptr;
    if (!script) {
        rt::trace(kUnit, 0, "Warning: Behavior does not exist - " + behaviorName);
        return {};
    }
    std::string field = attributeName;
    // Scripts with a toInternalName member translate the given name into a field name. For
    // example, a nameMap entry "Max Speed" -> "_MaxSpeed" makes getAttribute("b", "Max Speed")
    // read the field _MaxSpeed. Names absent from the map are used as given.
    if (rt::hasMethod(*script, "toInternalName")) {
        rt::Value arg(attributeName);
        field = rt::Conv<std::string>::from(
            rt::callMethod(*script, "toInternalName", std::span<const rt::Value>(&arg, 1)));
    }
    return rt::getField(*script, field);
}

void BehaviorManager::setAttribute(const std::string& behaviorName,
                                   const std::string& attributeName, const rt::Value& value) {
    BehaviorRef b = find(behaviorName);
    rt::Ref script = b ? b->script : nullptr;
    if (!script) {
        rt::trace(kUnit, 0, "Warning: Behavior does not exist - " + behaviorName);
        return;
    }
    // Writes the field under the name exactly as passed, then calls propertyChanged so that
    // listeners registered for that name run with the new value.
    rt::setField(*script, attributeName, value);
    rt::Value args[] = {rt::Value(attributeName), value};
    rt::callMethod(*script, "propertyChanged", args);
}

rt::Value BehaviorManager::call(const std::string& msg, const rt::ListRef& args) {
    if (!cache) return {};
    rt::Value result;
    // Behaviours added while the message goes round are not visited; a manager destroyed by one
    // of the calls ends the round.
    std::shared_ptr<BehaviorList> list = behaviors;
    size_t count = list->size();
    // The second test keeps indexing in range if a call shrinks the list.
    for (size_t i = 0; i < count && i < list->size(); ++i) {
        BehaviorRef b = (*list)[i];
        if (!b || !b->enabled) continue;
        rt::Ref script = b->script;
        if (!script) continue;
        bool ran = false;
        rt::Value r = deliver(*script, msg, args, ran);
        // Only a method that actually ran replaces result, so the last enabled behaviour whose
        // method ran decides the return. For example, with three behaviours where the second lacks
        // the method, the third's value is returned.
        if (ran) result = r;
    }
    return result;
}

rt::Value BehaviorManager::call2(const std::string& behaviorName, const std::string& msg,
                                 const rt::ListRef& args) {
    BehaviorRef b = find(behaviorName);
    // A disabled or unknown behaviour returns null without any forwardMessage.
    if (!b || !b->enabled) return {};
    rt::Ref script = b->script;
    if (!script) return {};
    bool ran = false;
    return deliver(*script, msg, args, ran);
}

void BehaviorManager::initBehaviors(const rt::StrMapRef& behaviorValues, const rt::Value& parent,
                                    const rt::Ref& game, bool initialize) {
    if (!behaviorValues) return;
    auto data = Data::get();
    for (const auto& [key, value] : behaviorValues->entries()) {
        auto instance = value.as<behavior::BehaviorInstance>();
        // An instance switched off in the data makes no behaviour at all, rather than a disabled
        // one.
        if (!instance || !instance->enabled) continue;
        auto found = data->behaviors.find(instance->behaviorID);
        // An ID with no definition, or with a null one, is traced under the Engine unit and
        // skipped; the other instances still load.
        if (found == data->behaviors.end() || !found->second) {
            rt::trace("Engine", 0,
                      "Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        const behavior::Behavior& def = *found->second;
        auto attributes = rt::StrMap::make();
        // Each attribute is a fresh copy of the definition's attribute that carries the instance's
        // value, so owners never share Attribute objects with the template. The sixth constructor
        // argument is always an empty value.
        auto copy = [&](const behavior::Attribute& a, rt::Value v) {
            return std::make_shared<behavior::Attribute>(
                a.ID, a.fieldName, a.fullName, std::move(v), a.type, rt::Value(), a.hidden);
        };
        // Event behaviours first get an empty list or map for each list- or map-typed attribute,
        // so their scripts get a container even when the instance gives no value. Instance values
        // set below overwrite these.
        if (def.isEvent && def.attributes) {
            for (const auto& [name, av] : def.attributes->entries()) {
                auto a = av.as<behavior::Attribute>();
                if (!a) continue;
                if (a->type == "list")
                    attributes->set(name, copy(*a, rt::List::make()));
                else if (a->type == "map")
                    attributes->set(name, copy(*a, rt::StrMap::make()));
            }
        }
        // Only keys that the definition declares are kept; an instance value under any other key
        // is dropped.
        for (const auto& [name, v] : instance->values->entries()) {
            auto a = def.attributes ? def.attributes->get(name).as<behavior::Attribute>() : nullptr;
            if (a) attributes->set(name, copy(*a, v));
        }
        // Copies always start enabled, since only enabled instances reach this point, and not
        // drawable. The owner and the engine come from the caller.
        add(std::make_shared<behavior::Behavior>(parent, game, def.ID, def.name, def.classname,
                                                 true, false, attributes, def.type, def.isEvent));
    }
    // With initialize false, the scripts are made later by a call to initScripts.
    if (initialize) initScripts();
}

RT_DEFINE_CLASS(BehaviorManager, "com.vennic.behavior.BehaviorManager", rt::Object) {
    c.ctor<>();
    // The list and the name map read as copies (null once destroyed) and are not written by name:
    // add keeps the two together, and a write of one alone would part them.
    c.property("behaviors", [](BehaviorManager& m) { return m.behaviors; });
    c.property("cache", [](BehaviorManager& m) {
        return m.cache ? rt::Conv<BehaviorManager::BehaviorCache>::to(*m.cache) : rt::Value();
    });
    c.method("destroy", &BehaviorManager::destroy);
    c.method("add", &BehaviorManager::add);
    c.method("hasBehavior", &BehaviorManager::hasBehavior);
    c.method("enableBehavior", &BehaviorManager::enableBehavior);
    c.method("disableBehavior", &BehaviorManager::disableBehavior);
    c.method("isBehaviorEnabled", &BehaviorManager::isBehaviorEnabled);
    c.method("initScripts", &BehaviorManager::initScripts);
    c.method("getAttribute", &BehaviorManager::getAttribute);
    c.method("setAttribute", &BehaviorManager::setAttribute);
    c.method("call", &BehaviorManager::call);
    c.method("call2", &BehaviorManager::call2);
}

}  // namespace com::vennic::behavior
