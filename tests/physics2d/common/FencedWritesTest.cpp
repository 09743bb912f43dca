// Hostile writes by name on what the common physics classes keep in step: a colour's channels are
// clamped to the bytes they pack into, and the per-step vector pool's bookkeeping is not written.

#include <gtest/gtest.h>

#include <vector>

#include "physics2d/ByNameValues.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "rt/List.h"
#include "rt/Trace.h"

namespace {

using bynametest::num;
using physics2d::common::math::P2Vec2;
using rt::Value;

struct FencedCommonWrites : ::testing::Test {
    void SetUp() override { physics2d::registerClasses(); }
};

TEST_F(FencedCommonWrites, ColourChannelsAreClampedToTheByteTheyPack) {
    rt::Ref colour = rt::createInstance("physics2d.common.P2Color", {0.5, 0.5, 0.5});
    struct Case {
        const char* channel;
        Value written;
        int stored;
    };
    const std::vector<Case> cases = {
        {"_r", Value(100000), 255}, {"_r", Value(-1), 0},      {"_g", Value(2147483647), 255},
        {"_g", Value(-300), 0},     {"_b", Value(1e300), 255}, {"_b", Value(200), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " = " + rt::toText(c.written));
        EXPECT_NO_THROW(rt::setField(*colour, c.channel, c.written));
        EXPECT_EQ(num(rt::getField(*colour, c.channel)), c.stored);
    }
    // The packed colour is read from the clamped channels: red 0, green 0, blue 200.
    EXPECT_EQ(num(rt::callMethod(*colour, "get_color", {})), 200);
    EXPECT_EQ(num(rt::getField(*colour, "color")), 200);
}

TEST_F(FencedCommonWrites, PoolBookkeepingReadsAndIsNotWritten) {
    const rt::ClassInfo& vec2 = *rt::resolveClass("physics2d.common.math.P2Vec2");
    rt::callStatic(vec2, "freePool", {});
    rt::callStatic(vec2, "getFromPool", {});
    for (Value hostile : {Value(100000), Value(-1), Value()}) {
        SCOPED_TRACE(rt::toText(hostile));
        for (const char* name : {"pooli", "pool"}) {
            rt::TraceCapture trace;
            EXPECT_NO_THROW(rt::setStatic(vec2, name, hostile));
            EXPECT_TRUE(trace.contains("read-only"));
        }
        EXPECT_EQ(num(rt::getStatic(vec2, "pooli")), 1);
    }
    // The pool goes on from where it was: the next request is its second vector.
    Value next = rt::callStatic(vec2, "getFromPool", {});
    EXPECT_EQ(rt::Conv<P2Vec2*>::from(next), &P2Vec2::poolAt(1));
    EXPECT_EQ(num(rt::getStatic(vec2, "pooli")), 2);
    EXPECT_GE(rt::getStatic(vec2, "pool").ptr<rt::List>()->size(), 2u);
}

}  // namespace
