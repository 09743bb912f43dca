// Settings, colours, vectors, matrices and the math functions reached by dotted name.

#include <gtest/gtest.h>

#include <vector>

#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/common/math/P2Vec3.h"
#include "rt/List.h"
#include "rt/Trace.h"

namespace {

using bynametest::num;
using bynametest::vec;
using physics2d::common::math::P2Vec2;
using physics2d::common::math::P2Vec3;
using rt::Value;

const rt::ClassInfo& cls(const char* dotted) {
    const rt::ClassInfo* c = rt::resolveClass(dotted);
    EXPECT_NE(c, nullptr) << dotted;
    return *c;
}
Value callStatic(const char* dotted, const char* name, std::vector<Value> args = {}) {
    return rt::callStatic(cls(dotted), name, args);
}
Value call(const Value& obj, const char* name, std::vector<Value> args = {}) {
    return rt::callMethod(*obj.asObject(), name, args);
}
Value make(const char* dotted, std::vector<Value> args = {}) {
    return Value(rt::createInstance(dotted, args));
}

struct CommonByName : ::testing::Test {
    void SetUp() override { physics2d::registerClasses(); }
};

// The settings read by name and refuse writes; the mixing rules and the assertion run by name.
TEST_F(CommonByName, SettingsAreConstantsAndRules) {
    const rt::ClassInfo& settings = cls("physics2d.common.P2Settings");
    EXPECT_EQ(rt::toText(rt::getStatic(settings, "VERSION")), "2.1alpha");
    EXPECT_EQ(rt::getStatic(settings, "p2_maxManifoldPoints").asInt(), 2);
    EXPECT_DOUBLE_EQ(num(rt::getStatic(settings, "p2_angularSlop")),
                     physics2d::common::P2Settings::p2_angularSlop);
    rt::TraceCapture trace;
    rt::setStatic(settings, "p2_linearSlop", Value(1.0));
    EXPECT_DOUBLE_EQ(num(rt::getStatic(settings, "p2_linearSlop")), 0.005);
    EXPECT_TRUE(trace.contains("read-only"));

    EXPECT_NEAR(num(callStatic("physics2d.common.P2Settings", "p2MixFriction", {0.4, 0.9})), 0.6,
                1e-15);
    EXPECT_DOUBLE_EQ(num(callStatic("physics2d.common.P2Settings", "p2MixRestitution", {0.7, 0.2})),
                     0.7);
    // A failed assertion by name is traced and the call gives null.
    trace.clear();
    callStatic("physics2d.common.P2Settings", "p2Assert", {Value(true)});
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_TRUE(callStatic("physics2d.common.P2Settings", "p2Assert", {Value(false)}).isNull());
    EXPECT_TRUE(trace.contains("Assertion Failed"));
}

// Channels written through the properties are stored as 0..255 integers; the packed colour reads.
TEST_F(CommonByName, ColourChannelsGoThroughTheirSetters) {
    Value colour = make("physics2d.common.P2Color", {1.0, 0.5, 2.0});
    EXPECT_EQ(num(rt::getField(*colour.asObject(), "color")), 0xFF7FFF);
    rt::setField(*colour.asObject(), "g", Value(0.0));
    EXPECT_EQ(num(rt::getField(*colour.asObject(), "_g")), 0);
    EXPECT_EQ(num(call(colour, "get_color")), 0xFF00FF);
    EXPECT_TRUE(rt::getField(*colour.asObject(), "g").isNull());  // written, not read
}

// Pooled results by name are the pool's own vectors: the first request of the next step gets
// the same vector back, zeroed.
TEST_F(CommonByName, PooledResultsAreThePoolsVectors) {
    callStatic("physics2d.common.math.P2Vec2", "freePool");
    Value xf = make("physics2d.common.math.P2Transform", {vec(1, 1)});
    call(rt::getField(*xf.asObject(), "R"), "setIdentity");
    // mulXT pools even when told not to.
    Value local =
        callStatic("physics2d.common.math.P2Math", "mulXT", {xf, vec(3, 4), Value(false)});
    P2Vec2* pooled = rt::Conv<P2Vec2*>::from(local);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(*pooled, P2Vec2(2, 3));
    EXPECT_EQ(num(rt::getStatic(cls("physics2d.common.math.P2Vec2"), "pooli")), 1);

    callStatic("physics2d.common.math.P2Vec2", "freePool");
    Value next = callStatic("physics2d.common.math.P2Vec2", "getFromPool");
    EXPECT_EQ(rt::Conv<P2Vec2*>::from(next), pooled);
    EXPECT_EQ(*pooled, P2Vec2(0, 0));

    // Without the flag a result is a vector of its own.
    Value own = callStatic("physics2d.common.math.P2Math", "mulX", {xf, vec(1, 0)});
    EXPECT_NE(rt::Conv<P2Vec2*>::from(own),
              rt::Conv<P2Vec2*>::from(
                  callStatic("physics2d.common.math.P2Math", "mulX", {xf, vec(1, 0)})));
    EXPECT_EQ(*rt::Conv<P2Vec2*>::from(own), P2Vec2(2, 1));
}

// Solves by name write into the object given and answer it; singular matrices give zeros.
TEST_F(CommonByName, SolvesWriteIntoTheGivenObject) {
    Value m = callStatic("physics2d.common.math.P2Mat22", "fromVV", {vec(2, 0), vec(0, 4)});
    Value inverse = make("physics2d.common.math.P2Mat22");
    Value answered = call(m, "getInverse", {inverse});
    EXPECT_EQ(answered.asObject(), inverse.asObject());
    EXPECT_EQ(rt::Conv<P2Vec2>::from(rt::getField(*inverse.asObject(), "col1")), P2Vec2(0.5, 0));
    EXPECT_EQ(rt::Conv<P2Vec2>::from(rt::getField(*inverse.asObject(), "col2")), P2Vec2(0, 0.25));

    Value out = vec(9, 9);
    call(make("physics2d.common.math.P2Mat22"), "solve", {out, 1.0, 1.0});  // columns (0,1),(0,1)
    EXPECT_EQ(rt::Conv<P2Vec2>::from(out), P2Vec2(0, 0));

    auto v3 = [](double x, double y, double z) { return rt::Conv<P2Vec3>::to(P2Vec3(x, y, z)); };
    Value m33 = make("physics2d.common.math.P2Mat33", {v3(2, 0, 0), v3(0, 3, 0), v3(0, 0, 4)});
    Value out3 = make("physics2d.common.math.P2Vec3");
    EXPECT_EQ(call(m33, "solve33", {out3, 2.0, 3.0, 4.0}).asObject(), out3.asObject());
    P2Vec3 x = rt::Conv<P2Vec3>::from(out3);
    EXPECT_DOUBLE_EQ(x.x, 1);
    EXPECT_DOUBLE_EQ(x.y, 1);
    EXPECT_DOUBLE_EQ(x.z, 1);
    // Left out, the columns are zero.
    Value zero = make("physics2d.common.math.P2Mat33");
    call(zero, "solve33", {out3, 2.0, 3.0, 4.0});
    EXPECT_DOUBLE_EQ(rt::Conv<P2Vec3>::from(out3).x, 0);
}

// The array swap by name exchanges the first entries of two lists.
TEST_F(CommonByName, SwapExchangesFirstEntries) {
    auto a = rt::List::make({Value(1), Value(5)});
    auto b = rt::List::make({Value(2)});
    callStatic("physics2d.common.math.P2Math", "swap", {Value(a), Value(b)});
    EXPECT_EQ(a->at(0).asInt(), 2);
    EXPECT_EQ(b->at(0).asInt(), 1);
    EXPECT_EQ(a->at(1).asInt(), 5);
}

}  // namespace
