#include "kit/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

constexpr double kPi = std::numbers::pi;

struct FillState {
    enum Kind { None, Solid, Bitmap, Gradient } kind = None;
    float r = 0, g = 0, b = 0, a = 1;
    BitmapDataRef texture;
    bool smooth = false, repeat = false;
    Affine inverse;  // local -> fill space
    bool radial = false;
    float focal = 0;
};

struct LineState {
    bool on = false;
    float width = 1;
    float r = 0, g = 0, b = 0, a = 1;
};

// Working storage of one thread's tessellations, kept between calls so that shapes redrawn every
// frame are tessellated without allocating.
struct Stroke {
    std::vector<float> xy;
    bool closed = false;
};

struct Scratch {
    std::vector<float> path;  // current sub-path, x y pairs
    std::vector<float> poly;  // a sub-path as filled
    std::vector<float> xy;    // outline of a shape command
    std::vector<uint32_t> tri;
    std::vector<uint32_t> idx;  // corners left to clip
    // The outlines of the open fill and the strokes waiting for it; the first counts are in use.
    std::vector<std::vector<float>> contours;
    // Whether each outline is an ellipse kept as its centre and radii (cx, cy, rx, ry).
    std::vector<uint8_t> ellipses;
    std::vector<Stroke> strokes;
    // Each open outline's outward miters, and a stroke segment's quad with its miters.
    std::vector<std::vector<float>> miters;
    std::vector<float> quad, quadMiters;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

float channel(uint32_t rgb, int shift) {
    return float((rgb >> shift) & 0xFF) / 255.0f;
}

// A 256 x 1 ramp of the gradient's colours.
BitmapDataRef gradientRamp(const GradientSpec& gs) {
    auto ramp = std::make_shared<BitmapData>(256, 1, true, 0);
    size_t n = gs.colors.size();
    for (int i = 0; i < 256; ++i) {
        uint32_t argb = 0;
        if (n == 1) {
            argb = gs.colors[0];
            argb |= uint32_t(std::clamp(gs.alphas[0], 0.0, 1.0) * 255 + 0.5) << 24;
        } else if (n > 1) {
            double t = i;
            size_t k = 0;
            while (k + 1 < n && gs.ratios[k + 1] < t) ++k;
            size_t k2 = std::min(k + 1, n - 1);
            double r0 = gs.ratios[k], r1 = gs.ratios[k2];
            double f =
                (t <= r0 || r1 <= r0) ? (t <= r0 ? 0 : 1) : std::min(1.0, (t - r0) / (r1 - r0));
            auto mix = [&](int shift) {
                double c0 = (gs.colors[k] >> shift) & 0xFF, c1 = (gs.colors[k2] >> shift) & 0xFF;
                return uint32_t(c0 + (c1 - c0) * f + 0.5);
            };
            double al = gs.alphas[k] + (gs.alphas[k2] - gs.alphas[k]) * f;
            argb = uint32_t(std::clamp(al, 0.0, 1.0) * 255 + 0.5) << 24 | mix(16) << 16 |
                   mix(8) << 8 | mix(0);
        }
        ramp->pixels()[i] = argb;
    }
    ramp->markChanged();
    return ramp;
}

double signedArea(const std::vector<float>& xy);
void ellipsePoints(double cx, double cy, double rx, double ry, std::vector<float>& xy);

// Whether the point is inside the outline by the even-odd rule.
bool insideOutline(const std::vector<float>& xy, float px, float py) {
    bool in = false;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > py) != (yj > py) && px < xi + (xj - xi) * ((py - yi) / (yj - yi))) in = !in;
    }
    return in;
}

// The outward miter of every corner of an outline (outward from its filled side, the inside
// unless it bounds a hole), in widths of a band along its edges: a corner moved by its miter
// times a width lies that width out from both of its edges. Repeated points share their corner's
// miter; at spikes sharper than about 30 degrees the miter is cut to 4 widths. All zero when the
// outline has no area.
void outwardMiters(const std::vector<float>& xy, bool hole, std::vector<float>& out) {
    const size_t n = xy.size() / 2;
    out.assign(2 * n, 0.0f);
    const double area = n < 3 ? 0 : signedArea(xy);
    if (area == 0) return;
    const float side = (area > 0) != hole ? 1.0f : -1.0f;
    auto same = [&](size_t i, size_t j) {
        return xy[2 * i] == xy[2 * j] && xy[2 * i + 1] == xy[2 * j + 1];
    };
    // The outward unit normal of the edge from corner i to corner j.
    auto normal = [&](size_t i, size_t j, float& nx, float& ny) {
        const float dx = xy[2 * j] - xy[2 * i], dy = xy[2 * j + 1] - xy[2 * i + 1];
        const float len = std::hypot(dx, dy);
        nx = side * dy / len;
        ny = -side * dx / len;
    };
    for (size_t i = 0; i < n; ++i) {
        size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        while (prev != i && same(prev, i)) prev = (prev + n - 1) % n;
        while (next != i && same(next, i)) next = (next + 1) % n;
        if (prev == i) continue;
        float ax, ay, bx, by;
        normal(prev, i, ax, ay);
        normal(i, next, bx, by);
        float mx = ax + bx, my = ay + by;
        const float den = 1 + ax * bx + ay * by;
        constexpr float kMinDen = 0.125f;  // a miter of at most 4 widths
        if (den >= kMinDen) {
            mx /= den;
            my /= den;
        } else {
            const float len = std::hypot(mx, my);
            if (len <= 1e-6f) mx = ax, my = ay;
            const float scale = len > 1e-6f ? 4 / len : 1;
            mx *= scale;
            my *= scale;
        }
        out[2 * i] = mx;
        out[2 * i + 1] = my;
    }
}

class Builder {
public:
    explicit Builder(std::vector<ShapePiece>& out) : out_(out) {}

    // Drops the pieces of the previous tessellation that this one did not reuse.
    void finish() {
        flushFill();
        out_.resize(used_);
    }

    void setFill(const FillState& f) {
        flushFill();
        fill_ = f;
    }
    void setLine(const LineState& l) { line_ = l; }
    const LineState& line() const { return line_; }
    bool filling() const { return fill_.kind != FillState::None; }
    // Whether the current fill's colours follow its space linearly, as an ellipse piece's quad
    // carries them (a linear gradient's clamped ramp coordinate does not).
    bool fillsEllipseQuads() const {
        return fill_.kind == FillState::Solid || fill_.kind == FillState::Bitmap ||
               (fill_.kind == FillState::Gradient && fill_.radial);
    }

    // A closed polygon: one outline of the current fill. The outlines of a fill are filled
    // together when it ends, by the even-odd rule: a shape drawn inside another cuts a hole.
    void fillPolygon(const std::vector<float>& xy) {
        if (!filling() || xy.size() < 6) return;
        contour(false).assign(xy.begin(), xy.end());
    }

    // An ellipse (radii above zero) as one outline of the current fill: it becomes a quad of an
    // ellipse piece, or its polygon when another outline of the fill overlaps it.
    void fillEllipse(float cx, float cy, float rx, float ry) {
        if (!filling()) return;
        contour(true).assign({cx, cy, rx, ry});
    }

    // A polyline with the current line style; closed adds the segment back to the start. While
    // a fill is open its outlines are stroked after it is filled.
    void strokePolyline(const std::vector<float>& xy, bool closed) {
        if (!line_.on || xy.size() < 4) return;
        if (contourCount_ == 0) return stroke(xy, closed);
        if (strokeCount_ == strokes_.size()) strokes_.emplace_back();
        Stroke& s = strokes_[strokeCount_++];
        s.xy.assign(xy.begin(), xy.end());
        s.closed = closed;
    }

private:
    // The next outline slot of the open fill.
    std::vector<float>& contour(bool ellipse) {
        if (contourCount_ == contours_.size()) contours_.emplace_back();
        if (ellipses_.size() < contours_.size()) ellipses_.resize(contours_.size());
        ellipses_[contourCount_] = ellipse;
        return contours_[contourCount_++];
    }

    // Fills the outlines gathered for the fill, then strokes what waited for it. Outlines whose
    // boxes do not overlap cannot cut holes in each other and are each triangulated alone, and
    // ellipses among them become quads. The fill is drawn inset by one fringe width, and each
    // outline's fringe covers the band from there to one width outside it.
    void flushFill() {
        if (contourCount_ > 0) {
            const bool overlap = overlapping();
            size_t polygons = 0;
            for (size_t i = 0; i < contourCount_; ++i) {
                if (!ellipses_[i]) {
                    ++polygons;
                } else if (overlap) {
                    std::vector<float>& xy = contours_[i];
                    const float cx = xy[0], cy = xy[1], rx = xy[2], ry = xy[3];
                    xy.clear();
                    ellipsePoints(cx, cy, rx, ry, xy);
                    ellipses_[i] = false;
                    ++polygons;
                }
            }
            if (polygons > 0) fillPolygons(overlap);
            for (size_t i = 0; i < contourCount_; ++i)
                if (ellipses_[i]) ellipseQuad(contours_[i]);
        }
        contourCount_ = 0;
        for (size_t i = 0; i < strokeCount_; ++i) stroke(strokes_[i].xy, strokes_[i].closed);
        strokeCount_ = 0;
    }

    // The polygon outlines of the fill (every outline when they overlap).
    void fillPolygons(bool overlap) {
        if (miters_.size() < contourCount_) miters_.resize(contourCount_);
        // An outline inside an odd number of the others bounds a hole: its filled side is its
        // outside.
        for (size_t i = 0; i < contourCount_; ++i) {
            if (ellipses_[i]) continue;
            const std::vector<float>& xy = contours_[i];
            bool hole = false;
            for (size_t j = 0; overlap && j < contourCount_; ++j)
                if (j != i && insideOutline(contours_[j], xy[0], xy[1])) hole = !hole;
            outwardMiters(xy, hole, miters_[i]);
        }
        if (overlap)
            fillEvenOdd();
        else
            for (size_t i = 0; i < contourCount_; ++i)
                if (!ellipses_[i]) triangulated(contours_[i], miters_[i]);
        ShapePiece& p = pieceFor(fill_);
        auto make = [&](float x, float y, float ex, float ey) { return fillVertex(x, y, ex, ey); };
        for (size_t i = 0; i < contourCount_; ++i)
            if (!ellipses_[i]) fringe(p, contours_[i], miters_[i], make);
    }

    // The quad of an ellipse outline (cx, cy, rx, ry): its bounding box with the fill's colour or
    // texture coordinates at the corners.
    void ellipseQuad(const std::vector<float>& e) {
        ShapePiece& p = pieceFor(fill_, true);
        const float cx = e[0], cy = e[1], rx = e[2], ry = e[3];
        const uint32_t base = static_cast<uint32_t>(p.vertices.size());
        p.vertices.push_back(fillPoint(cx - rx, cy - ry));
        p.vertices.push_back(fillPoint(cx + rx, cy - ry));
        p.vertices.push_back(fillPoint(cx + rx, cy + ry));
        p.vertices.push_back(fillPoint(cx - rx, cy + ry));
        for (uint32_t t : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + t);
    }

    bool overlapping() const {
        if (contourCount_ < 2) return false;
        auto box = [this](size_t i) {
            const std::vector<float>& xy = contours_[i];
            Bounds b;
            if (ellipses_[i]) {
                b.add(xy[0] - xy[2], xy[1] - xy[3]);
                b.add(xy[0] + xy[2], xy[1] + xy[3]);
                return b;
            }
            for (size_t k = 0; k + 1 < xy.size(); k += 2) b.add(xy[k], xy[k + 1]);
            return b;
        };
        for (size_t i = 0; i < contourCount_; ++i) {
            const Bounds a = box(i);
            for (size_t j = i + 1; j < contourCount_; ++j) {
                const Bounds b = box(j);
                if (a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY)
                    return true;
            }
        }
        return false;
    }

    // The even-odd fill of all outlines: the plane is cut into horizontal slabs at every corner
    // and every crossing of two edges, so that within a slab no edges cross; there the edges,
    // ordered by x, bound inside spans pairwise (first to second, third to fourth, ...), and each
    // span is a trapezoid of two triangles.
    void fillEvenOdd() {
        struct Edge {
            float x0, y0, x1, y1;      // y0 < y1
            float mx0, my0, mx1, my1;  // the outward miters at both ends
            float xAt(float y) const { return x0 + (x1 - x0) * ((y - y0) / (y1 - y0)); }
        };
        std::vector<Edge> edges;
        std::vector<float> ys;
        for (size_t c = 0; c < contourCount_; ++c) {
            const std::vector<float>& xy = contours_[c];
            const std::vector<float>& m = miters_[c];
            const size_t n = xy.size() / 2;
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
                ys.push_back(ay);
                if (ay == by) continue;
                Edge e{ax, ay, bx, by, m[2 * i], m[2 * i + 1], m[2 * j], m[2 * j + 1]};
                if (ay > by) {
                    std::swap(e.x0, e.x1), std::swap(e.y0, e.y1);
                    std::swap(e.mx0, e.mx1), std::swap(e.my0, e.my1);
                }
                edges.push_back(e);
            }
        }
        for (size_t i = 0; i < edges.size(); ++i) {
            const Edge& a = edges[i];
            for (size_t j = i + 1; j < edges.size(); ++j) {
                const Edge& b = edges[j];
                const float lo = std::max(a.y0, b.y0), hi = std::min(a.y1, b.y1);
                if (!(lo < hi)) continue;
                const float d0 = a.xAt(lo) - b.xAt(lo), d1 = a.xAt(hi) - b.xAt(hi);
                if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0))
                    ys.push_back(lo + (hi - lo) * (d0 / (d0 - d1)));
            }
        }
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        ShapePiece& p = pieceFor(fill_);
        // A point of an edge, moved in with the edge: by the miters of its ends, interpolated.
        auto vertex = [&](const Edge& e, float y) {
            const float t = (y - e.y0) / (e.y1 - e.y0);
            return fillVertex(e.xAt(y), y, -(e.mx0 + (e.mx1 - e.mx0) * t),
                              -(e.my0 + (e.my1 - e.my0) * t));
        };
        std::vector<std::pair<float, const Edge*>> row;
        for (size_t k = 0; k + 1 < ys.size(); ++k) {
            const float top = ys[k], bottom = ys[k + 1], mid = (top + bottom) / 2;
            row.clear();
            for (const Edge& e : edges)
                if (e.y0 <= top && e.y1 >= bottom) row.push_back({e.xAt(mid), &e});
            std::sort(row.begin(), row.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (size_t i = 0; i + 1 < row.size(); i += 2) {
                const Edge &l = *row[i].second, &r = *row[i + 1].second;
                const uint32_t base = static_cast<uint32_t>(p.vertices.size());
                p.vertices.push_back(vertex(l, top));
                p.vertices.push_back(vertex(r, top));
                p.vertices.push_back(vertex(r, bottom));
                p.vertices.push_back(vertex(l, bottom));
                for (uint32_t t : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + t);
            }
        }
    }

    // The anti-aliasing fringe of an outline: a band centred on its edges, one fringe width in
    // and one out along each corner's miter, whose inner corners have the fill's colour and whose
    // outer corners are transparent; the coverage between is interpolated like any colour, so
    // both devices draw it with their plain path.
    template <class MakeVertex>
    void fringe(ShapePiece& p, const std::vector<float>& xy, const std::vector<float>& miters,
                MakeVertex make) {
        const size_t n = xy.size() / 2;
        if (n < 3) return;
        const uint32_t base = static_cast<uint32_t>(p.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            const float x = xy[2 * i], y = xy[2 * i + 1], mx = miters[2 * i],
                        my = miters[2 * i + 1];
            p.vertices.push_back(make(x, y, -mx, -my));
            LocalVertex outer = make(x, y, mx, my);
            outer.a = 0;
            p.vertices.push_back(outer);
        }
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
            const uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
            p.indices.insert(p.indices.end(), {in0, in1, out1, in0, out1, out0});
        }
    }

    // One outline filled alone (ear clipping).
    void triangulated(const std::vector<float>& xy, const std::vector<float>& miters) {
        ShapePiece& p = pieceFor(fill_);
        uint32_t base = static_cast<uint32_t>(p.vertices.size());
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            p.vertices.push_back(fillVertex(xy[i], xy[i + 1], -miters[i], -miters[i + 1]));
        std::vector<uint32_t>& tri = scratch().tri;
        tri.clear();
        triangulatePolygon(xy, tri);
        for (uint32_t t : tri) p.indices.push_back(base + t);
    }

    void stroke(const std::vector<float>& xy, bool closed) {
        size_t n = xy.size() / 2;
        for (size_t i = 0; i + 1 < n; ++i)
            segment(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
        if (closed && n > 2) segment(xy[2 * n - 2], xy[2 * n - 1], xy[0], xy[1]);
    }

    // A vertex of the fill at (x, y), to be moved by (ex, ey) fringe widths: its texture
    // coordinates move along, as they follow the fill's space linearly.
    LocalVertex fillVertex(float x, float y, float ex, float ey) {
        LocalVertex v = fillPoint(x, y);
        v.ex = ex;
        v.ey = ey;
        if (fill_.kind == FillState::Bitmap || fill_.kind == FillState::Gradient) {
            const LocalVertex moved = fillPoint(x + ex, y + ey);
            v.eu = moved.u - v.u;
            v.ev = moved.v - v.v;
        }
        return v;
    }

    LocalVertex fillPoint(float x, float y) {
        LocalVertex v{x, y, 0, 0, 1, 1, 1, 1};
        if (fill_.kind == FillState::Solid) {
            v.r = fill_.r;
            v.g = fill_.g;
            v.b = fill_.b;
            v.a = fill_.a;
        } else if (fill_.kind == FillState::Bitmap) {
            double fx = fill_.inverse.mapX(x, y), fy = fill_.inverse.mapY(x, y);
            v.u = float(fx / std::max(1, fill_.texture->width()));
            v.v = float(fy / std::max(1, fill_.texture->height()));
        } else if (fill_.kind == FillState::Gradient) {
            double gx = fill_.inverse.mapX(x, y), gy = fill_.inverse.mapY(x, y);
            if (fill_.radial) {
                v.u = float(gx / 819.2);
                v.v = float(gy / 819.2);
            } else {
                double t = (gx + 819.2) / 1638.4;
                v.u = float((std::clamp(t, 0.0, 1.0) * 255.0 + 0.5) / 256.0);
                v.v = 0.5f;
            }
        }
        return v;
    }

    // The piece the next triangles go to: the last one while the fill samples the same, else
    // the next, whose storage is reused when an earlier tessellation made it.
    ShapePiece& pieceFor(const FillState& f, bool ellipse = false) {
        BitmapData* tex = f.texture.get();
        if (used_ > 0) {
            ShapePiece& last = out_[used_ - 1];
            if (last.texture.get() == tex && last.smooth == f.smooth && last.repeat == f.repeat &&
                last.radial == f.radial && last.focal == f.focal && last.ellipse == ellipse)
                return last;
        }
        if (used_ == out_.size()) out_.emplace_back();
        ShapePiece& p = out_[used_++];
        p.ellipse = ellipse;
        p.texture = f.texture;
        p.smooth = f.smooth;
        p.repeat = f.repeat;
        p.radial = f.radial;
        p.focal = f.focal;
        p.vertices.clear();
        p.indices.clear();
        return p;
    }

    void segment(float x0, float y0, float x1, float y1) {
        float dx = x1 - x0, dy = y1 - y0;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len == 0) return;
        float w = std::max(line_.width, 1.0f) / 2;
        float ux = dx / len, uy = dy / len;
        // Square caps: the segment runs on by half the width at both ends, closing corners.
        float ax = x0 - ux * w, ay = y0 - uy * w, bx = x1 + ux * w, by = y1 + uy * w;
        float nx = -uy * w, ny = ux * w;
        FillState solid;
        solid.kind = FillState::Solid;
        ShapePiece& p = pieceFor(solid);
        uint32_t base = static_cast<uint32_t>(p.vertices.size());
        auto make = [&](float x, float y, float ex, float ey) {
            LocalVertex v{x, y, 0, 0, line_.r, line_.g, line_.b, line_.a};
            v.ex = ex;
            v.ey = ey;
            return v;
        };
        quad_.assign({ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny});
        outwardMiters(quad_, false, quadMiters_);
        for (size_t i = 0; i < 8; i += 2)
            p.vertices.push_back(
                make(quad_[i], quad_[i + 1], -quadMiters_[i], -quadMiters_[i + 1]));
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
        fringe(p, quad_, quadMiters_, make);
    }

    std::vector<ShapePiece>& out_;
    size_t used_ = 0;
    FillState fill_;
    LineState line_;
    // The working storage is the thread's, kept between tessellations so that shapes redrawn
    // every frame are tessellated without allocating (a tessellation never nests).
    Scratch& sc_ = scratch();
    std::vector<std::vector<float>>& contours_ = sc_.contours;
    std::vector<uint8_t>& ellipses_ = sc_.ellipses;
    size_t contourCount_ = 0;
    std::vector<Stroke>& strokes_ = sc_.strokes;
    size_t strokeCount_ = 0;
    std::vector<std::vector<float>>& miters_ = sc_.miters;
    std::vector<float>& quad_ = sc_.quad;
    std::vector<float>& quadMiters_ = sc_.quadMiters;
};

// Enough segments that the outline strays at most a quarter of a pixel from the true curve
// (the sagitta of each chord), and at most 1.5 segments per pixel of radius: a circle of
// radius 100 has 45 segments. Every segment is a triangle for the device to set up.
int segmentsFor(double rx, double ry) {
    constexpr double kMaxError = 0.25;
    const double r = std::max(std::abs(rx), std::abs(ry));
    double n = r * 1.5;
    if (r > kMaxError) n = std::min(n, kPi / std::acos(1 - kMaxError / r));
    if (!(n < 256)) n = 256;  // also NaN
    return std::clamp(static_cast<int>(std::ceil(n)), 12, 256);
}

void ellipsePoints(double cx, double cy, double rx, double ry, std::vector<float>& xy) {
    int n = segmentsFor(rx, ry);
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        xy.push_back(float(cx + rx * std::cos(t)));
        xy.push_back(float(cy + ry * std::sin(t)));
    }
}

void roundRectPoints(double x, double y, double w, double h, double ew, double eh,
                     std::vector<float>& xy) {
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2),
           ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        for (double v : {x, y, x + w, y, x + w, y + h, x, y + h}) xy.push_back(float(v));
        return;
    }
    int n = std::max(3, segmentsFor(rx, ry) / 4);
    // Corners clockwise from the top right: centre and start angle.
    const double cxs[4] = {x + w - rx, x + w - rx, x + rx, x + rx};
    const double cys[4] = {y + ry, y + h - ry, y + h - ry, y + ry};
    const double start[4] = {-kPi / 2, 0, kPi / 2, kPi};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= n; ++i) {
            double t = start[c] + (kPi / 2) * i / n;
            xy.push_back(float(cxs[c] + rx * std::cos(t)));
            xy.push_back(float(cys[c] + ry * std::sin(t)));
        }
}

double signedArea(const std::vector<float>& xy) {
    double a = 0;
    size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        a += double(xy[2 * j]) * xy[2 * i + 1] - double(xy[2 * i]) * xy[2 * j + 1];
    return a / 2;
}

}  // namespace

void triangulatePolygon(const std::vector<float>& xy, std::vector<uint32_t>& out) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    double orient = signedArea(xy) >= 0 ? 1 : -1;
    auto X = [&](uint32_t i) { return double(xy[2 * i]); };
    auto Y = [&](uint32_t i) { return double(xy[2 * i + 1]); };
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
        return ((X(b) - X(a)) * (Y(c) - Y(a)) - (Y(b) - Y(a)) * (X(c) - X(a))) * orient;
    };
    // Rectangles, circles and ellipses are convex. When every corner turns the outline's way and
    // every triangle of the fan around the last point does too, clipping (below) would cut
    // exactly that fan, ear by ear from the first point: the same triangles are made directly.
    const uint32_t last = static_cast<uint32_t>(n - 1);
    bool convex = true;
    for (uint32_t i = 0; i < n && convex; ++i)
        convex = cross(i == 0 ? last : i - 1, i, i == last ? 0 : i + 1) > 0;
    for (uint32_t k = 0; k + 3 < n && convex; ++k) convex = cross(last, k, k + 1) > 0;
    if (convex) {
        for (uint32_t k = 0; k + 3 < n; ++k) out.insert(out.end(), {last, k, k + 1});
        out.insert(out.end(), {last - 2, last - 1, last});
        return;
    }
    std::vector<uint32_t>& idx = scratch().idx;
    idx.resize(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    auto inside = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t p) {
        return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
    };
    size_t guard = n * n + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        size_t m = idx.size();
        for (size_t i = 0; i < m; ++i) {
            uint32_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            double cr = cross(a, b, c);
            if (cr < 0) continue;
            if (cr == 0) {  // collinear point: drop it
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            bool ear = true;
            for (uint32_t p : idx)
                if (p != a && p != b && p != c && inside(a, b, c, p)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (idx.size() == 3) {
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    } else if (idx.size() > 3) {
        // Not simple: a fan over what is left.
        for (size_t i = 1; i + 1 < idx.size(); ++i)
            out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    }
}

void tessellate(const Graphics& g, std::vector<ShapePiece>& out, bool ellipseQuads) {
    Builder b(out);
    Scratch& sc = scratch();
    std::vector<float>& path = sc.path;
    path.clear();
    bool pathStarted = false;
    // Ends the current sub-path; the pen stays where it was, so drawing goes on from there.
    auto breakPath = [&]() {
        if (path.size() < 2) return;
        float px = path[path.size() - 2], py = path[path.size() - 1];
        path.assign({px, py});
        pathStarted = true;
    };
    auto flushPath = [&](bool fillIt) {
        if (path.size() >= 4) {
            bool closed = path.size() >= 6 && path[0] == path[path.size() - 2] &&
                          path[1] == path[path.size() - 1];
            std::vector<float>& poly = sc.poly;
            poly.assign(path.begin(), path.end());
            if (closed) poly.resize(poly.size() - 2);
            if (fillIt) b.fillPolygon(poly);
            b.strokePolyline(closed ? poly : path, closed);
        }
        if (path.size() >= 2) {
            breakPath();
        } else {
            path.clear();
            pathStarted = false;
        }
    };
    auto shape = [&](const std::vector<float>& xy) {
        flushPath(b.filling());
        b.fillPolygon(xy);
        b.strokePolyline(xy, true);
    };
    auto ellipse = [&](double cx, double cy, double rx, double ry) {
        sc.xy.clear();
        const double ax = std::abs(rx), ay = std::abs(ry);
        if (ellipseQuads && b.filling() && b.fillsEllipseQuads() && ax > 0 && ay > 0 &&
            std::isfinite(cx + cy + ax + ay)) {
            flushPath(true);
            b.fillEllipse(float(cx), float(cy), float(ax), float(ay));
            if (!b.line().on) return;
            ellipsePoints(cx, cy, rx, ry, sc.xy);
            b.strokePolyline(sc.xy, true);
            return;
        }
        ellipsePoints(cx, cy, rx, ry, sc.xy);
        shape(sc.xy);
    };
    FillState fill;
    for (const GraphicsCommand& c : g.commands()) {
        switch (c.op) {
            case GraphicsOp::BeginFill:
            case GraphicsOp::BeginBitmapFill:
            case GraphicsOp::BeginGradientFill:
            case GraphicsOp::EndFill: {
                flushPath(b.filling());
                fill = FillState{};
                if (c.op == GraphicsOp::BeginFill) {
                    fill.kind = FillState::Solid;
                    fill.r = channel(c.color, 16);
                    fill.g = channel(c.color, 8);
                    fill.b = channel(c.color, 0);
                    fill.a = float(std::clamp(c.alpha, 0.0, 1.0));
                } else if (c.op == GraphicsOp::BeginBitmapFill && c.bitmap) {
                    fill.kind = FillState::Bitmap;
                    fill.texture = c.bitmap;
                    fill.smooth = c.smooth;
                    fill.repeat = c.repeat;
                    fill.inverse = c.matrix.inverse();
                } else if (c.op == GraphicsOp::BeginGradientFill && !c.gradient.colors.empty()) {
                    fill.kind = FillState::Gradient;
                    fill.texture = gradientRamp(c.gradient);
                    fill.smooth = true;
                    fill.radial = c.gradient.radial;
                    fill.focal = float(c.gradient.focal);
                    fill.inverse = c.matrix.inverse();
                }
                b.setFill(fill);
                break;
            }
            case GraphicsOp::LineStyle: {
                flushPath(b.filling());
                LineState l;
                l.on = !std::isnan(c.n[0]);
                l.width = l.on ? float(c.n[0]) : 0;
                l.r = channel(c.color, 16);
                l.g = channel(c.color, 8);
                l.b = channel(c.color, 0);
                l.a = float(std::clamp(c.alpha, 0.0, 1.0));
                b.setLine(l);
                break;
            }
            case GraphicsOp::MoveTo:
                flushPath(b.filling());
                path.assign({float(c.n[0]), float(c.n[1])});
                pathStarted = true;
                break;
            case GraphicsOp::LineTo:
                if (!pathStarted) {
                    path.assign({0, 0});
                    pathStarted = true;
                }
                path.push_back(float(c.n[0]));
                path.push_back(float(c.n[1]));
                break;
            case GraphicsOp::CurveTo: {
                if (!pathStarted) {
                    path.assign({0, 0});
                    pathStarted = true;
                }
                float x0 = path[path.size() - 2], y0 = path[path.size() - 1];
                for (int i = 1; i <= 16; ++i) {
                    float t = i / 16.0f, u = 1 - t;
                    path.push_back(u * u * x0 + 2 * u * t * float(c.n[0]) + t * t * float(c.n[2]));
                    path.push_back(u * u * y0 + 2 * u * t * float(c.n[1]) + t * t * float(c.n[3]));
                }
                break;
            }
            case GraphicsOp::DrawRect: {
                float x = float(c.n[0]), y = float(c.n[1]), w = float(c.n[2]), h = float(c.n[3]);
                sc.xy.assign({x, y, x + w, y, x + w, y + h, x, y + h});
                shape(sc.xy);
                break;
            }
            case GraphicsOp::DrawRoundRect: {
                sc.xy.clear();
                roundRectPoints(c.n[0], c.n[1], c.n[2], c.n[3], c.n[4], c.n[5], sc.xy);
                shape(sc.xy);
                break;
            }
            case GraphicsOp::DrawCircle:
                ellipse(c.n[0], c.n[1], c.n[2], c.n[2]);
                break;
            case GraphicsOp::DrawEllipse:
                ellipse(c.n[0] + c.n[2] / 2, c.n[1] + c.n[3] / 2, c.n[2] / 2, c.n[3] / 2);
                break;
            case GraphicsOp::DrawTiles:
                break;
        }
    }
    flushPath(b.filling());
    b.finish();
}

}  // namespace kit
