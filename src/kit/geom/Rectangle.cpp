/*
 * Implements the Rectangle tests and combinations that span several fields: intersecting, overlap
 * and union. It also gives the text form and registers the class with the rt runtime as
 * "kit.Rectangle".
 */
#include "kit/geom/Rectangle.h"

#include <algorithm>

namespace kit {

bool Rectangle::intersects(const Rectangle& r) const {
    // The comparisons are strict, so rectangles that only share an edge do not intersect: for
    // (0,0,10,10) and (10,0,5,5), 10 < 10 is false. An empty rectangle never intersects anything.
    return !isEmpty() && !r.isEmpty() && r.x < right() && r.right() > x && r.y < bottom() &&
           r.bottom() > y;
}

std::shared_ptr<Rectangle> Rectangle::intersection(const Rectangle& r) const {
    if (!intersects(r)) return std::make_shared<Rectangle>();
    // The overlap runs from the larger of the two left/top edges to the smaller of the two
    // right/bottom edges.
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    return std::make_shared<Rectangle>(l, t, rr - l, b - t);
}

std::shared_ptr<Rectangle> Rectangle::unionWith(const Rectangle& r) const {
    // An empty rectangle is ignored and a copy of the other is returned. When both are empty, the
    // result is a copy of r.
    if (isEmpty()) return r.clone();
    if (r.isEmpty()) return clone();
    double l = std::min(x, r.x), t = std::min(y, r.y);
    double rr = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
    return std::make_shared<Rectangle>(l, t, rr - l, b - t);
}

std::string Rectangle::toString() const {
    return "(x=" + rt::floatText(x) + ", y=" + rt::floatText(y) +
           ", width=" + rt::floatText(width) + ", height=" + rt::floatText(height) + ")";
}

RT_DEFINE_CLASS(Rectangle, "kit.Rectangle", rt::Object) {
    // The argument order is x, y, width, height.
    c.ctor<double, double, double, double>();
    c.field("x", &Rectangle::x);
    c.field("y", &Rectangle::y);
    c.field("width", &Rectangle::width);
    c.field("height", &Rectangle::height);
    c.method("clone", &Rectangle::clone);
    c.method("setTo", &Rectangle::setTo);
    c.method("contains", &Rectangle::contains);
    c.method("isEmpty", &Rectangle::isEmpty);
}

}  // namespace kit
