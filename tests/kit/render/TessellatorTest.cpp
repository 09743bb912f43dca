// Circle outlines: every point on the circle, and no chord straying more than a quarter of a
// pixel inside it (beyond the 256-segment cap), with a fill that covers the disc exactly once and
// a fringe centred on the outline.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/display/Graphics.h"
#include "kit/render/Tessellator.h"

namespace {

TEST(Tessellator, CircleOutlinesStayWithinAQuarterPixelOfTheCurve) {
    constexpr double kCx = 37.5, kCy = -12.25;
    for (double r : {0.5, 3.0, 12.0, 40.0, 102.0, 367.0, 1500.0}) {
        SCOPED_TRACE("radius " + std::to_string(r));
        kit::Graphics g;
        g.beginFill(0x112233);
        g.drawCircle(kCx, kCy, r);
        g.endFill();
        std::vector<kit::ShapePiece> pieces;
        kit::tessellate(g, pieces);
        ASSERT_EQ(pieces.size(), 1u);
        // The outline's corners come first, then the anti-aliasing fringe: an inner and an
        // outer vertex per corner.
        const auto& all = pieces[0].vertices;
        ASSERT_EQ(all.size() % 3, 0u);
        const std::vector<kit::LocalVertex> v(all.begin(), all.begin() + all.size() / 3);
        ASSERT_GE(v.size(), 12u);
        double worstSagitta = 0, area = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % v.size()];
            // The fill's corner moves in by one fringe width at least, opaque; the fringe starts
            // there and its outer vertex leaves the circle as far outward, transparent.
            const auto &inner = all[v.size() + 2 * i], &outer = all[v.size() + 2 * i + 1];
            EXPECT_EQ(a.a, 1.0f);
            EXPECT_EQ(outer.a, 0.0f);
            EXPECT_EQ(inner.a, 1.0f);
            EXPECT_EQ(inner.x, a.x);
            EXPECT_EQ(inner.ex, a.ex);
            EXPECT_EQ(inner.ey, a.ey);
            EXPECT_EQ(outer.ex, -a.ex);
            EXPECT_EQ(outer.ey, -a.ey);
            const double out = (outer.ex * (a.x - kCx) + outer.ey * (a.y - kCy)) / r;
            EXPECT_GE(out, 1 - 1e-3);
            EXPECT_LE(std::hypot(outer.ex, outer.ey), 1.1);
            EXPECT_NEAR(std::hypot(a.x - kCx, a.y - kCy), r, 1e-4 * r + 1e-4);
            const double mx = (a.x + b.x) / 2 - kCx, my = (a.y + b.y) / 2 - kCy;
            worstSagitta = std::max(worstSagitta, r - std::hypot(mx, my));
        }
        EXPECT_LE(worstSagitta, 0.25 + 1e-3);
        // The triangles tile the polygon: their areas add up to the polygon's, none overlapping.
        const auto& idx = pieces[0].indices;
        ASSERT_EQ(idx.size(), 3 * (v.size() - 2) + 6 * v.size());
        for (size_t t = 0; t < 3 * (v.size() - 2); t += 3) {
            const auto &p = v[idx[t]], &q = v[idx[t + 1]], &s = v[idx[t + 2]];
            area += std::abs(double(q.x - p.x) * (s.y - p.y) - double(q.y - p.y) * (s.x - p.x)) / 2;
        }
        const double n = double(v.size());
        const double polygonArea = n / 2 * r * r * std::sin(2 * M_PI / n);
        EXPECT_NEAR(area, polygonArea, 1e-3 * polygonArea + 1e-3);
    }
}

}  // namespace
