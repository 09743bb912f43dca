// A behaviour making its script by class name: the attribute values in the script's fields, the
// stand-in for a missing class, start-up with and without `init`, and the messages of an actor's
// and the scene's behaviours, also once they are destroyed.

#include <gtest/gtest.h>

#include <algorithm>

#include "behavior/ActorScript.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "behavior/SceneScript.h"
#include "engine/core/EngineHarness.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/Sound.h"
#include "models/actor/Group.h"
#include "rt/Trace.h"

namespace behaviortest {

using com::vennic::Data;
using com::vennic::behavior::ActorScript;
using com::vennic::behavior::Attribute;
using com::vennic::behavior::Behavior;
using com::vennic::behavior::BehaviorRef;
using com::vennic::behavior::SceneScript;
using com::vennic::behavior::Script;
using com::vennic::models::Actor;
using com::vennic::models::ActorRef;
using com::vennic::models::Region;
using com::vennic::models::Sound;
using com::vennic::models::actor::Group;
using rt::Value;

// An actor script with a field for each kind of attribute value.
class AttributeProbe : public ActorScript {
    RT_CLASS(AttributeProbe)
public:
    // The name map sends the attribute named "Display Name" to the field `_mapped`, both when
    // attribute values are set and when `getValue` reads by that name.
    AttributeProbe(int32_t p, const ActorRef& a, const Value& e) : ActorScript(p, a, e) {
        nameMap->set("Display Name", Value("_mapped"));
    }
    // When set, `init` throws; `SetUp` and `TearDown` both clear it, so one test's setting never
    // reaches another.
    static bool failInit;
    // Counts calls to `init`, so the tests can show that start-up runs exactly once.
    int32_t inits = 0;
    // Starting values other than zero show which fields no attribute touched: the hidden int
    // leaves 7 and the joint attribute leaves 42.
    int32_t _int = -1, _color = 0, _hidden = 7, _joint = 42;
    double _float = 0;
    bool _bool = false;
    std::string _mapped;
    std::shared_ptr<Sound> _sound;
    rt::ListRef _list;
    rt::StrMapRef _map;
    ActorRef _owner, _absent, _other;
    std::shared_ptr<Region> _region;
    std::shared_ptr<Group> _group;
    // A running total shared by every message to this script, so a second `ping(2)` returns 4.
    int32_t pings = 0;
    void init() override {
        ++inits;
        if (failInit) throw rt::TextError("boom");
    }
    int32_t ping(int32_t by) { return pings += by; }
    // A field whose setter refuses a negative value with a text message.
    int32_t strict = 0;
    int32_t get_strict() const { return strict; }
    // Throwing here leaves `strict` unchanged.
    void set_strict(int32_t v) {
        if (v < 0) throw rt::TextError("negative");
        strict = v;
    }
};
bool AttributeProbe::failInit = false;

// The class is registered under the dotted name that behaviours use as their class name. Attribute
// values reach the script through these field names, and writes to `_strict` go through
// `set_strict`.
RT_DEFINE_CLASS(AttributeProbe, "test.AttributeProbe", ActorScript) {
    c.ctor<int32_t, ActorRef, Value>();
    c.field("_int", &AttributeProbe::_int);
    c.field("_color", &AttributeProbe::_color);
    c.field("_hidden", &AttributeProbe::_hidden);
    c.field("_joint", &AttributeProbe::_joint);
    c.field("_float", &AttributeProbe::_float);
    c.field("_bool", &AttributeProbe::_bool);
    c.field("_mapped", &AttributeProbe::_mapped);
    c.field("_sound", &AttributeProbe::_sound);
    c.field("_list", &AttributeProbe::_list);
    c.field("_map", &AttributeProbe::_map);
    c.field("_owner", &AttributeProbe::_owner);
    c.field("_absent", &AttributeProbe::_absent);
    c.field("_other", &AttributeProbe::_other);
    c.field("_region", &AttributeProbe::_region);
    c.field("_group", &AttributeProbe::_group);
    c.method("ping", &AttributeProbe::ping);
    c.property("_strict", &AttributeProbe::get_strict, &AttributeProbe::set_strict);
}

class BehaviorScriptTest : public enginetest::EngineHarness {
protected:
    void SetUp() override {
        // The fixture data provides the resources the attributes name, e.g. resource 5 for the
        // sound.
        open(std::filesystem::path(CLATTER_SOURCE_DIR) / "tests/fixtures/data");
        // Registers the probe so that "test.AttributeProbe" resolves to a class.
        rt::registerClasses<AttributeProbe>();
        AttributeProbe::failInit = false;
    }
    void TearDown() override {
        AttributeProbe::failInit = false;
        close();
    }

    // The engine as behaviours hold it: a link that does not own it.
    rt::Ref engineRef() { return rt::Ref(rt::Ref(), engine.get()); }

    // Keys each attribute by its ID written as text, e.g. "6".
    static rt::StrMapRef attributes(const std::vector<std::shared_ptr<Attribute>>& list) {
        auto map = rt::StrMap::make();
        for (const auto& a : list) map->set(std::to_string(a->ID), Value(a));
        return map;
    }
    // The field name serves as both of the attribute's names, and the attribute gets no default
    // value.
    static std::shared_ptr<Attribute> attribute(int32_t id, const std::string& field,
                                                const std::string& type, Value value,
                                                bool hidden = false) {
        return std::make_shared<Attribute>(id, field, field, std::move(value), type, Value(),
                                           hidden);
    }

    // The script is not made here; the tests make it later with `initScript` or through a manager.
    BehaviorRef behavior(const ActorRef& owner, const std::string& classname,
                         const rt::StrMapRef& attrs, const std::string& name = "B") {
        return std::make_shared<Behavior>(Value(owner), engineRef(), 0, name, classname, true,
                                          false, attrs, "actor", false);
    }
    // Null when the behaviour's script is not a probe.
    static std::shared_ptr<AttributeProbe> probeOf(const BehaviorRef& b) {
        return std::dynamic_pointer_cast<AttributeProbe>(b->script);
    }
};

// Attribute text is converted by its type: "0x1F" gives 31, an empty float gives NaN, and "5"
// gives sound resource 5. "thisactor" gives the owner, and "0" gives actor 0. A map arrives as a
// copy. Hidden and joint attributes leave their fields alone, and an attribute named actor does
// not replace the script's own actor.
TEST_F(BehaviorScriptTest, AttributeValuesReachTheScriptsFields) {
    auto owner = std::make_shared<Actor>(engine.get(), 3, 4);
    auto actorZero = std::make_shared<Actor>(engine.get(), 0, 0);
    engine->allActors.set(0, actorZero);  // an absent actor value must not turn into this one
    engine->allActors.set(3, owner);
    auto attrs = attributes({
        attribute(0, "_int", "int", Value("0x1F")),
        attribute(1, "_color", "color", Value("255,0,0,255")),
        attribute(2, "_bool", "bool", Value("true")),
        attribute(3, "_float", "float", Value("")),
        attribute(4, "_sound", "sound", Value("5")),
        attribute(5, "_list", "list", Value("")),
        attribute(6, "_map", "map", Value(rt::StrMap::make())),
        attribute(7, "_owner", "actor", Value("thisactor")),
        attribute(8, "_absent", "actor", Value()),
        attribute(9, "_other", "actor", Value("0")),
        attribute(10, "actor", "actor", Value("0")),
        attribute(11, "_hidden", "int", Value("1"), true),
        attribute(12, "_joint", "joint", Value("3")),
        attribute(13, "Display Name", "text", Value("shown")),
        attribute(14, "_region", "region", Value()),
        attribute(15, "_group", "actorgroup", Value()),
    });
    // Puts a key into the attribute's own map, so the copy handed to the script can be checked for
    // content.
    attrs->get("6").as<Attribute>()->value.as<rt::StrMap>()->set("k", Value(1));
    auto b = behavior(owner, "test.AttributeProbe", attrs);
    rt::TraceCapture trace;
    b->initScript(false);
    auto p = probeOf(b);
    ASSERT_TRUE(p);
    EXPECT_TRUE(trace.lines().empty());
    // The script links back to the behaviour that made it.
    EXPECT_EQ(p->wrapper, b.get());
    EXPECT_EQ(p->_int, 31);
    // The four components packed into one int whose bits are 0xFFFF0000, which reads as -65536 as
    // a signed 32-bit int.
    EXPECT_EQ(p->_color, -65536);
    EXPECT_TRUE(p->_bool);
    EXPECT_TRUE(std::isnan(p->_float));
    ASSERT_TRUE(p->_sound);
    EXPECT_EQ(p->_sound, Data::get()->resource(5));
    ASSERT_TRUE(p->_list);
    EXPECT_EQ(p->_list->size(), 0);
    ASSERT_TRUE(p->_map);
    EXPECT_NE(p->_map, attrs->get("6").as<Attribute>()->value.as<rt::StrMap>())
        << "a map of its own";
    EXPECT_EQ(rt::toText(p->_map->get("k")), "1");
    EXPECT_EQ(p->_owner.get(), owner.get()) << "thisactor is the owner";
    EXPECT_FALSE(p->_absent) << "no value, no actor (not actor 0)";
    EXPECT_EQ(p->_other.get(), actorZero.get()) << "a value that names actor 0 gets it";
    EXPECT_EQ(p->actor.get(), owner.get()) << "the attribute named actor leaves the own actor";
    EXPECT_EQ(p->_hidden, 7);
    EXPECT_EQ(p->_joint, 42);
    EXPECT_EQ(p->_mapped, "shown");
    EXPECT_FALSE(p->_region);
    EXPECT_FALSE(p->_group);
    EXPECT_EQ(p->inits, 1);
    EXPECT_TRUE(p->scriptInit);
}

// Both behaviours share a single `Attribute` object, yet each script gets a fresh list. A push
// onto one list shows in neither the other nor the attribute's value.
TEST_F(BehaviorScriptTest, TwoOwnersOfOneListAttributeGetListsOfTheirOwn) {
    auto shared = attribute(0, "_list", "list", Value(""));
    auto a = std::make_shared<Actor>(engine.get(), 1, 4),
         c = std::make_shared<Actor>(engine.get(), 2, 4);
    auto first = behavior(a, "test.AttributeProbe", attributes({shared}));
    auto second = behavior(c, "test.AttributeProbe", attributes({shared}));
    first->initScript(true);
    second->initScript(true);
    auto l1 = probeOf(first)->_list, l2 = probeOf(second)->_list;
    ASSERT_TRUE(l1 && l2);
    EXPECT_NE(l1, l2);
    l1->push(Value(1));
    EXPECT_EQ(l2->size(), 0);
    EXPECT_EQ(shared->getRealValue().as<rt::List>()->size(), 0)
        << "the attribute's own list is never handed out";
}

// Each failing attribute leaves one trace line from "Behavior", and the others still arrive.
// "12px" is read as 12 without a trace. A list from "abc" fails, and "-5" fails in the setter,
// whose own message ends the trace line.
TEST_F(BehaviorScriptTest, AnAttributeThatCannotBeCopiedIsTracedAndTheOthersStillArrive) {
    auto owner = std::make_shared<Actor>(engine.get(), 1, 4);
    auto b = behavior(owner, "test.AttributeProbe",
                      attributes({attribute(0, "_list", "list", Value("abc")),
                                  attribute(1, "_int", "int", Value("12px")),
                                  attribute(2, "_strict", "int", Value("-5"))}));
    rt::TraceCapture trace;
    b->initScript(true);
    ASSERT_EQ(trace.lines().size(), 2u);
    std::vector<std::string> messages;
    for (const auto& line : trace.lines()) {
        EXPECT_EQ(line.unit, "Behavior");
        messages.push_back(line.message);
    }
    // Sorted, so the check does not depend on the order in which attributes are applied.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages[0].rfind("Could not init attribute: _list - ", 0), 0u) << messages[0];
    // A setter's text message reaches the behaviour's own report, in its form.
    EXPECT_EQ(messages[1], "Could not init attribute: _strict - negative");
    EXPECT_EQ(probeOf(b)->_int, 12);
}

// An unknown class leaves one trace line and a plain `SceneScript` with no wrapper. That script is
// not started and gets none of the attributes as fields.
TEST_F(BehaviorScriptTest, AMissingClassGetsAPlainSceneScript) {
    auto b = std::make_shared<Behavior>(Value(), engineRef(), 0, "B", "scripts.Nope", true, false,
                                        attributes({attribute(0, "_int", "int", Value("3"))}),
                                        "scene", false);
    rt::TraceCapture trace;
    b->initScript(false);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "Behavior");
    EXPECT_EQ(trace.lines()[0].message, "Could not init Behavior: B with scripts.Nope");
    auto s = std::dynamic_pointer_cast<SceneScript>(b->script);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wrapper, nullptr);
    EXPECT_FALSE(s->scriptInit);
    EXPECT_FALSE(rt::hasField(*s, "_int"));
}

// The script class by name is its dotted name: a written name that resolves is the class the
// behaviour then makes its script from; an unknown name is traced and changes nothing.
TEST_F(BehaviorScriptTest, TheScriptClassByNameIsItsDottedName) {
    // Starts with an unknown class name, so `cls` begins as none.
    auto b = std::make_shared<Behavior>(Value(), engineRef(), 0, "B", "scripts.Nope", true, false,
                                        attributes({}), "scene", false);
    EXPECT_TRUE(rt::getField(*b, "cls").isNull()) << "an unknown class name resolves to none";
    // Writing the dotted text sets `cls` to that class's own info object.
    rt::setField(*b, "cls", Value("com.vennic.behavior.SceneScript"));
    EXPECT_EQ(b->cls, &SceneScript::staticClass());
    EXPECT_EQ(rt::getField(*b, "cls").asText(), "com.vennic.behavior.SceneScript");

    rt::TraceCapture trace;
    // An unknown name is traced and `cls` keeps the class set before.
    rt::setField(*b, "cls", Value("scripts.StillNope"));
    EXPECT_TRUE(trace.contains("scripts.StillNope"));
    EXPECT_EQ(b->cls, &SceneScript::staticClass());

    trace.clear();
    // Once `cls` resolves, `initScript` makes the script from it instead of tracing a failure.
    b->initScript(true);
    EXPECT_FALSE(trace.contains("Could not init Behavior")) << "the written class makes the script";
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneScript>(b->script));
    // Writing none clears the class.
    rt::setField(*b, "cls", Value());
    EXPECT_EQ(b->cls, nullptr);
}

// A disabled behaviour gets its script and its attribute values from `initScripts` but is not
// started. Enabling it calls `init` once, and enabling it again does not repeat the call. When
// `init` throws, two trace lines follow, a heading and the error's text, and `scriptInit` stays
// false.
TEST_F(BehaviorScriptTest, StartingLaterAndFailingToStart) {
    auto owner = std::make_shared<Actor>(engine.get(), 1, 4);
    auto manager = std::make_shared<com::vennic::behavior::BehaviorManager>();
    auto b = behavior(owner, "test.AttributeProbe",
                      attributes({attribute(0, "_int", "int", Value("5"))}));
    // Disabled before the manager sees it, so `initScripts` must not start it.
    b->enabled = false;
    manager->add(b);
    manager->initScripts();
    auto p = probeOf(b);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_int, 5) << "values arrive before start-up";
    EXPECT_EQ(p->inits, 0);
    EXPECT_FALSE(p->scriptInit);
    manager->enableBehavior("B");
    manager->enableBehavior("B");
    EXPECT_EQ(p->inits, 1);
    EXPECT_TRUE(p->scriptInit);

    // Cleared again by `TearDown` if this test stops early.
    AttributeProbe::failInit = true;
    auto failing = behavior(owner, "test.AttributeProbe", attributes({}), "Failing");
    rt::TraceCapture trace;
    failing->initScript(false);
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].message, "Error in when created for behavior: Failing");
    EXPECT_EQ(trace.lines()[1].message, "boom");
    EXPECT_FALSE(probeOf(failing)->scriptInit);
}

// While the owner lives, values are read by display name and written by field name, and messages
// reach `ping`, whose total runs 2 then 4. After `destroy`, reads and messages give none, the
// behaviour is gone, and writes are ignored, so `_mapped` stays "y".
TEST_F(BehaviorScriptTest, MessagesOfAnActorAndOfTheSceneAnswerNothingOnceDestroyed) {
    auto owner = std::make_shared<Actor>(engine.get(), 1, 4);
    auto b = behavior(owner, "test.AttributeProbe",
                      attributes({attribute(0, "Display Name", "text", Value("x"))}));
    owner->addBehavior(b);
    owner->initScripts();
    auto script = probeOf(b);
    ASSERT_TRUE(script);
    auto args = rt::List::make({Value(2)});
    EXPECT_EQ(rt::toText(script->getValue("B", "Display Name")), "x");
    script->setValue("B", "_mapped", Value("y"));
    EXPECT_EQ(script->_mapped, "y");
    EXPECT_EQ(rt::toText(script->shout("ping", args)), "2");
    EXPECT_EQ(rt::toText(owner->say("B", "ping", args)), "4");

    auto scene = behavior(owner, "test.AttributeProbe", attributes({}), "SceneSide");
    scene->type = "scene-like";  // still made as an actor script: only the manager differs
    engine->behaviors->add(scene);
    engine->behaviors->initScripts();
    // This script has its own total, so its replies again run 2 then 4.
    EXPECT_EQ(rt::toText(engine->say("SceneSide", "ping", args)), "2");
    EXPECT_EQ(rt::toText(engine->shout("ping", args)), "4");

    owner->destroy();
    EXPECT_TRUE(script->getValue("B", "Display Name").isNull());
    EXPECT_TRUE(script->shout("ping", args).isNull());
    EXPECT_TRUE(owner->say("B", "ping", args).isNull());
    EXPECT_FALSE(owner->hasBehavior("B"));
    script->setValue("B", "_mapped", Value("z"));
    EXPECT_EQ(script->_mapped, "y");

    // After the scene's manager is destroyed, the engine's message and value calls give none.
    engine->behaviors->destroy();
    rt::TraceCapture trace;
    EXPECT_TRUE(engine->shout("ping", args).isNull());
    EXPECT_TRUE(engine->say("SceneSide", "ping", args).isNull());
    EXPECT_TRUE(engine->getValue("SceneSide", "_int").isNull());
    EXPECT_FALSE(engine->behaviors->hasBehavior("SceneSide"));
}

// The static scene functions find behaviours by name in `engine->behaviors`. A disabled behaviour
// answers no message, a missing one is reported by the manager, and display names map to fields
// both ways.
TEST_F(BehaviorScriptTest, TheScenesBehavioursByName) {
    auto timer = behavior(nullptr, "test.AttributeProbe",
                          attributes({attribute(0, "Display Name", "text", Value("a"))}), "Timer");
    timer->type = "scene";
    engine->behaviors->add(timer);
    engine->behaviors->initScripts();
    const rt::ClassInfo& cls = Script::staticClass();
    // `args` lives until `callStatic` returns, so the span over it stays valid during the call.
    auto call = [&](const char* name, std::vector<Value> args) {
        return rt::callStatic(cls, name, std::span<const Value>(args.data(), args.size()));
    };
    struct Arity {
        const char* name;
        int arity;
    };
    // Each function must take exactly this many arguments for scripts to call it.
    for (auto [name, arity] :
         {Arity{"sceneHasBehavior", 1}, Arity{"enableBehaviorForScene", 1},
          Arity{"disableBehaviorForScene", 1}, Arity{"isBehaviorEnabledForScene", 1},
          Arity{"getValueForScene", 2}, Arity{"setValueForScene", 3}, Arity{"shoutToScene", 2},
          Arity{"sayToScene", 3}}) {
        const auto* m = cls.findStaticMethod(name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->arity, arity) << name;
    }
    EXPECT_EQ(rt::toText(call("sceneHasBehavior", {Value("Timer")})), "true");
    EXPECT_EQ(rt::toText(call("sceneHasBehavior", {Value("Nope")})), "false");
    // Disabling is by name; `sayToScene` then gives none.
    call("disableBehaviorForScene", {Value("Timer")});
    EXPECT_EQ(rt::toText(call("isBehaviorEnabledForScene", {Value("Timer")})), "false");
    EXPECT_TRUE(
        call("sayToScene", {Value("Timer"), Value("ping"), Value(rt::List::make({Value(3)}))})
            .isNull())
        << "a disabled behaviour hears nothing";
    call("enableBehaviorForScene", {Value("Timer")});
    EXPECT_EQ(rt::toText(call("sayToScene",
                              {Value("Timer"), Value("ping"), Value(rt::List::make({Value(3)}))})),
              "3");
    // After `ping(3)` the total is 3, and `ping(0)` returns it unchanged.
    EXPECT_EQ(rt::toText(call("shoutToScene", {Value("ping")})), "3")
        << "no argument list: ping(0)";
    // A message no script has gives none.
    EXPECT_TRUE(call("shoutToScene", {Value("noSuch"), Value(rt::List::make())}).isNull());
    EXPECT_EQ(rt::toText(call("getValueForScene", {Value("Timer"), Value("Display Name")})), "a");

    rt::TraceCapture trace;
    // The missing behaviour gives none and one warning from "BehaviorManager".
    EXPECT_TRUE(call("getValueForScene", {Value("Missing"), Value("a")}).isNull());
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0].unit, "BehaviorManager");
    EXPECT_EQ(trace.lines()[0].message, "Warning: Behavior does not exist - Missing");

    // A set goes to the exact field name, past the display names.
    call("setValueForScene", {Value("Timer"), Value("_mapped"), Value("b")});
    // Reading by display name reaches the same field `_mapped` that was just written, so "b" comes
    // back.
    EXPECT_EQ(rt::toText(call("getValueForScene", {Value("Timer"), Value("Display Name")})), "b");
}

}  // namespace behaviortest
