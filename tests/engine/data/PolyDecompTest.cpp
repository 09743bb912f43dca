// Convex decomposition of polygon outlines.
#include <gtest/gtest.h>

#include "utils/PolyDecompBayazit.h"

using com::vennic::utils::PolyDecompBayazit;

namespace {
using Outline = std::vector<std::pair<double, double>>;

// Wraps each coordinate pair in a new shared point, in outline order, so every polygon under test
// owns separate point objects.
PolyDecompBayazit::Points pointsOf(const Outline& o) {
    PolyDecompBayazit::Points p;
    for (auto [x, y] : o) p.push_back(std::make_shared<kit::Point>(x, y));
    return p;
}
// Turns a piece back into plain pairs so a whole decomposition can be compared with operator==.
// That comparison needs exact doubles, the same start vertex and the same order.
Outline outlineOf(const PolyDecompBayazit& poly) {
    Outline o;
    for (auto& p : poly.points) o.emplace_back(p->x, p->y);
    return o;
}
// Gathers the pieces in the order decompose passes them to the callback. An outline that yields no
// piece gives an empty list.
std::vector<Outline> pieces(const Outline& o) {
    std::vector<Outline> out;
    PolyDecompBayazit(pointsOf(o)).decompose([&](PolyDecompBayazit& piece) {
        out.push_back(outlineOf(piece));
    });
    return out;
}
}  // namespace

TEST(PolyDecompBayazit, Decompositions) {
    struct Case {
        const char* what;
        Outline outline;
        std::vector<Outline> expected;
    };
    // Each expected piece runs counter-clockwise from a fixed start vertex. The clockwise L is
    // expected to give the same two pieces as the counter-clockwise one. The last cases cover
    // degenerate input: a collinear middle point is removed, repeated points merge, and fewer than
    // three non-collinear points give no piece.
    const Case cases[] = {
        {"L shape: split at vertex 3 to vertex 0, equal halves, upper first",
         {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
         {{{0, 0}, {20, 0}, {20, 10}, {10, 10}}, {{10, 10}, {10, 20}, {0, 20}, {0, 0}}}},
        {"the same L given clockwise",
         {{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {0, 0}},
         {{{0, 0}, {20, 0}, {20, 10}, {10, 10}}, {{10, 10}, {10, 20}, {0, 20}, {0, 0}}}},
        {"both rays end on one edge: a new middle point",
         {{0, 0}, {30, 0}, {30, 30}, {15, 10}, {0, 30}},
         {{{30, 0}, {30, 30}, {15, 10}, {15, 0}}, {{15, 10}, {0, 30}, {0, 0}, {15, 0}}}},
        {"a point in the middle of an edge is dropped",
         {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}},
         {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}}},
        {"repeated points collapse",
         {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"three points on a line give nothing", {{0, 0}, {1, 1}, {2, 2}}, {}},
        {"two points give nothing", {{0, 0}, {1, 1}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.outline), c.expected) << c.what;
}

TEST(PolyDecompBayazit, ConstructorLeavesTheCallersListAlone) {
    auto points = pointsOf({{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {0, 0}});
    auto copy = points;
    PolyDecompBayazit poly(points);
    // The caller's list must come back in its own order, even though this outline is clockwise.
    EXPECT_EQ(points, copy);
    // For this six-point outline, at wraps by one length each way: -1 gives the last point and 6
    // the first. -7 is below -6 and is expected to give null.
    EXPECT_EQ(poly.at(-1), poly.points.back());
    EXPECT_EQ(poly.at(6), poly.points.front());
    EXPECT_EQ(poly.at(-7), nullptr);
}

TEST(PolyDecompBayazit, SelfCrossingOutlinesEnd) {
    // A bow tie and a spiral that doubles back: the method cannot split them properly; it must
    // still end, and every piece it reports is convex.
    const Outline outlines[] = {
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
        {{0, 0},
         {10, 0},
         {10, 10},
         {2, 10},
         {2, 2},
         {8, 2},
         {8, 8},
         {4, 8},
         {4, 4},
         {12, 4},
         {12, 12},
         {0, 12}},
    };
    for (const Outline& o : outlines) {
        // Each reported piece is built again as a polygon and checked vertex by vertex. A piece
        // with no reflex vertex is convex. A piece of fewer than three points stops the test.
        for (const Outline& piece : pieces(o)) {
            ASSERT_GE(piece.size(), 3u);
            PolyDecompBayazit p(pointsOf(piece));
            for (int i = 0; i < static_cast<int>(p.points.size()); ++i) EXPECT_FALSE(p.isReflex(i));
        }
    }
}
