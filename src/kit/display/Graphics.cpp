/*
 * Records drawing calls as a list of commands for later replay, and computes their bounding box.
 * Commands live in slots that are reused after clear: push resets a slot's fields instead of
 * reallocating, and count_ marks how many slots are live. Every change stamps a new version from a
 * process-wide counter, so anything that cached work for an older version can tell it is stale.
 * bounds replays the live commands and carries the current line width across them.
 */
#include "kit/display/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"

namespace kit {

namespace {
// The counter is shared by all Graphics objects, so no two changes anywhere get the same version.
// Relaxed order is enough because only uniqueness is needed.
std::atomic<uint64_t> nextVersion{1};
}  // namespace

void Graphics::changed() {
    version_ = nextVersion.fetch_add(1, std::memory_order_relaxed);
}

GraphicsCommand& Graphics::push(GraphicsOp op) {
    changed();
    // The vector grows only when every slot is live; after clear, the existing slots are reused.
    if (count_ == cmds_.size()) cmds_.emplace_back();
    GraphicsCommand& c = cmds_[count_++];
    // Reset the slot but keep the capacity of its tile data.
    c.op = op;
    for (double& v : c.n) v = 0;
    c.color = 0;
    c.alpha = 1;
    c.repeat = true;
    c.smooth = false;
    c.flags = 0;
    c.matrix = Affine{};
    c.bitmap.reset();
    c.sheet.reset();
    c.data.clear();
    c.gradient.colors.clear();
    c.gradient.alphas.clear();
    c.gradient.ratios.clear();
    return c;
}

void Graphics::clear() {
    // Drop references now so surfaces are not kept alive by cleared drawings.
    for (size_t i = 0; i < count_; ++i) {
        cmds_[i].bitmap.reset();
        cmds_[i].sheet.reset();
    }
    // cmds_ keeps its size and each slot keeps its capacity; only the live count drops.
    count_ = 0;
    changed();
}

void Graphics::beginFill(int32_t color, double alpha) {
    auto& c = push(GraphicsOp::BeginFill);
    // Only the low 24 bits are kept, so 0xFF336699 becomes 0x336699; opacity comes from alpha
    // alone.
    c.color = static_cast<uint32_t>(color) & 0xFFFFFF;
    c.alpha = alpha;
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const MatrixRef& matrix,
                               bool repeat, bool smooth) {
    auto& c = push(GraphicsOp::BeginBitmapFill);
    c.bitmap = bitmap;
    // Without a matrix, the slot keeps the Affine{} it was reset to.
    if (matrix) c.matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    c.repeat = repeat;
    c.smooth = smooth;
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<int32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const MatrixRef& matrix,
                                 const std::string& spreadMethod, double focalPointRatio) {
    auto& c = push(GraphicsOp::BeginGradientFill);
    c.gradient.radial = type == RADIAL;
    // Entries are paired by index, and longer lists are cut to the shortest: 3 colours, 2 alphas
    // and 3 ratios keep 2 stops.
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i) {
        c.gradient.colors.push_back(static_cast<uint32_t>(colors[i]) & 0xFFFFFF);
        c.gradient.alphas.push_back(alphas[i]);
        c.gradient.ratios.push_back(ratios[i]);
    }
    // REFLECT is recorded the same way as REPEAT.
    c.gradient.repeat = spreadMethod == REPEAT || spreadMethod == REFLECT;
    // A non-finite focal ratio is not stored. Finite ratios are clamped, so 1.5 becomes 0.99.
    if (std::isfinite(focalPointRatio)) c.gradient.focal = std::clamp(focalPointRatio, -0.99, 0.99);
    if (matrix)
        c.matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    else
        c.matrix = {100.0 / 1638.4, 0, 0, 100.0 / 1638.4, 50, 50};
}

void Graphics::endFill() {
    push(GraphicsOp::EndFill);
}

void Graphics::lineStyle(double thickness, int32_t color, double alpha) {
    auto& c = push(GraphicsOp::LineStyle);
    c.n[0] = thickness;
    c.color = static_cast<uint32_t>(color) & 0xFFFFFF;
    c.alpha = alpha;
}

void Graphics::moveTo(double x, double y) {
    auto& c = push(GraphicsOp::MoveTo);
    c.n[0] = x;
    c.n[1] = y;
}

void Graphics::lineTo(double x, double y) {
    auto& c = push(GraphicsOp::LineTo);
    c.n[0] = x;
    c.n[1] = y;
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    auto& c = push(GraphicsOp::CurveTo);
    c.n[0] = cx;
    c.n[1] = cy;
    c.n[2] = ax;
    c.n[3] = ay;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    auto& c = push(GraphicsOp::DrawRect);
    c.n[0] = x;
    c.n[1] = y;
    c.n[2] = w;
    c.n[3] = h;
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    auto& c = push(GraphicsOp::DrawRoundRect);
    c.n[0] = x;
    c.n[1] = y;
    c.n[2] = w;
    c.n[3] = h;
    c.n[4] = ew;
    // A NaN ellipse height means the same as the width.
    c.n[5] = std::isnan(eh) ? ew : eh;
}

void Graphics::drawCircle(double x, double y, double r) {
    auto& c = push(GraphicsOp::DrawCircle);
    c.n[0] = x;
    c.n[1] = y;
    c.n[2] = r;
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    auto& c = push(GraphicsOp::DrawEllipse);
    c.n[0] = x;
    c.n[1] = y;
    c.n[2] = w;
    c.n[3] = h;
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::span<const double> data,
                         bool smooth, int32_t flags) {
    // A null sheet records nothing and leaves the version unchanged.
    if (!sheet) return;
    auto& c = push(GraphicsOp::DrawTiles);
    c.sheet = sheet;
    // The tile data is copied into the slot's own vector.
    c.data.assign(data.begin(), data.end());
    c.smooth = smooth;
    c.flags = flags;
}

void Graphics::bounds(Bounds& out) const {
    // The current half width applies to every later command until the next LineStyle, shapes
    // included.
    double half = 0;  // half the current line width
    auto addBox = [&](double x, double y, double w, double h) {
        out.add(x - half, y - half);
        out.add(x + w + half, y + h + half);
    };
    for (size_t i = 0; i < count_; ++i) {
        const GraphicsCommand& c = cmds_[i];
        switch (c.op) {
            case GraphicsOp::LineStyle:
                // A NaN thickness counts as no line. Thinner lines count as width 1, so thickness
                // 0.5 gives half 0.5 and thickness 4 gives 2.
                half = std::isnan(c.n[0]) ? 0 : std::max(c.n[0], 1.0) / 2;
                break;
            case GraphicsOp::MoveTo:
            case GraphicsOp::LineTo:
                addBox(c.n[0], c.n[1], 0, 0);
                break;
            case GraphicsOp::CurveTo:
                // The control point is included, so a curve's box may be larger than the curve
                // itself.
                addBox(c.n[0], c.n[1], 0, 0);
                addBox(c.n[2], c.n[3], 0, 0);
                break;
            case GraphicsOp::DrawRect:
            case GraphicsOp::DrawRoundRect:
            case GraphicsOp::DrawEllipse:
                addBox(c.n[0], c.n[1], c.n[2], c.n[3]);
                break;
            case GraphicsOp::DrawCircle:
                addBox(c.n[0] - c.n[2], c.n[1] - c.n[2], 2 * c.n[2], 2 * c.n[2]);
                break;
            case GraphicsOp::DrawTiles: {
                // Each record holds x, y and the tile id, then the scale when TILE_SCALE is set,
                // then the rotation in radians when TILE_ROTATION is set. A trailing record
                // shorter than the record length is skipped.
                int len = Tilesheet::recordLength(c.flags);
                for (size_t r = 0; r + static_cast<size_t>(len) <= c.data.size();
                     r += static_cast<size_t>(len)) {
                    const Tilesheet::Tile* t = c.sheet->tile(static_cast<int32_t>(c.data[r + 2]));
                    // An unknown tile id adds nothing.
                    if (!t) continue;
                    double s = (c.flags & Tilesheet::TILE_SCALE) ? c.data[r + 3] : 1.0;
                    double rot = 0;
                    if (c.flags & Tilesheet::TILE_ROTATION)
                        rot = c.data[r + 3 + ((c.flags & Tilesheet::TILE_SCALE) ? 1 : 0)];
                    double cs = std::cos(rot) * s, sn = std::sin(rot) * s;
                    Affine m{cs, sn, -sn, cs, c.data[r], c.data[r + 1]};
                    Bounds tb;
                    tb.add(-t->cx, -t->cy);
                    // The tile's box is taken relative to its point cx, cy, which is placed at x,
                    // y after rotation and scale. No line width is added.
                    tb.add(t->w - t->cx, t->h - t->cy);
                    out.add(tb, m);
                }
                break;
            }
            default:
                break;
        }
    }
}

namespace {
void lineStyleOf(Graphics& g, rt::Value thickness, int32_t color, rt::Value alpha) {
    // A null thickness from a script becomes NaN, which bounds treats as no line, and a null alpha
    // becomes 1.
    g.lineStyle(thickness.isNull() ? std::numeric_limits<double>::quiet_NaN()
                                   : rt::Conv<double>::from(thickness),
                color, alpha.isNull() ? 1.0 : rt::Conv<double>::from(alpha));
}
void beginFillOf(Graphics& g, int32_t color, rt::Value alpha) {
    g.beginFill(color, alpha.isNull() ? 1.0 : rt::Conv<double>::from(alpha));
}
}  // namespace

RT_DEFINE_CLASS(Graphics, "kit.Graphics", rt::Object) {
    c.ctor<>();
    c.method("clear", &Graphics::clear);
    c.method("beginFill", &beginFillOf);
    c.method("endFill", &Graphics::endFill);
    c.method("lineStyle", &lineStyleOf);
    c.method("moveTo", &Graphics::moveTo);
    c.method("lineTo", &Graphics::lineTo);
    c.method("curveTo", &Graphics::curveTo);
    c.method("drawRect", &Graphics::drawRect);
    c.method("drawRoundRect", &Graphics::drawRoundRect);
    c.method("drawCircle", &Graphics::drawCircle);
    c.method("drawEllipse", &Graphics::drawEllipse);
}

}  // namespace kit
