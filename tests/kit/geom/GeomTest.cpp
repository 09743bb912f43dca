/*
 * Checks the geometry value types: Point text form, normalising and distance; Rectangle overlap,
 * intersection, union and containment; Matrix composition, inversion and gradient boxes; and
 * ColorTransform application, concatenation and tinting. Each test uses small hand-computed
 * numbers so the expected values can be traced.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Rectangle.h"

using namespace kit;

namespace {

TEST(Geom, PointTextFormAndNormalize) {
    Point p(3, 4);
    EXPECT_EQ(p.toString(), "(x=3, y=4)");
    EXPECT_EQ(Point(0.5, -2).toString(), "(x=0.5, y=-2)");
    // (3, 4) has length 5, so scaling it to length 10 doubles it to (6, 8).
    p.normalize(10);
    EXPECT_DOUBLE_EQ(p.x, 6);
    EXPECT_DOUBLE_EQ(p.y, 8);
    Point zero;
    zero.normalize(5);  // a zero vector has no direction and stays zero
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    // The offsets 3 and 4 give a distance of 5.
    EXPECT_DOUBLE_EQ(Point::distance(Point(1, 1), Point(4, 5)), 5);
}

TEST(Geom, RectangleOverlapAndUnion) {
    Rectangle a(0, 0, 10, 10);
    struct Case {
        Rectangle b;
        bool hits;
        double ix, iy, iw, ih;
    };
    // Each case gives the other rectangle, whether the two overlap, and the expected intersection;
    // non-overlapping pairs give an all-zero rectangle.
    const Case cases[] = {{Rectangle(5, 5, 10, 10), true, 5, 5, 5, 5},
                          {Rectangle(10, 0, 5, 5), false, 0, 0, 0, 0},  // touching edges
                          {Rectangle(2, 2, 3, 3), true, 2, 2, 3, 3},
                          {Rectangle(-5, 3, 30, 1), true, 0, 3, 10, 1},
                          {Rectangle(3, 3, 0, 5), false, 0, 0, 0, 0}};  // empty
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersects(c.b), c.hits) << c.b.toString();
        auto i = a.intersection(c.b);
        EXPECT_EQ(i->x, c.ix);
        EXPECT_EQ(i->y, c.iy);
        EXPECT_EQ(i->width, c.iw);
        EXPECT_EQ(i->height, c.ih);
    }
    // The union spans x from 0 to 25 and y from -5 to 10.
    auto u = a.unionWith(Rectangle(20, -5, 5, 5));
    EXPECT_EQ(u->toString(), "(x=0, y=-5, width=25, height=15)");
    EXPECT_TRUE(a.contains(0, 0));
    // The right edge x = 10 counts as outside.
    EXPECT_FALSE(a.contains(10, 5));
}

TEST(Geom, MatrixOperationsApplyInOrder) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 3);
    m.rotate(std::numbers::pi / 2);  // clockwise on screen: (1, 0) -> (0, 1)
    auto p = m.transformPoint(Point(1, 1));
    // (1,1) -> (11,1) -> (22,3) -> (-3,22)
    EXPECT_NEAR(p->x, -3, 1e-9);
    EXPECT_NEAR(p->y, 22, 1e-9);
    Matrix inv;
    inv.copyFrom(m);
    inv.invert();
    auto back = inv.transformPoint(*p);
    EXPECT_NEAR(back->x, 1, 1e-9);
    EXPECT_NEAR(back->y, 1, 1e-9);
    Matrix singular(0, 0, 0, 0, 5, 5);
    singular.invert();  // no inverse: no NaNs either
    EXPECT_FALSE(std::isnan(singular.a));
    // deltaTransformPoint skips the translation: (1, 0) is scaled to (2, 0), then rotated to (0,
    // 2).
    auto d = m.deltaTransformPoint(Point(1, 0));
    EXPECT_NEAR(d->x, 0, 1e-9);
    EXPECT_NEAR(d->y, 2, 1e-9);
}

TEST(Geom, GradientBoxMapsTheUnitGradientOntoTheBox) {
    Matrix m;
    m.createGradientBox(200, 100, 0, 10, 20);
    // ±819.2 are the corners of the unit gradient square, and they must land on the box corners
    // (10, 20) and (210, 120).
    auto left = m.transformPoint(Point(-819.2, -819.2));
    auto right = m.transformPoint(Point(819.2, 819.2));
    EXPECT_NEAR(left->x, 10, 1e-9);
    EXPECT_NEAR(left->y, 20, 1e-9);
    EXPECT_NEAR(right->x, 210, 1e-9);
    EXPECT_NEAR(right->y, 120, 1e-9);
}

TEST(Geom, ColorTransformAppliesAndConcatenates) {
    ColorTransform ct(0.5, 1, 1, 0.5, 10, -300, 0, 0);
    // Alpha 255 * 0.5 = 127.5 ends as 0x7F; red 0x80 * 0.5 + 10 = 74 = 0x4A; green 0x40 - 300
    // clamps to 0; blue 0x20 passes through.
    EXPECT_EQ(ct.apply(0xFF804020u), 0x7F4A0020u);
    ColorTransform outer(2, 2, 2, 1);
    outer.concat(ct);  // ct first, then outer
    EXPECT_EQ(outer.apply(0xFF804020u), ColorTransform(2, 2, 2, 1).apply(ct.apply(0xFF804020u)));
    ColorTransform tint;
    tint.setColor(0x123456);
    // setColor makes the transform a fixed tint: white becomes exactly 0x123456, with alpha kept.
    EXPECT_EQ(tint.apply(0xFFFFFFFFu), 0xFF123456u);
    EXPECT_EQ(tint.getColor(), 0x123456);
    EXPECT_TRUE(ColorTransform().isIdentity());
}

}  // namespace
