// Attribute values converted by type, and the small records of the game model.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "models/Font.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/scene/Tile.h"

using namespace com::vennic;
using namespace com::vennic::models;
using behavior::Attribute;

namespace {
// Converts `value` the way an attribute of type `type` does, through a throwaway attribute whose
// id, names and default are fixed, so only the type name and the raw value vary between calls.
rt::Value convert(const std::string& type, const rt::Value& value) {
    Attribute a(0, "f", "F", value, type, rt::Value(), false);
    return a.getRealValue();
}
}  // namespace

// Each row gives a type name, a raw value and the text form that getRealValue should produce.
// Numeric types read a leading number, so "0x1F" gives 31 and "12px" gives 12, while "abc" gives
// null. Only lowercase "true" counts as true. Colours pack "r,g,b,a" as ARGB, so "255,0,0,255"
// gives 0xFFFF0000. Missing parts count as zero, so "10,20" gives (10 << 16) | (20 << 8) with no
// alpha. An empty or null colour gives -16777216, which is 0xFF000000 as a signed 32-bit value. An
// unknown type name gives null.
TEST(Attribute, Conversions) {
    struct Case {
        std::string type;
        rt::Value value;
        std::string expected;  // text form of the result
    };
    const Case cases[] = {
        {"int", "abc", "null"},
        {"int", "0x1F", "31"},
        {"int", "12px", "12"},
        {"float", "", "NaN"},
        {"number", "2.5e1", "25"},
        {"bool", "True", "false"},
        {"boolean", "true", "true"},
        {"color", "255,0,0,255", std::to_string(static_cast<int32_t>(0xFFFF0000u))},
        {"color", "10,20", std::to_string((10 << 16) | (20 << 8))},
        {"color", "", "-16777216"},
        {"color", rt::Value(), "-16777216"},
        {"text", "hi", "hi"},
        {"control", "jump", "jump"},
        {"actorgroup", rt::Value(), "null"},
        {"actorgroup", "4", "4"},
        {"actor", "7", "7"},
        {"actor", rt::Value(), "null"},
        {"joint", "x", "null"},
        {"region", "3", "3"},
        {"list", "", "[]"},
        {"map", rt::Value(), "{}"},
        {"mystery", "1", "null"},
    };
    // The type and raw text are streamed on failure so a failing row can be told apart from the
    // others in the table.
    for (const Case& c : cases)
        EXPECT_EQ(rt::toText(convert(c.type, c.value)), c.expected)
            << c.type << " " << rt::toText(c.value);
}

// Resource-kind conversions look the id up in the loaded fixture. They give null when the id holds
// another kind: id 7 is a font, so "sound" of "7" is null.
TEST(Attribute, ResourcesAndScenesByKind) {
    auto data = fixture::loadFixture();
    // Scene conversions need the scenes built, which loadScenes does after the fixture is loaded.
    GameModel::get()->loadScenes();
    EXPECT_EQ(convert("sound", "5").as<Sound>(), data->resource(5));
    EXPECT_TRUE(convert("sound", "7").isNull());  // a font is no sound
    EXPECT_EQ(convert("font", "7").as<Font>(), data->resource(7));
    EXPECT_EQ(convert("actortype", "2").as<actor::ActorType>(), data->resource(2));
    EXPECT_TRUE(convert("actortype", "null").isNull());
    EXPECT_EQ(convert("scene", "1").as<Scene>()->name, "Title");
    // A null scene value still yields a scene, the one named "Stage".
    EXPECT_EQ(convert("scene", rt::Value()).as<Scene>()->name, "Stage");
}

// Once a conversion has produced a value, getRealValue returns that same object on later calls. A
// null result is not kept, so the next call converts again.
TEST(Attribute, ConvertedValueIsKeptOnceThereIsOne) {
    Attribute list(0, "f", "F", "", "list", rt::Value(), false);
    auto first = list.getRealValue();
    EXPECT_EQ(list.getRealValue().asObject(), first.asObject());
    Attribute none(0, "f", "F", "abc", "int", rt::Value(), false);
    EXPECT_TRUE(none.getRealValue().isNull());
    // Changing the raw value only has an effect here because the earlier conversion gave null and
    // nothing was cached.
    none.value = "5";
    EXPECT_EQ(none.getRealValue().asInt(), 5);  // no value was cached, so it converts again
}

// A behaviour built without an engine acts as a template and resolves no class, even for a
// registered name. With an engine, the dotted class name is looked up among registered classes,
// and an unknown name leaves cls null.
TEST(Behavior, CopiesResolveTheirClassOnlyWithAnEngine) {
    // Registration is what lets the dotted name "com.vennic.models.actor.Group" resolve below.
    rt::registerClasses<actor::Group>();
    auto attrs = rt::StrMap::make();
    behavior::Behavior templ(rt::Value(), nullptr, 1, "B", "com.vennic.models.actor.Group", true,
                             true, attrs, "actor", false);
    EXPECT_EQ(templ.cls, nullptr);
    auto engine = std::make_shared<rt::Object>();
    behavior::Behavior copy(rt::Value(), engine, 1, "B", "com.vennic.models.actor.Group", true,
                            false, attrs, "actor", false);
    EXPECT_EQ(copy.cls, &actor::Group::staticClass());
    behavior::Behavior unknown(rt::Value(), engine, 1, "B", "no.such.Class", true, false, attrs,
                               "actor", false);
    EXPECT_EQ(unknown.cls, nullptr);
}

// A resource prints as "id,name"; a group wraps the same form in "[Group ...]".
TEST(Records, TextForms) {
    Resource drum(12, "Drum", 0);
    EXPECT_EQ(drum.toString(), "12,Drum");
    actor::Group g(4, "Sticks");
    EXPECT_EQ(g.toString(), "[Group 4,Sticks]");
}

// addChild keeps duplicates, so adding `a` twice and `b` once gives three entries. removeChild(a)
// takes out both copies of `a`, leaving only `b`.
TEST(Records, GroupListsItsActors) {
    actor::Group g(4, "Sticks");
    auto a = std::make_shared<rt::Object>();
    auto b = std::make_shared<rt::Object>();
    g.addChild(a);
    g.addChild(a);
    g.addChild(b);
    EXPECT_EQ(g.list->size(), 3);
    // Removal takes the actor out, so a destroyed actor does not stay behind in its group.
    g.removeChild(a);
    ASSERT_EQ(g.list->size(), 1);
    EXPECT_EQ(g.list->get(0).asObject(), b);
}

// Actor type 10 uses sprite 8, whose atlas 1 is inactive, so its first animation starts with no
// image data. unloadGraphics gives it a placeholder one pixel wide. Pointing the type at a sprite
// id that does not exist and calling loadGraphics only has to return.
TEST(Records, ActorTypeGraphicsFollowItsSprite) {
    auto data = fixture::loadFixture();
    auto type = std::static_pointer_cast<actor::ActorType>(data->resource(10));  // sprite 8
    auto anim = std::static_pointer_cast<actor::Sprite>(data->resource(8))->animations.at(0);
    EXPECT_FALSE(anim->imgData);  // atlas 1 is not loaded
    type->unloadGraphics();
    ASSERT_TRUE(anim->imgData);  // the one-pixel-per-frame placeholder
    EXPECT_EQ(anim->imgData->width(), 1);
    type->spriteID = 999;
    type->loadGraphics();  // no sprite: nothing happens
}

TEST(Records, FontLetterSpacingAndHeight) {
    auto data = fixture::loadFixture();
    auto font = std::static_pointer_cast<Font>(data->resource(7));
    struct Case {
        double in;
        int32_t out;
    };
    // setLetterSpacing truncates toward zero: 2.9 becomes 2 and -1.5 becomes -1.
    for (const Case& c : {Case{2.9, 2}, Case{-1.5, -1}, Case{0, 0}}) {
        font->setLetterSpacing(c.in);
        EXPECT_EQ(font->letterSpacing, c.out) << c.in;
    }
    EXPECT_EQ(font->fontScale, 1);
    EXPECT_EQ(font->getHeight(), 0);  // no glyphs
    // A description is present because the fixture configuration preloads "7.fnt" for this font.
    EXPECT_TRUE(font->descriptionText().has_value());
}

// With durations 100 and 200, ten updates of 10 bring currTime to exactly 100 without advancing.
// The eleventh update reaches 110, moves to frame 1 and keeps the 10 over.
TEST(Records, AnimatedTileAdvancesAfterItsDuration) {
    scene::Tile t(0, -1, "", 0, {100, 200}, nullptr, nullptr, nullptr);
    for (int i = 0; i < 10; ++i) t.update(10);
    EXPECT_EQ(t.currFrame, 0);
    EXPECT_EQ(t.currTime, 100);
    t.update(10);
    EXPECT_EQ(t.currFrame, 1);
    EXPECT_EQ(t.currTime, 10);
    EXPECT_TRUE(t.updateSource);
    scene::Tile u(0, -1, "", 0, {100, 200}, nullptr, nullptr, nullptr);
    // A single update of 300 advances only one frame, and currTime becomes 300 - 100 = 200, which
    // does not pass frame 1's duration of 200.
    u.update(300);
    EXPECT_EQ(u.currFrame, 1);
    EXPECT_EQ(u.currTime, 200);
    // A tile with one frame never accumulates time.
    scene::Tile still(0, -1, "", 0, {100}, nullptr, nullptr, nullptr);
    still.update(500);
    EXPECT_EQ(still.currTime, 0);
}
