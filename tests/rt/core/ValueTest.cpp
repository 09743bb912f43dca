/*
 * Checks the basic value rules of rt: the text form of each kind of Value, and parsing of integer
 * and float prefixes and of booleans. It also covers percent encoding and hex digits, and
 * dynEquals with ValueHash agreeing on equal values. The last test covers List growth, ValueMap
 * keying and StrMap order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rt/Runtime.h"

using rt::Value;

TEST(TextForm, EveryKind) {
    auto list = rt::List::make({Value(1), Value("a"), Value(), Value(2.5)});
    auto map = rt::StrMap::make();
    map->set("b", Value(true));
    map->set("a", Value(3.0));
    const struct {
        Value v;
        const char* text;
    } cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(-42), "-42"},
        {Value(96.0), "96"},
        {Value(0.5), "0.5"},
        {Value(-1.25), "-1.25"},
        {Value(0.1), "0.1"},
        {Value(1e21), "1e+21"},
        {Value(-0.0), "0"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Value(std::numeric_limits<double>::infinity()), "Infinity"},
        {Value("text"), "text"},
        {Value(list), "[1,a,null,2.5]"},
        {Value(map), "{b: true, a: 3}"},
    };
    // Whole Floats print without a fraction (96.0 as 96, -0.0 as 0), and lists join with commas
    // and no spaces. Maps print key: value pairs in insertion order, so b comes before a.
    for (const auto& c : cases) EXPECT_EQ(rt::toText(c.v), c.text) << c.text;
}

TEST(Parse, IntegerPrefix) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0x1F", 31},        {"0X1f", 31},          {"12px", 12},       {"  -7", -7},
        {"+5", 5},           {"abc", std::nullopt}, {"", std::nullopt}, {"0x", 0},
        {"-", std::nullopt}, {"0xFFFFFFFF", -1},    {"3.9", 3},         {"007", 7},
    };
    // parseInt skips spaces and a sign, reads hex after 0x or 0X, and stops at the first non-digit
    // (12px gives 12, 3.9 gives 3). 0x alone gives 0, no digits at all give nullopt, and
    // 0xFFFFFFFF reads as -1 in 32 bits.
    for (const auto& c : cases) EXPECT_EQ(rt::parseInt(c.text), c.value) << c.text;
    // leadingInt gives 0 where parseInt would give nullopt.
    EXPECT_EQ(rt::leadingInt("abc"), 0);
    EXPECT_EQ(rt::leadingInt("42abc"), 42);
}

TEST(Parse, PercentEncodingKeepsOnlyLettersDigitsAndTheGivenBytes) {
    const struct {
        const char* text;
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"Level 1", "", "Level%201"},
        {"../x.y~", "-_.~", "..%2Fx.y~"},
        {"../x.y~", "_-", "%2E%2E%2Fx%2Ey%7E"},
        {"\xC3\xA9\x01", "", "%C3%A9%01"},
        {"", "", ""},
    };
    // Each byte that is not a letter, digit or listed plain byte becomes %XX in uppercase hex, so
    // a two-byte UTF-8 letter becomes two escapes. Dots and tildes stay only when listed.
    for (const auto& c : cases) EXPECT_EQ(rt::percentEncode(c.text, c.plain), c.encoded) << c.text;
    EXPECT_EQ(rt::hexDigit('f'), 15);
    EXPECT_EQ(rt::hexDigit('A'), 10);
    // hexDigit accepts either case and gives -1 for anything else.
    EXPECT_EQ(rt::hexDigit('g'), -1);
}

TEST(Parse, FloatPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"  -2.25e2x", -225},
        {".5", 0.5},  {"5.", 5},
        {"1e", 1},    {"+3", 3},
        {"7abc", 7},  {"1e400", std::numeric_limits<double>::infinity()},
    };
    // parseFloat reads the longest numeric prefix: 1e keeps 1, 7abc gives 7, and 1e400 overflows
    // to infinity.
    for (const auto& c : cases) EXPECT_EQ(rt::parseFloat(c.text), c.value) << c.text;
    // Text with no leading number gives NaN, and inf is not read as infinity.
    for (const char* nan : {"", "abc", "-", ".", "inf", "e5"})
        EXPECT_TRUE(std::isnan(rt::parseFloat(nan))) << nan;
    EXPECT_EQ(rt::parseFloat("0x10"), 0.0) << "hex is not parsed, the leading 0 is";
    // Only the exact lowercase text true parses as true.
    EXPECT_TRUE(rt::parseBool("true"));
    EXPECT_FALSE(rt::parseBool("True"));
    EXPECT_FALSE(rt::parseBool("1"));
}

TEST(Equality, ValuesObjectsAndFunctions) {
    auto l1 = rt::List::make();
    auto l2 = rt::List::make();
    auto f = rt::fn([] {});
    auto g = rt::fn([] {});
    const struct {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(1), Value(1.0), true},
        {Value(1), Value(2), false},
        {Value("ab"), Value(std::string("ab")), true},
        {Value("ab"), Value("ac"), false},
        {Value(), Value(), true},
        {Value(), Value(0), false},
        {Value(true), Value(1), false},
        {Value("1"), Value(1), false},
        {Value(l1), Value(l1), true},
        {Value(l1), Value(l2), false},
        {Value(f), Value(f), true},
        {Value(f), Value(g), false},
        {Value(std::nan("")), Value(std::nan("")), false},
    };
    // Each pair is checked both ways. Int 1 equals Float 1.0, but true does not equal 1 and "1"
    // does not equal 1. Lists and functions compare by identity, and NaN never equals itself.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rt::dynEquals(cases[i].a, cases[i].b), cases[i].equal) << "case " << i;
        EXPECT_EQ(rt::dynEquals(cases[i].b, cases[i].a), cases[i].equal) << "case " << i;
        // Values that compare equal must also hash alike.
        if (cases[i].equal) {
            EXPECT_EQ(rt::ValueHash()(cases[i].a), rt::ValueHash()(cases[i].b)) << "case " << i;
        }
    }
}

TEST(Containers, ListGrowsAndMapsKeepOrder) {
    auto l = rt::List::make();
    // Setting index 3 on an empty list grows it to 4 and fills 0..2 with null. Reads outside the
    // range, negative ones included, give null.
    l->set(3, Value(7));
    EXPECT_EQ(l->size(), 4);
    EXPECT_TRUE(l->get(1).isNull());
    EXPECT_TRUE(l->get(10).isNull());
    EXPECT_TRUE(l->get(-1).isNull());
    // indexOf matches by value, so Float 7.0 finds Int 7 at index 3.
    EXPECT_EQ(l->indexOf(Value(7.0)), 3);
    auto copy = l->copy();
    copy->push(Value(1));
    EXPECT_EQ(l->size(), 4) << "copy is a new list";

    auto m = rt::ValueMap::make();
    auto key = rt::List::make();
    m->set(Value(3), Value("three"));
    m->set(Value(key), Value("object"));
    EXPECT_EQ(m->get(Value(3.0)).asText(), "three") << "numbers keyed by value";
    EXPECT_EQ(m->get(Value(key)).asText(), "object");
    EXPECT_TRUE(m->get(Value(rt::List::make())).isNull()) << "objects keyed by identity";

    auto s = rt::StrMap::make();
    for (const char* k : {"z", "a", "m"}) s->set(k, Value(k));
    s->remove("a");
    s->set("b", Value(1));
    // Removing a and then setting b puts b last.
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"z", "m", "b"}));
    EXPECT_EQ(s->get("m").asText(), "m");
}
