#pragma once
// A point or vector in display coordinates (y grows downwards).

#include <string>

#include "rt/Runtime.h"

namespace kit {

class Point : public rt::Object {
    RT_CLASS(Point)
public:
    explicit Point(double x = 0, double y = 0) : x(x), y(y) {}

    double x;
    double y;

    double length() const;
    // Scales the vector to the given length; a zero vector stays zero.
    void normalize(double thickness);
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    std::shared_ptr<Point> add(const Point& p) const {
        return std::make_shared<Point>(x + p.x, y + p.y);
    }
    std::shared_ptr<Point> subtract(const Point& p) const {
        return std::make_shared<Point>(x - p.x, y - p.y);
    }
    std::shared_ptr<Point> clone() const { return std::make_shared<Point>(x, y); }
    void copyFrom(const Point& p) { setTo(p.x, p.y); }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    static double distance(const Point& a, const Point& b);

    // "(x=1, y=2.5)"
    std::string toString() const override;
};

using PointRef = std::shared_ptr<Point>;

}  // namespace kit
