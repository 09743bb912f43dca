#pragma once
// Vector drawing recorded as a list of commands; the renderer turns them into triangles. The
// command list is also the log tests read back. `clear` keeps the storage of the commands so
// that redrawing the same shapes or tiles every frame does not allocate.
//
// Paths: moveTo/lineTo/curveTo build outlines; a fill opened by beginFill/beginBitmapFill/
// beginGradientFill covers every closed path drawn until endFill (or the next begin*). Shapes
// (drawRect, drawRoundRect, drawCircle, drawEllipse) are closed paths of their own.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "kit/geom/Affine.h"
#include "kit/geom/Bounds.h"
#include "kit/geom/Matrix.h"
#include "rt/Runtime.h"

namespace kit {

class BitmapData;
class Tilesheet;

enum class GraphicsOp : uint8_t {
    BeginFill,          // color, alpha
    BeginBitmapFill,    // bitmap, matrix, repeat, smooth
    BeginGradientFill,  // gradient, matrix
    EndFill,
    LineStyle,      // n[0] thickness (NaN: no line), color, alpha
    MoveTo,         // n[0], n[1]
    LineTo,         // n[0], n[1]
    CurveTo,        // control n[0], n[1]; anchor n[2], n[3]
    DrawRect,       // x, y, w, h
    DrawRoundRect,  // x, y, w, h, ellipseWidth, ellipseHeight
    DrawCircle,     // x, y, radius
    DrawEllipse,    // x, y, w, h
    DrawTiles,      // sheet, data, smooth, flags
};

struct GradientSpec {
    bool radial = false;
    std::vector<uint32_t> colors;  // 0xRRGGBB
    std::vector<double> alphas;    // 0..1
    std::vector<double> ratios;    // 0..255
    bool repeat = false;           // spread "repeat"/"reflect" is treated as repeat; "pad" clamps
    // Radial: where the gradient starts, on the line from the centre to the right-hand edge of
    // its circle (0 the centre, 1 the edge; negative to the left), within -0.99..0.99.
    double focal = 0;
};

struct GraphicsCommand {
    GraphicsOp op = GraphicsOp::EndFill;
    double n[6] = {0, 0, 0, 0, 0, 0};
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
    bool repeat = true;
    bool smooth = false;
    int32_t flags = 0;
    Affine matrix;
    std::shared_ptr<BitmapData> bitmap;
    std::shared_ptr<Tilesheet> sheet;
    std::vector<double> data;
    GradientSpec gradient;
};

class Graphics : public rt::Object {
    RT_CLASS(Graphics)
public:
    Graphics() = default;

    static inline const std::string LINEAR = "linear";
    static inline const std::string RADIAL = "radial";
    static inline const std::string PAD = "pad";
    static inline const std::string REPEAT = "repeat";
    static inline const std::string REFLECT = "reflect";

    void clear();
    void beginFill(int32_t color = 0, double alpha = 1);
    void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap,
                         const MatrixRef& matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    void beginGradientFill(const std::string& type, const std::vector<int32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const MatrixRef& matrix = nullptr, const std::string& spreadMethod = PAD,
                           double focalPointRatio = 0);
    void endFill();
    // lineStyle() with no thickness (NaN) turns lines off.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), int32_t color = 0,
                   double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Appends a tile batch (see Tilesheet::drawTiles).
    void drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::span<const double> data,
                   bool smooth, int32_t flags);

    std::span<const GraphicsCommand> commands() const { return {cmds_.data(), count_}; }
    // Changes whenever the commands change, to a value drawn from one process-wide counter, so no
    // two drawings ever share a version: the renderer's cached tessellation, keyed by the object's
    // address, is not mistaken for that of a freed Graphics whose address this one reuses.
    uint64_t version() const { return version_; }
    // Box of everything drawn, in the owner's coordinates (line widths included).
    void bounds(Bounds& out) const;

private:
    GraphicsCommand& push(GraphicsOp op);
    void changed();
    std::vector<GraphicsCommand> cmds_;
    size_t count_ = 0;
    uint64_t version_ = 0;
};

using GraphicsRef = std::shared_ptr<Graphics>;

}  // namespace kit
