// Nothing thrown inside a call by name escapes it: each kind of member that throws (a field's
// getter or setter, an operation, a bound operation, a static's getter or setter, a static
// operation, a constructor) answers none and the trace names its class and member. A catch site
// that asks for what is thrown gets it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "rt/Runtime.h"

using rt::Value;

namespace throwing {

// Every member throws: a text message, or another exception when `plain` is set.
bool plain = false;
[[noreturn]] void fail(const char* what) {
    if (plain) throw std::runtime_error(what);
    throw rt::TextError(what);
}

class Faulty : public rt::Object {
    RT_CLASS(Faulty)
public:
    Faulty() = default;
    explicit Faulty(int32_t) { fail("ctor failed"); }
    int32_t kept = 7;
    int32_t get_level() const { fail("getter failed"); }
    void set_level(int32_t) { fail("setter failed"); }
    int32_t burst(int32_t) { fail("method failed"); }
    static int32_t get_count() { fail("static getter failed"); }
    static void set_count(int32_t) { fail("static setter failed"); }
    static int32_t explode() { fail("static method failed"); }
    rt::FunctionRef onHit = rt::fn([]() -> int32_t { fail("function field failed"); });
};

RT_DEFINE_CLASS(Faulty, "throwing.Faulty", rt::Object) {
    c.ctor<int32_t>();
    c.field("kept", &Faulty::kept);
    c.property("level", &Faulty::get_level, &Faulty::set_level);
    c.field("onHit", &Faulty::onHit);
    c.method("burst", &Faulty::burst);
    c.staticProperty("count", &Faulty::get_count, &Faulty::set_count);
    c.staticMethod("explode", &Faulty::explode);
}

}  // namespace throwing

namespace {

using throwing::Faulty;

struct Case {
    const char* member;  // the member the trace names (none for the constructor)
    const char* what;    // the message thrown
    std::function<Value(Faulty&)> call;
};

const Value one[] = {Value(1)};

const rt::ClassInfo& faulty() {
    return Faulty::staticClass();
}

std::vector<Case> cases() {
    return {
        {"level", "getter failed", [](Faulty& f) { return rt::getField(f, "level"); }},
        {"level", "setter failed",
         [](Faulty& f) {
             rt::setField(f, "level", Value(3));
             return Value();
         }},
        {"burst", "method failed", [](Faulty& f) { return rt::callMethod(f, "burst", one); }},
        {"burst", "method failed",
         [](Faulty& f) { return rt::getMember(f.shared_from_this(), "burst")->call({Value(1)}); }},
        {"onHit", "function field failed",
         [](Faulty& f) { return rt::callMethod(f, "onHit", {}); }},
        {"count", "static getter failed", [](Faulty&) { return rt::getStatic(faulty(), "count"); }},
        {"count", "static setter failed",
         [](Faulty&) {
             rt::setStatic(faulty(), "count", Value(2));
             return Value();
         }},
        {"explode", "static method failed",
         [](Faulty&) { return rt::callStatic(faulty(), "explode", {}); }},
        {"", "ctor failed",
         [](Faulty&) { return Value(rt::createInstance("throwing.Faulty", one)); }},
    };
}

class ThrowByName : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        rt::registerClasses<Faulty>();
        throwing::plain = GetParam();
    }
    void TearDown() override { throwing::plain = false; }
};

TEST_P(ThrowByName, EveryMemberAnswersNoneAndTracesItsClassAndMember) {
    auto obj = std::make_shared<Faulty>();
    for (const Case& c : cases()) {
        rt::TraceCapture trace;
        Value got;
        EXPECT_NO_THROW(got = c.call(*obj)) << c.what;
        EXPECT_TRUE(got.isNull()) << c.what << " gave " << rt::toText(got);
        ASSERT_EQ(trace.lines().size(), 1u) << c.what;
        const std::string& line = trace.lines().front().message;
        EXPECT_NE(line.find("throwing.Faulty"), std::string::npos) << line;
        if (*c.member) {
            EXPECT_NE(line.find(std::string("\"") + c.member + "\""), std::string::npos) << line;
        }
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
    }
    EXPECT_EQ(obj->kept, 7);
    rt::setField(*obj, "kept", Value(9));  // the object still answers by name
    EXPECT_EQ(rt::getField(*obj, "kept").asInt(), 9);
}

// A catch site that asks for what a member throws gets it untraced: PassTextError lets a text
// message through and still contains anything else, PassAll lets everything through.
TEST_P(ThrowByName, ACatchSiteGetsWhatItAsksFor) {
    auto obj = std::make_shared<Faulty>();
    using Call = std::function<void(rt::OnThrow)>;
    const std::vector<std::pair<const char*, Call>> calls = {
        {"getter failed", [&](rt::OnThrow t) { rt::getField(*obj, "level", t); }},
        {"setter failed", [&](rt::OnThrow t) { rt::setField(*obj, "level", Value(1), t); }},
        {"method failed", [&](rt::OnThrow t) { rt::callMethod(*obj, "burst", one, t); }},
        {"method failed", [&](rt::OnThrow t) { rt::getMember(obj, "burst", t)->call(one); }},
        {"function field failed", [&](rt::OnThrow t) { rt::callMethod(*obj, "onHit", {}, t); }},
        {"static method failed",
         [&](rt::OnThrow t) { rt::callStatic(faulty(), "explode", {}, t); }},
        {"ctor failed", [&](rt::OnThrow t) { rt::createInstance(faulty(), one, t); }},
    };
    for (rt::OnThrow mode : {rt::OnThrow::PassTextError, rt::OnThrow::PassAll}) {
        const bool passes = mode == rt::OnThrow::PassAll || !GetParam();
        for (const auto& [what, call] : calls) {
            rt::TraceCapture trace;
            std::string caught;
            try {
                call(mode);
            } catch (const std::exception& e) {
                caught = e.what();
            }
            EXPECT_EQ(caught, passes ? what : "") << what;
            EXPECT_EQ(trace.contains(what), !passes) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThrowByName, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Other" : "TextError"; });

}  // namespace
