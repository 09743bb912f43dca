// The scripting functions of values: equality, Bool and number conversions, text order, type
// tests and default values of dynamic values, called by name as scripts call them, and groups by
// name on the headless engine.

#include <cmath>

#include "ApiHarness.h"
#include "models/Resource.h"
#include "models/actor/Group.h"

using namespace apitest;
using com::vennic::models::actor::Group;
using rt::Value;

namespace {

// `sameAs` treats int 1 and float 1.0 as equal and compares texts by content. Lists are equal only
// when they are the same object. None equals only none, and there is no conversion between bool,
// text and number: true differs from 1, and "1" from 1.
TEST(ValueFunctions, EqualityAndBoolsByTheRuntimesRules) {
    // With no fixture, this test registers the script classes itself.
    scripts::registerAllClasses();
    auto list = rt::List::make();
    struct Case {
        Value one, two;
        bool same;
    };
    const Case cases[] = {
        {Value(1), Value(1.0), true},     {Value("a"), Value(std::string("a")), true},
        {Value(), Value(), true},         {Value(), Value(0), false},
        {Value(list), Value(list), true}, {Value(list), Value(rt::List::make()), false},
        {Value(true), Value(1), false},   {Value("1"), Value(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(byName("sameAs", {c.one, c.two}).asBool(), c.same) << rt::toText(c.one);
    // True when the first value equals either of the other two; 2 and 2.0 count as equal.
    EXPECT_TRUE(Script::sameAsAny(Value(2), Value(1), Value(2.0)));
    EXPECT_FALSE(Script::sameAsAny(Value(3), Value(1), Value(2)));

    // Only the bool true and the exact text "true" give true. "True", 1, "1", none and a list
    // holding "true" all give false.
    const std::pair<Value, bool> booleans[] = {
        {Value("true"), true}, {Value("True"), false},
        {Value(1), false},     {Value("1"), false},
        {Value(), false},      {Value(true), true},
        {Value(false), false}, {Value(rt::List::make({Value("true")})), false},
    };
    for (const auto& [v, b] : booleans)
        EXPECT_EQ(byName("asBoolean", {v}).asBool(), b) << rt::toText(v);
}

// A number is read from the front of a text: "12ab" gives 12. " -1.5e2x" gives -150, skipping the
// space, reading the exponent and ignoring the rest. "0x10" gives 0, as reading stops at the x.
// Bools give 1 or 0, and none gives 0.
TEST(ValueFunctions, NumbersFromAnyValue) {
    scripts::registerAllClasses();
    const std::pair<Value, double> numbers[] = {
        {Value("12ab"), 12.0}, {Value(true), 1.0}, {Value(false), 0.0}, {Value(), 0.0},
        {Value("0x10"), 0.0},  {Value(7), 7.0},    {Value(2.5), 2.5},   {Value(" -1.5e2x"), -150.0},
    };
    for (const auto& [v, n] : numbers)
        EXPECT_EQ(byName("asNumber", {v}).asFloat(), n) << rt::toText(v);
    // Text with no leading number gives NaN, not 0.
    EXPECT_TRUE(std::isnan(Script::asNumber(Value("abc"))));
    EXPECT_TRUE(std::isnan(Script::asNumber(Value(rt::List::make()))));
    // Other objects are read from their text form: "12,Kick" for a resource, "[Group 3,Actors]".
    EXPECT_EQ(
        Script::asNumber(Value(std::make_shared<com::vennic::models::Resource>(12, "Kick", -1))),
        12.0);
    // Read as text, the group starts with '[', so no number can be read and the result is NaN.
    EXPECT_TRUE(std::isnan(Script::asNumber(Value(std::make_shared<Group>(3, "Actors")))));
}

// Direction -1 asks whether the first text sorts before the second, 1 whether it sorts after, and
// 0 gives false. Order is by bytes: "B" (0x42) is before "a" (0x61), "ab" is after its prefix "a",
// and "" is before "a". The two-byte text, whose first byte is above 0x7F, sorts after "z".
TEST(ValueFunctions, TextOrderIsByteWiseAndEqualTextsAreNeitherBeforeNorAfter) {
    scripts::registerAllClasses();
    struct Case {
        const char *one, *two;
        int32_t direction;
        bool result;
    };
    const Case cases[] = {
        {"a", "a", -1, false}, {"a", "a", 1, false},       {"B", "a", -1, true},
        {"B", "a", 0, false},  {"b", "a", 1, true},        {"ab", "a", 1, true},
        {"", "a", -1, true},   {"\xC3\xA9", "z", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(byName("strCompare", {Value(c.one), Value(c.two), Value(c.direction)}).asBool(),
                  c.result)
            << c.one << " " << c.two << " " << c.direction;
    EXPECT_TRUE(Script::strCompareAfter("b", "a"));
    EXPECT_FALSE(Script::strCompareBefore("b", "a"));
    EXPECT_TRUE(byName("strCompareBefore", {Value(), Value("a")}).asBool())
        << "none is the empty text";
}

// Only ints, floats and bools count as primitive. The empty text and none are the only cases
// without a value. A default is the zero of the same kind (0, 0.0, false, ""); none and lists give
// none.
TEST(ValueFunctions, TypeTestsAndDefaults) {
    scripts::registerAllClasses();
    struct Case {
        Value v;
        bool primitive, has;
        Value def;
    };
    const Case cases[] = {
        {Value(0), true, true, Value(0)},        {Value(false), true, true, Value(false)},
        {Value(true), true, true, Value(false)}, {Value(3.5), true, true, Value(0.0)},
        {Value(""), false, false, Value("")},    {Value("x"), false, true, Value("")},
        {Value(), false, false, Value()},        {Value(rt::List::make()), false, true, Value()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byName("isPrimitive", {c.v}).asBool(), c.primitive) << rt::toText(c.v);
        EXPECT_EQ(byName("hasValue", {c.v}).asBool(), c.has) << rt::toText(c.v);
        Value def = byName("getDefaultValue", {c.v});
        // The index of the stored variant stands for the value's kind, so an int 0 default would
        // fail where 0.0 is expected.
        EXPECT_EQ(def.rep().index(), c.def.rep().index()) << rt::toText(c.v) << ": the same kind";
        EXPECT_TRUE(rt::dynEquals(def, c.def)) << rt::toText(c.v);
    }
}

class GroupsByName : public ApiHarness {};

// Names are looked up exactly, so "players" misses as "Nope" does, and every miss gives the
// "Actors" group set up here.
TEST_F(GroupsByName, AnUnknownNameGivesTheGroupOfActors) {
    auto actors = std::make_shared<Group>(3, "Actors");
    auto players = std::make_shared<Group>(0, "Players");
    engine->groups.set(3, actors);
    engine->groups.set(0, players);
    engine->reverseGroups.set("Players", players);
    engine->reverseGroups.set("Actors", actors);
    EXPECT_EQ(Script::getGroupByName("Players"), players);
    EXPECT_EQ(byName("getGroupByName", {Value("Nope")}).as<Group>(), actors);
    EXPECT_EQ(Script::getGroupByName("players"), actors);
}

}  // namespace
