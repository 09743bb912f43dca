// The scripting API's statics read by name give the values the engine uses. (That every function
// and field of the families resolves by name, with its arity, is a row of ByNameTable.tsv.)

#include <gtest/gtest.h>

#include "behavior/Script.h"
#include "kit/geom/Point.h"
#include "physics2d/P2Classes.h"
#include "physics2d/common/math/P2Vec2.h"
#include "scripts/ClassList.h"

using com::vennic::Engine;
using com::vennic::behavior::Script;

namespace {

// The statics added for by-name reading give the values the engine itself uses, and the constants
// refuse a write.
TEST(ScriptRegistration, StaticFieldsReadTheirValuesByName) {
    scripts::registerAllClasses();
    const rt::ClassInfo& script = Script::staticClass();
    EXPECT_EQ(rt::getStatic(script, "FRONT").asInt(), Script::FRONT);
    EXPECT_EQ(rt::getStatic(script, "MIDDLE").asInt(), 1);
    EXPECT_EQ(rt::getStatic(script, "BACK").asInt(), 2);
    EXPECT_EQ(rt::getStatic(script, "CHANNELS").asInt(), 32);
    EXPECT_EQ(rt::getStatic(script, "BASE_64_PADDING").asText(), "=");
    EXPECT_EQ(rt::getStatic(script, "BASE_64_ENCODINGS").asText().size(), 64u);
    {
        rt::TraceCapture trace;
        rt::setStatic(script, "CHANNELS", rt::Value(4));
        EXPECT_TRUE(trace.contains("read-only"));
        EXPECT_EQ(rt::getStatic(script, "CHANNELS").asInt(), 32);
    }

    Script::drawData = {1.5, 2.5};
    auto data = rt::getStatic(script, "drawData").as<rt::List>();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 2);
    EXPECT_EQ(data->get(1).asFloat(), 2.5);
    Script::drawData.clear();

    // Without an engine there is no world: getGravity answers the shared vector itself, reset to
    // zero, and so does dummyVec, the same object at every read.
    Engine* const engine = Script::engine;
    Script::engine = nullptr;
    EXPECT_TRUE(rt::getStatic(script, "engine").isNull());
    Script::dummyVec.x = 7;
    rt::Value g = rt::callStatic(script, "getGravity", {});
    auto* gv = rt::Conv<physics2d::common::math::P2Vec2*>::from(g);
    ASSERT_EQ(gv, &Script::dummyVec);
    EXPECT_EQ(gv->x, 0);
    EXPECT_EQ(gv->y, 0);
    Script::dummyVec.y = 3;
    rt::Value v = rt::getStatic(script, "dummyVec");
    EXPECT_EQ(v.asObject(), g.asObject());
    EXPECT_EQ(rt::getField(*v.asObject(), "y").asFloat(), 3);
    EXPECT_EQ(rt::callStatic(script, "getGravity", {}).asObject(), g.asObject());
    Script::dummyVec = {};
    Script::engine = engine;
}

}  // namespace
