/*
 * Checks the commands the debug drawer sends to a drawing target, which `Recorder` captures as
 * text lines. A world gets a `P2DebugDraw` through `setDebugDraw`, and `drawDebugData` then emits
 * a "clear" and one run of commands for each drawn item. The flags choose the items: shapes,
 * joints, bounding boxes or centres of mass. Scale and line thickness come from the drawer's
 * settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2DebugDraw.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/joints/P2DistanceJointDef.h"
#include "physics2d/dynamics/joints/P2RevoluteJointDef.h"

using namespace physics2d::dynamics;
using namespace physics2d::collision::shapes;
using physics2d::common::math::P2Vec2;

namespace {
// Records the drawing calls as text lines.
struct Recorder : P2DrawTarget {
    // One entry per call, in call order, so a whole frame can be compared with `EXPECT_EQ` against
    // an expected vector.
    std::vector<std::string> calls;
    // Formats with %g, so whole numbers print without decimals ("10", not "10.000000"); the
    // expected strings depend on this.
    static std::string n(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    void clear() override { calls.push_back("clear"); }
    void lineStyle(double t, int c, double a) override {
        calls.push_back("lineStyle " + n(t) + " " + std::to_string(c) + " " + n(a));
    }
    void moveTo(double x, double y) override { calls.push_back("moveTo " + n(x) + " " + n(y)); }
    void lineTo(double x, double y) override { calls.push_back("lineTo " + n(x) + " " + n(y)); }
    void beginFill(int c, double a) override {
        calls.push_back("beginFill " + std::to_string(c) + " " + n(a));
    }
    void endFill() override { calls.push_back("endFill"); }
    void drawCircle(double x, double y, double r) override {
        calls.push_back("drawCircle " + n(x) + " " + n(y) + " " + n(r));
    }
};

// A 2x2 box (half extents 1) with density 0, created with the default body type; `active` lets the
// second world add an inactive body.
P2Body* staticBox(P2World& w, double x, double y, bool active = true) {
    P2BodyDef bd;
    bd.position.set(x, y);
    bd.active = active;
    P2Body* b = w.createBody(bd);
    P2PolygonShape s = P2PolygonShape::asBox(1, 1);
    b->createFixture2(s, 0);
    return b;
}
}  // namespace

TEST(DebugDraw, ShapesInTheirColoursWithTheEngineSettings) {
    P2World w(P2Vec2(0, 0), true);
    staticBox(w, 0, 0);
    Recorder rec;
    P2DebugDraw draw;
    draw.setSprite(&rec);
    draw.setLineThickness(3);
    // Scale 10 maps the box's corners at (±1, ±1) to (±10, ±10) in the expected moves.
    draw.setDrawScale(10);
    // A fill alpha of 0 shows up as the last field of "beginFill"; the outline alpha stays 1.
    draw.setFillAlpha(0);
    draw.setFlags(P2DebugDraw::e_shapeBit | P2DebugDraw::e_jointBit);
    w.setDebugDraw(&draw);
    w.drawDebugData();
    // The shape colour (127, 229, 127) packed as 0xRRGGBB, the same packing as the `int` colour
    // passed to `lineStyle` and `beginFill`.
    const int green = (127 << 16) | (229 << 8) | 127;
    // A polygon is an outline and fill: one style, a move to the first corner, the fill start,
    // four lines closing back to that corner, and the fill end. That is 8 calls after "clear".
    std::vector<std::string> expected = {
        "clear",          "lineStyle 3 " + std::to_string(green) + " 1",
        "moveTo -10 -10", "beginFill " + std::to_string(green) + " 0",
        "lineTo 10 -10",  "lineTo 10 10",
        "lineTo -10 10",  "lineTo -10 -10",
        "endFill"};
    EXPECT_EQ(rec.calls, expected);

    // An inactive body is drawn in the inactive colour whatever its type; circles draw their axis.
    P2World w2(P2Vec2(0, 0), true);
    staticBox(w2, 0, 0, false);
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    bd.position.set(5, 0);
    P2Body* ball = w2.createBody(bd);
    P2CircleShape c(1);
    ball->createFixture2(c, 1);
    w2.setDebugDraw(&draw);
    rec.calls.clear();
    w2.drawDebugData();
    // 1 "clear", plus 8 calls for the box as counted above, leaves 7 for the circle. The ball,
    // created second, is drawn first.
    ASSERT_EQ(rec.calls.size(), 16u);
    // 229*65536 + 178*256 + 178 packs (229, 178, 178), the colour the dynamic ball gets.
    EXPECT_EQ(rec.calls[1], "lineStyle 3 " + std::to_string(229 * 65536 + 178 * 256 + 178) +
                                " 1");  // awake dynamic
    EXPECT_EQ(rec.calls[2], "moveTo 0 0");
    // The ball's centre (5, 0) and radius 1, times the scale 10.
    EXPECT_EQ(rec.calls[4], "drawCircle 50 0 10");
    // The axis line ends one scaled radius to the right of the centre: 50 + 10 = 60.
    EXPECT_EQ(rec.calls[7], "lineTo 60 0");
    // 127*65536 + 127*256 + 76 = 8355660: the inactive box takes this colour whether or not it is
    // static.
    EXPECT_EQ(rec.calls[8], "lineStyle 3 8355660 1");  // inactive (127, 127, 76)
}

TEST(DebugDraw, JointsBoxesAndCentres) {
    P2World w(P2Vec2(0, 0), true);
    P2BodyDef bd;
    bd.type = P2Body::p2_dynamicBody;
    bd.position.set(2, 0);
    P2Body* b = w.createBody(bd);
    P2PolygonShape s = P2PolygonShape::asBox(0.5, 0.5);
    b->createFixture2(s, 1);
    physics2d::dynamics::joints::P2RevoluteJointDef hinge;
    // The hinge sits at (1, 0), halfway between the ground origin and the box centre at (2, 0).
    hinge.initialize(w.getGroundBody(), b, P2Vec2(1, 0));
    w.createJoint(hinge);
    Recorder rec;
    P2DebugDraw draw;
    draw.setSprite(&rec);
    // No call sets the scale or thickness here, and the expected lines show 1 for both:
    // coordinates appear unscaled.
    draw.setFlags(P2DebugDraw::e_jointBit);
    w.setDebugDraw(&draw);
    w.drawDebugData();
    // To the ground body: the anchor segment and the body B segment only.
    const int jointColor = (127 << 16) | (204 << 8) | 204;
    // Each segment is style, move, line. The first runs from (1, 0) to (1, 0) and has zero length.
    // The second runs from body B's position (2, 0) to the anchor.
    std::vector<std::string> expected = {
        "clear",      "lineStyle 1 " + std::to_string(jointColor) + " 1", "moveTo 1 0",
        "lineTo 1 0", "lineStyle 1 " + std::to_string(jointColor) + " 1", "moveTo 2 0",
        "lineTo 1 0"};
    EXPECT_EQ(rec.calls, expected);

    rec.calls.clear();
    draw.setFlags(P2DebugDraw::e_aabbBit);
    w.drawDebugData();
    // Only the box has a fixture, so one rectangle is drawn: "clear", a style, a move and four
    // lines.
    ASSERT_EQ(rec.calls.size(), 7u);
    EXPECT_EQ(rec.calls[1], "lineStyle 1 0 1");  // boxes in the colour last set: black
    // The box's lower corner (1.5, -0.5), moved out by 0.105 on each axis: 1.5 - 0.105 = 1.395.
    EXPECT_EQ(rec.calls[2], "moveTo 1.395 -0.605");

    rec.calls.clear();
    draw.setFlags(P2DebugDraw::e_centerOfMassBit);
    w.drawDebugData();
    // Ground body and box: two axes each.
    EXPECT_EQ(rec.calls.size(), 1u + 2 * 6);
    // 16711680 is 255 << 16, a pure red first axis.
    EXPECT_EQ(rec.calls[1], "lineStyle 1 16711680 1");
}
