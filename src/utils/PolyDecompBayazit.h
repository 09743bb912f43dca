#pragma once
// Splits a simple polygon outline into convex polygons by Bayazit's method in its nearest-vertex
// form: the first reflex vertex is joined to the nearest vertex inside the wedge of its two
// extended edges, or, where both extensions end on one edge, to a new point in the middle of that
// edge; both halves are split again until no reflex vertex is left.

#include <functional>
#include <vector>

#include "kit/geom/Point.h"
#include "rt/Boxed.h"

namespace com::vennic::utils {

class PolyDecompBayazit {
public:
    using Points = std::vector<kit::PointRef>;
    using Callback = std::function<void(PolyDecompBayazit&)>;

    // Two points closer than this in squared distance are one point; lines whose determinant is
    // no larger are parallel.
    static constexpr double EPSILON = 2.2250738585072014e-308;
    static constexpr double MAX_DISTANCE = 1.7976931348623157e308;
    // Bounds on splitting: outlines on which the method makes no progress are not split further.
    static constexpr int MAX_DEPTH = 256;
    static constexpr int MAX_PIECES = 4096;

    // Keeps the caller's list unchanged: cleans a copy (close and collinear points) and orients it
    // counter-clockwise (x right, y up).
    explicit PolyDecompBayazit(Points points);

    Points points;

    static double area(const kit::Point& a, const kit::Point& b, const kit::Point& c);
    static bool left(const kit::Point& a, const kit::Point& b, const kit::Point& c) {
        return area(a, b, c) > 0;
    }
    static bool leftOn(const kit::Point& a, const kit::Point& b, const kit::Point& c) {
        return area(a, b, c) >= 0;
    }
    static bool right(const kit::Point& a, const kit::Point& b, const kit::Point& c) {
        return area(a, b, c) < 0;
    }
    static bool rightOn(const kit::Point& a, const kit::Point& b, const kit::Point& c) {
        return area(a, b, c) <= 0;
    }
    static double sqdist(const kit::Point& a, const kit::Point& b);
    // Where the line through p1 and p2 meets the line through q1 and q2; null for parallel lines.
    static kit::PointRef getIntersection(const kit::Point& p1, const kit::Point& p2,
                                         const kit::Point& q1, const kit::Point& q2);

    // The point at index (i + n) mod n; null for i < -n or an empty outline.
    kit::PointRef at(int i) const;
    bool isReflex(int i) const;
    void combineClosePoints();
    void combineColinearPoints();
    void makeCCW();
    PolyDecompBayazit polyFromRange(int low, int high) const;
    // Calls callback once per convex piece (at least three points, no reflex vertex), depth-first,
    // the smaller half first.
    void decompose(const Callback& callback);

private:
    void decompose(const Callback& callback, int depth, int& budget);
};

RT_BOXED(PolyDecompBayazit, PolyDecompBayazit)

}  // namespace com::vennic::utils
