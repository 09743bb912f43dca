/*
 * Holds Point's length and normalizing, distance between two points, its text form, and its
 * registration with the rt runtime as "kit.Point".
 */
#include "kit/geom/Point.h"

#include <cmath>

namespace kit {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

// The vector is divided by its own length and then multiplied by thickness: (3, 4) with thickness
// 10 becomes (6, 8). A zero-length vector is left as it is rather than divided by zero.
void Point::normalize(double thickness) {
    double len = length();
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b) {
    // hypot gives the same result as sqrt(dx*dx + dy*dy) without overflow on large differences.
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string Point::toString() const {
    return "(x=" + rt::floatText(x) + ", y=" + rt::floatText(y) + ")";
}

RT_DEFINE_CLASS(Point, "kit.Point", rt::Object) {
    c.ctor<double, double>();
    c.field("x", &Point::x);
    c.field("y", &Point::y);
    c.method("length", &Point::length);
    c.method("normalize", &Point::normalize);
    c.method("setTo", &Point::setTo);
    c.method("offset", &Point::offset);
    c.method("clone", &Point::clone);
}

}  // namespace kit
