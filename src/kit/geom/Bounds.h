#pragma once
// Plain rectangle values for hot paths: a fixed box and a box being grown.

#include "kit/geom/Affine.h"

namespace kit {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// An axis-aligned box being grown; empty until the first point is added.
struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;

    void add(double x, double y) {
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
            return;
        }
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    // Adds the four corners of b mapped through m.
    void add(const Bounds& b, const Affine& m) {
        if (b.empty) return;
        add(m.mapX(b.minX, b.minY), m.mapY(b.minX, b.minY));
        add(m.mapX(b.maxX, b.minY), m.mapY(b.maxX, b.minY));
        add(m.mapX(b.minX, b.maxY), m.mapY(b.minX, b.maxY));
        add(m.mapX(b.maxX, b.maxY), m.mapY(b.maxX, b.maxY));
    }
    double width() const { return empty ? 0 : maxX - minX; }
    double height() const { return empty ? 0 : maxY - minY; }
};

}  // namespace kit
