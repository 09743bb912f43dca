#include "behavior/BehaviorManager.h"

namespace com::vennic::behavior {

namespace {
constexpr const char* kUnit = "BehaviorManager";

void forward(rt::Object& script, const std::string& msg) {
    rt::Value arg(msg);
    rt::callMethod(script, "forwardMessage", std::span<const rt::Value>(&arg, 1));
}

// Calls the script's member msg with the elements of args; absent, the script is told through
// forwardMessage. A text message thrown by the method is swallowed the same way.
rt::Value deliver(rt::Object& script, const std::string& msg, const rt::ListRef& args, bool& ran) {
    ran = false;
    try {
        rt::FunctionRef f = rt::getMember(script.shared_from_this(), msg);
        if (!f) {
            forward(script, msg);
            return {};
        }
        static const std::vector<rt::Value> none;
        const auto& items = args ? args->items() : none;
        rt::Value result = f->call(std::span<const rt::Value>(items.data(), items.size()));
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
    behaviors = nullptr;
    cache = nullptr;
}

void BehaviorManager::add(const BehaviorRef& b) {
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
    if (script && !rt::Conv<bool>::from(rt::getField(*script, "scriptInit"))) {
        try {
            rt::callMethod(*script, "init", {});
            rt::setField(*script, "scriptInit", rt::Value(true));
        } catch (const rt::TextError& e) {
            rt::trace(kUnit, 0, "Error in when created for behavior: " + name);
            rt::trace(kUnit, 0, e.text());
        }
    }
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
    std::shared_ptr<BehaviorList> list = behaviors;
    for (size_t i = 0; i < list->size(); ++i) {
        BehaviorRef b = (*list)[i];
        b->initScript(!b->enabled);
    }
}

rt::Value BehaviorManager::getAttribute(const std::string& behaviorName,
                                        const std::string& attributeName) {
    BehaviorRef b = find(behaviorName);
    rt::Ref script = b ? b->script : nullptr;
    if (!script) {
        rt::trace(kUnit, 0, "Warning: Behavior does not exist - " + behaviorName);
        return {};
    }
    std::string field = attributeName;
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
    for (size_t i = 0; i < count && i < list->size(); ++i) {
        BehaviorRef b = (*list)[i];
        if (!b || !b->enabled) continue;
        rt::Ref script = b->script;
        if (!script) continue;
        bool ran = false;
        rt::Value r = deliver(*script, msg, args, ran);
        if (ran) result = r;
    }
    return result;
}

rt::Value BehaviorManager::call2(const std::string& behaviorName, const std::string& msg,
                                 const rt::ListRef& args) {
    BehaviorRef b = find(behaviorName);
    if (!b || !b->enabled) return {};
    rt::Ref script = b->script;
    if (!script) return {};
    bool ran = false;
    return deliver(*script, msg, args, ran);
}

RT_DEFINE_CLASS(BehaviorManager, "com.vennic.behavior.BehaviorManager", rt::Object) {
    c.ctor<>();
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
