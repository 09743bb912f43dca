/*
 * Cleans a point outline when it is built: it drops null points, points too close to the next one
 * and points collinear with their neighbours, then orients the outline so the turn at its lowest
 * point is a left turn. decompose looks for a reflex vertex and, if there is none, hands the
 * outline to the callback. Otherwise it extends the two edges at that vertex to where they meet
 * the outline, cuts there into two outlines made by polyFromRange, and recurses on both. A depth
 * limit and a shared call budget bound the recursion. The point tests are also registered for the
 * runtime.
 */
#include "utils/PolyDecompBayazit.h"

#include <algorithm>
#include <cmath>

#include "rt/ClassInfo.h"
#include "rt/List.h"
#include "rt/Runtime.h"

namespace com::vennic::utils {

using kit::Point;
using kit::PointRef;

// Twice the signed area of the triangle, positive for a counter-clockwise turn with y pointing up.
// Example: (0,0), (1,0), (0,1) gives 1 x 1 - 0 x 0 = 1.
double PolyDecompBayazit::area(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// combineClosePoints compares this squared value with EPSILON directly, so its distance threshold
// is the square root of EPSILON.
double PolyDecompBayazit::sqdist(const Point& a, const Point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Intersects the infinite lines, not the segments, by Cramer's rule on a x + b y = c. Parallel or
// nearly parallel lines (|det| within EPSILON) give null, which callers read as no crossing.
PointRef PolyDecompBayazit::getIntersection(const Point& p1, const Point& p2, const Point& q1,
                                            const Point& q2) {
    double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    double det = a1 * b2 - a2 * b1;
    if (std::abs(det) > EPSILON)
        return std::make_shared<Point>((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det);
    return nullptr;
}

PolyDecompBayazit::PolyDecompBayazit(Points pts) : points(std::move(pts)) {
    // Null entries carry no position; they take no part.
    std::erase(points, nullptr);
    // Close points are merged before the collinear test, so a near-duplicate point does not
    // produce a zero-length edge there; orientation is set last, on the cleaned outline.
    combineClosePoints();
    combineColinearPoints();
    makeCCW();
}

// Wraps the index around the outline, so -1 is the last point and n is the first; an empty
// outline, or an index below -n, gives null.
PointRef PolyDecompBayazit::at(int i) const {
    int n = static_cast<int>(points.size());
    if (n == 0) return nullptr;
    int k = (i + n) % n;
    if (k < 0) return nullptr;
    return points[k];
}

// A right turn from the predecessor through i to the successor marks a reflex vertex once makeCCW
// has run; the outline must not be empty.
bool PolyDecompBayazit::isReflex(int i) const {
    return right(*at(i - 1), *at(i), *at(i + 1));
}

// A point is kept only when it is farther than the threshold from the next one, so the last point
// of a close run survives; the wrap-around compares the last point with the first.
void PolyDecompBayazit::combineClosePoints() {
    Points out;
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i)
        if (sqdist(*at(i), *at(i + 1)) > EPSILON) out.push_back(at(i));
    points = std::move(out);
}

// Null comes back only when the edge into i and the edge out of i lie on parallel lines, so
// straight-through points and straight-back spikes are dropped.
void PolyDecompBayazit::combineColinearPoints() {
    Points out;
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i)
        if (getIntersection(*at(i - 1), *at(i), *at(i), *at(i + 1))) out.push_back(at(i));
    points = std::move(out);
}

void PolyDecompBayazit::makeCCW() {
    int n = static_cast<int>(points.size());
    if (n < 3) return;  // nothing to orient
    // Finds the lowest point, taking the larger x on a tie.
    int b = 0;
    for (int c = 1; c < n; ++c) {
        if (at(b)->y > at(c)->y || (at(b)->y == at(c)->y && at(c)->x > at(b)->x)) b = c;
    }
    // On a simple outline the lowest point is convex, so its turn gives the orientation; reversing
    // the order makes it a left turn.
    if (!left(*at(b - 1), *at(b), *at(b + 1))) std::reverse(points.begin(), points.end());
}

// Both ends are included, so the cut vertices appear in both pieces, and the range wraps past the
// end when low >= high. The constructor cleans the new outline again.
PolyDecompBayazit PolyDecompBayazit::polyFromRange(int low, int high) const {
    Points p;
    int n = static_cast<int>(points.size());
    if (low < high) {
        for (int i = low; i <= high; ++i) p.push_back(points[i]);
    } else {
        for (int i = low; i < n; ++i) p.push_back(points[i]);
        for (int i = 0; i <= high; ++i) p.push_back(points[i]);
    }
    return PolyDecompBayazit(std::move(p));
}

// The budget is passed by reference through the whole recursion, so it counts every call, not the
// calls per branch.
void PolyDecompBayazit::decompose(const Callback& callback) {
    int budget = MAX_PIECES;
    decompose(callback, 0, budget);
}

void PolyDecompBayazit::decompose(const Callback& callback, int depth, int& budget) {
    int n = static_cast<int>(points.size());
    // Fewer than three points make no piece.
    if (n < 3) return;
    // The budget is decremented only while depth is within the limit. The warning goes out when
    // the budget first reaches -1, or when a call lands exactly one level past the depth limit;
    // later calls past a limit return silently.
    if (depth > MAX_DEPTH || --budget < 0) {
        if (budget == -1 || depth == MAX_DEPTH + 1)
            rt::trace("PolyDecompBayazit", 0,
                      "Warning: polygon outline could not be split into convex pieces");
        return;
    }
    // Finds the first reflex vertex; if there is none, the outline is convex and goes out whole.
    int i = 0;
    while (i < n && !isReflex(i)) ++i;
    if (i == n) {
        callback(*this);
        return;
    }
    // For each edge (j-1, j), the extension of edge (i-1, i) past i may cross it, and the crossing
    // nearest i is lowerInt. Likewise, the extension of edge (i+1, i) against edge (j, j+1) gives
    // upperInt.
    double lowerDist = MAX_DISTANCE, upperDist = MAX_DISTANCE, closestDist = MAX_DISTANCE;
    int lowerIndex = 0, upperIndex = 0;
    PointRef lowerInt, upperInt;
    for (int j = 0; j < n; ++j) {
        if (left(*at(i - 1), *at(i), *at(j)) && rightOn(*at(i - 1), *at(i), *at(j - 1))) {
            PointRef p = getIntersection(*at(i - 1), *at(i), *at(j), *at(j - 1));
            if (p && right(*at(i + 1), *at(i), *p)) {
                double d = sqdist(*at(i), *p);
                if (d < lowerDist) {
                    lowerDist = d;
                    lowerInt = p;
                    lowerIndex = j;
                }
            }
        }
        if (left(*at(i + 1), *at(i), *at(j + 1)) && rightOn(*at(i + 1), *at(i), *at(j))) {
            PointRef p = getIntersection(*at(i + 1), *at(i), *at(j), *at(j + 1));
            if (p && left(*at(i - 1), *at(i), *p)) {
                double d = sqdist(*at(i), *p);
                if (d < upperDist) {
                    upperDist = d;
                    upperInt = p;
                    upperIndex = j;
                }
            }
        }
    }
    if (!lowerInt && !upperInt) {
        // A reflex vertex whose edges cross nothing: the outline is not simple; no piece of it.
        rt::trace("PolyDecompBayazit", 0,
                  "Warning: polygon outline could not be split into convex pieces");
        return;
    }
    PolyDecompBayazit lower({}), upper({});
    // Here edge (upperIndex, upperIndex + 1) is also edge (lowerIndex - 1, lowerIndex), so both
    // crossings lie on one edge. The cut runs to a new point halfway between them, and that point
    // is added to both pieces.
    if (lowerIndex == (upperIndex + 1) % n) {
        // With either crossing missing, this branch returns without a piece.
        if (!lowerInt || !upperInt) return;
        auto s = std::make_shared<Point>((lowerInt->x + upperInt->x) * 0.5,
                                         (lowerInt->y + upperInt->y) * 0.5);
        lower = polyFromRange(i, upperIndex);
        lower.points.push_back(s);
        upper = polyFromRange(lowerIndex, i);
        upper.points.push_back(s);
    } else {
        // Adding n to upperIndex lets the scan run from lowerIndex across the end; at() wraps j,
        // and a kept index is reduced by % n.
        if (upperIndex < lowerIndex) upperIndex += n;
        int closestIndex = 0;
        for (int j = lowerIndex; j <= upperIndex; ++j) {
            // The cut's other end is the vertex nearest to i that lies on or left of i-1 -> i and
            // on or right of i+1 -> i. If no vertex qualifies, closestIndex stays 0.
            if (leftOn(*at(i - 1), *at(i), *at(j)) && rightOn(*at(i + 1), *at(i), *at(j))) {
                double d = sqdist(*at(i), *at(j));
                if (d < closestDist) {
                    closestDist = d;
                    closestIndex = j % n;
                }
            }
        }
        lower = polyFromRange(i, closestIndex);
        upper = polyFromRange(closestIndex, i);
    }
    // The smaller piece is decomposed first, and upper goes first when both are the same size.
    if (lower.points.size() < upper.points.size()) {
        lower.decompose(callback, depth + 1, budget);
        upper.decompose(callback, depth + 1, budget);
    } else {
        upper.decompose(callback, depth + 1, budget);
        lower.decompose(callback, depth + 1, budget);
    }
}

namespace {
using kit::PointRef;
// The point operations by name take the points as references; a missing point counts as (0, 0).
const kit::Point& pointOf(const PointRef& p) {
    // The static origin outlives the call, so the reference returned for a null point stays valid.
    static const kit::Point origin(0, 0);
    return p ? *p : origin;
}
// A test of three points (area, left, right, ...) by name.
template <auto Test>
auto ofThreePoints(PointRef a, PointRef b, PointRef c) {
    // Test is fixed at compile time, so each registration below gets its own plain function.
    return Test(pointOf(a), pointOf(b), pointOf(c));
}
}  // namespace

// The runtime constructor takes the point list and cleans it as the C++ constructor does.
RT_DEFINE_BOXED(PolyDecompBayazit, "com.vennic.utils.PolyDecompBayazit", rt::Object) {
    c.ctor<PolyDecompBayazit::Points>();
    c.field("points", &PolyDecompBayazit::points);
    c.method("at", &PolyDecompBayazit::at);
    c.method("isReflex", &PolyDecompBayazit::isReflex);
    c.method("combineClosePoints", &PolyDecompBayazit::combineClosePoints);
    c.method("combineColinearPoints", &PolyDecompBayazit::combineColinearPoints);
    c.method("makeCCW", &PolyDecompBayazit::makeCCW);
    c.method("polyFromRange", &PolyDecompBayazit::polyFromRange);
    // Each piece reaches the callback as a decomposition of its own, which the callback may keep.
    c.method(
        "decompose", +[](PolyDecompBayazit& p, rt::FunctionRef callback) {
            // The runtime function is wrapped in a C++ callback; with a null function, decompose
            // still runs but delivers nothing.
            p.decompose([&](PolyDecompBayazit& piece) {
                if (callback) callback->call({rt::Conv<PolyDecompBayazit>::to(piece)});
            });
        });
    c.staticMethod("area", &ofThreePoints<&PolyDecompBayazit::area>);
    c.staticMethod("left", &ofThreePoints<&PolyDecompBayazit::left>);
    c.staticMethod("leftOn", &ofThreePoints<&PolyDecompBayazit::leftOn>);
    c.staticMethod("right", &ofThreePoints<&PolyDecompBayazit::right>);
    c.staticMethod("rightOn", &ofThreePoints<&PolyDecompBayazit::rightOn>);
    c.staticMethod(
        "sqdist",
        +[](PointRef a, PointRef b) { return PolyDecompBayazit::sqdist(pointOf(a), pointOf(b)); });
    c.staticMethod(
        "getIntersection", +[](PointRef p1, PointRef p2, PointRef q1, PointRef q2) {
            return PolyDecompBayazit::getIntersection(pointOf(p1), pointOf(p2), pointOf(q1),
                                                      pointOf(q2));
        });
}

}  // namespace com::vennic::utils
