// Members of the engine, the data loader and the game model that by-name code reaches through an
// adapter: the answer must be the live object, or what the typed operation gives for the same
// input.

#include <gtest/gtest.h>

#include "ApiHarness.h"
#include "engine/Data.h"
#include "io/AbstractReader.h"
#include "io/XmlElement.h"
#include "models/GameModel.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "rt/Trace.h"

using namespace apitest;
using rt::Value;

namespace {

using com::vennic::Data;

class EngineMembersByName : public ApiHarness {};

Value call(const rt::Ref& obj, std::string_view name, std::initializer_list<Value> args) {
    return rt::callMethod(*obj, name, std::span<const Value>(args.begin(), args.size()));
}

// The running engine answers by name for itself and as the owner of its channels.
TEST_F(EngineMembersByName, TheEngineByNameIsTheRunningOne) {
    EXPECT_EQ(rt::getStatic(com::vennic::Engine::staticClass(), "engine").asObject(), engine);
    ASSERT_FALSE(engine->channels.empty());
    EXPECT_EQ(rt::getField(*engine->channels[3], "engine").asObject(), engine);
}

// The key listener table and its flag are read-only by name: writes (a null table, a cleared flag)
// are traced and change nothing, and the next step polls the key listeners as before.
TEST_F(EngineMembersByName, KeyListenerTablesAreReadOnlyAndTheNextStepPollsKeys) {
    std::vector<std::string> calls;
    Script script;
    script.addKeyStateListener(
        "space", rt::fn([&](bool pressed, bool released, rt::ListRef) {
            calls.push_back(std::string(pressed ? "p" : "-") + (released ? "r" : "-"));
        }));
    const rt::StrMapRef table = engine->whenKeyPressedListeners;
    ASSERT_TRUE(table);
    ASSERT_TRUE(engine->hasKeyPressedListeners);

    rt::TraceCapture trace;
    rt::setField(*engine, "whenKeyPressedListeners", Value());
    rt::setField(*engine, "hasKeyPressedListeners", Value(false));
    EXPECT_EQ(trace.lines().size(), 2u);
    EXPECT_TRUE(trace.contains("whenKeyPressedListeners"));
    EXPECT_TRUE(trace.contains("hasKeyPressedListeners"));
    EXPECT_EQ(engine->whenKeyPressedListeners, table);
    EXPECT_TRUE(engine->hasKeyPressedListeners);
    EXPECT_EQ(rt::getField(*engine, "whenKeyPressedListeners").asObject(), table);
    EXPECT_TRUE(rt::getField(*engine, "hasKeyPressedListeners").asBool());

    key(true, 32);
    frame(15);
    EXPECT_EQ(calls, std::vector<std::string>{"p-"});
}

// The unit conversions of a vector scale the given vector in place and answer that same vector.
TEST_F(EngineMembersByName, VectorConversionsScaleTheGivenVectorInPlace) {
    const rt::ClassInfo& cls = com::vennic::Engine::staticClass();
    const double scale = com::vennic::Engine::physicsScale;
    Value v = Value(rt::createInstance("physics2d.common.math.P2Vec2", {Value(30.0), Value(-5.0)}));
    ASSERT_TRUE(v.isObject());

    std::vector<Value> args{v};
    using physics2d::common::math::P2Vec2;
    P2Vec2* given = rt::Conv<P2Vec2*>::from(v);
    Value physical = rt::callStatic(cls, "vToPhysicalUnits", args);
    EXPECT_EQ(rt::Conv<P2Vec2*>::from(physical), given);
    EXPECT_DOUBLE_EQ(rt::getField(*v.asObject(), "x").asFloat(), 30.0 / scale);
    EXPECT_DOUBLE_EQ(rt::getField(*v.asObject(), "y").asFloat(), -5.0 / scale);

    Value pixels = rt::callStatic(cls, "vToPixelUnits", args);
    EXPECT_EQ(rt::Conv<P2Vec2*>::from(pixels), given);
    EXPECT_DOUBLE_EQ(rt::getField(*v.asObject(), "x").asFloat(), 30.0);
    EXPECT_DOUBLE_EQ(rt::getField(*v.asObject(), "y").asFloat(), -5.0);
}

// A class is named by its dotted name: the resources of that class (subclasses included), as the
// typed lookup gives them; a name of no class is traced and gives an empty list.
TEST_F(EngineMembersByName, ResourcesOfATypeByItsDottedName) {
    auto data = Data::get();
    auto sounds = data->getResourcesOfType<com::vennic::models::Sound>();
    ASSERT_FALSE(sounds.empty()) << "the game's data has no sound";
    auto list = call(data, "getResourcesOfType", {Value("com.vennic.models.Sound")}).as<rt::List>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items().size(), sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_EQ(list->items()[i].asObject(), sounds[i]) << "resource " << i;

    rt::TraceCapture trace;
    auto none = call(data, "getResourcesOfType", {Value("com.vennic.models.NoSuchKind")});
    EXPECT_TRUE(none.as<rt::List>() && none.as<rt::List>()->items().empty());
    EXPECT_TRUE(trace.contains("com.vennic.models.NoSuchKind"));
}

// The readers by name are the loader's own, in dispatch order; the scene list writes a copy in
// and reads it back.
TEST_F(EngineMembersByName, DataReadersAndSceneListByName) {
    auto data = Data::get();
    auto readers = rt::getField(*data, "readers").as<rt::List>();
    ASSERT_TRUE(readers);
    ASSERT_EQ(readers->items().size(), data->readers.size());
    for (size_t i = 0; i < data->readers.size(); ++i)
        EXPECT_EQ(rt::Conv<com::vennic::io::AbstractReader*>::from(readers->items()[i]),
                  data->readers[i].get())
            << "reader " << i;
    EXPECT_TRUE(call(readers->items()[0].asObject(), "accepts", {Value("background")}).asBool());

    auto saved = data->scenesXML;
    auto scenes = rt::IntMap::make();
    scenes->set(4, Value("Stage"));
    rt::setField(*data, "scenesXML", Value(scenes));
    ASSERT_TRUE(data->scenesXML);
    EXPECT_EQ(*data->scenesXML, (std::map<int32_t, std::string>{{4, "Stage"}}));
    auto back = rt::getField(*data, "scenesXML").as<rt::IntMap>();
    ASSERT_TRUE(back);
    EXPECT_EQ(rt::toText(back->get(4)), "Stage");
    rt::setField(*data, "scenesXML", Value());
    EXPECT_FALSE(data->scenesXML);
    data->scenesXML = saved;
}

// A parsed file by name is its XML text: it reads as the element's XML, a text written is parsed
// into the element, and malformed text is traced and leaves the element as it was.
TEST_F(EngineMembersByName, DataFilesByNameAreTheirXmlText) {
    auto data = Data::get();
    const auto saved = data->gameXML;
    data->gameXML = com::vennic::io::XmlElement::parse(
        "<game version='2'>\n  <name>Clattermoor</name>\n</game>", "game.xml");
    const std::string text = rt::getField(*data, "gameXML").asText();
    EXPECT_EQ(com::vennic::io::XmlElement::parse(text, "t").child("name").text(), "Clattermoor");
    EXPECT_EQ(com::vennic::io::XmlElement::parse(text, "t").att("version"), "2");

    rt::setField(*data, "gameXML", Value("<game><name>Other</name></game>"));
    EXPECT_EQ(data->gameXML.child("name").text(), "Other");
    rt::TraceCapture trace;
    rt::setField(*data, "gameXML", Value("<game><name>"));
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_EQ(data->gameXML.child("name").text(), "Other") << "malformed text changes nothing";
    rt::setField(*data, "gameXML", Value());
    EXPECT_TRUE(rt::getField(*data, "gameXML").isNull());
    data->gameXML = saved;
}

// The game model's readers take each element as its XML text and give what the typed reading of
// the parsed element gives.
TEST_F(EngineMembersByName, GameModelReadsElementsGivenAsXmlText) {
    auto model = com::vennic::models::GameModel::get();
    auto groups = rt::List::make();
    groups->push(Value("<group id='7' name='Seven'/>"));
    groups->push(Value("<group id='9' name='Nine'/>"));
    auto read = call(model, "readGroups", {Value(groups)}).as<rt::List>();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->items().size(), 2u);
    EXPECT_EQ(rt::getField(*read->items()[1].asObject(), "ID").asInt(), 9);
    EXPECT_EQ(rt::getField(*read->items()[1].asObject(), "name").asText(), "Nine");

    auto scenes = call(model, "readScenes", {Value("<scenes><s id='2' name='Two'/></scenes>")})
                      .as<rt::IntMap>();
    ASSERT_TRUE(scenes);
    ASSERT_TRUE(scenes->has(2));
    EXPECT_EQ(rt::getField(*scenes->get(2).asObject(), "name").asText(), "Two");
}

}  // namespace
