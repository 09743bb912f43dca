#pragma once
// An axis-aligned rectangle: top-left corner and size.

#include <string>

#include "kit/geom/Point.h"

namespace kit {

class Rectangle : public rt::Object {
    RT_CLASS(Rectangle)
public:
    explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& r) const;
    // The overlap of both rectangles; an empty rectangle (0, 0, 0, 0) when they do not overlap.
    std::shared_ptr<Rectangle> intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty one does not count.
    std::shared_ptr<Rectangle> unionWith(const Rectangle& r) const;
    void setTo(double nx, double ny, double w, double h) {
        x = nx;
        y = ny;
        width = w;
        height = h;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void inflate(double dx, double dy) {
        x -= dx;
        y -= dy;
        width += 2 * dx;
        height += 2 * dy;
    }
    void copyFrom(const Rectangle& r) { setTo(r.x, r.y, r.width, r.height); }
    std::shared_ptr<Rectangle> clone() const {
        return std::make_shared<Rectangle>(x, y, width, height);
    }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }

    // "(x=0, y=0, width=10, height=5)"
    std::string toString() const override;
};

using RectangleRef = std::shared_ptr<Rectangle>;

}  // namespace kit
