#pragma once
// The renderer's vertex stream and the batches it is drawn in.

#include <cstdint>
#include <span>

#include "kit/display/BlendMode.h"

namespace kit {

class BitmapData;
class OpenGLView;

// Position in target pixels, texture coordinates in 0..1 of the batch's texture, colour
// multiplier (premultiplied RGBA bytes) and colour offset (signed, 32767 = +1.0; added after the
// multiply, scaled by the texel's alpha). In an ellipse batch, (ex, ey) is the point in the
// ellipse's own space, where the ellipse is the circle of radius 1 about the origin, and the
// columns (ix, iy) and (jx, jy) are the inverse transpose of the ellipse's linear map from that
// space to the target, the same at every corner of its quad: through it, a unit direction of the
// ellipse's space becomes the gradient, per target pixel, of the distance from the origin along
// that direction (see DrawBatch::ellipse). Other batches leave them zero.
struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
    int16_t or_, og, ob, oa;
    float ex = 0, ey = 0;
    float ix = 0, iy = 0, jx = 0, jy = 0;
};

// An offset in -1..1 as stored in a vertex.
inline int16_t offsetUnit(float v) {
    if (!(v > -1)) return -32767;
    if (v >= 1) return 32767;
    return static_cast<int16_t>(v * 32767.0f + (v >= 0 ? 0.5f : -0.5f));
}

struct ScissorBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool on = false;
    bool operator==(const ScissorBox& o) const {
        return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
    }
};

struct DrawBatch {
    // The surface sampled; nullptr draws plain colour (a white texel).
    BitmapData* texture = nullptr;
    bool smooth = false;
    bool repeat = false;
    // The texture is a gradient's ramp, looked up per pixel by the radial gradient of focal
    // point `focal` at the point (u, v) (see ShapePiece).
    bool radial = false;
    float focal = 0;
    // Each quad of the batch covers one ellipse: a pixel is drawn as much as the ellipse covers
    // it, by its distance to the ellipse's edge (from ex, ey and gx, gy) with the same fringe as
    // tessellated edges. Only a device that draws ellipses is given such batches.
    bool ellipse = false;
    Blend blend = Blend::Normal;
    // Index into the frame's colour matrices (-1: none).
    int32_t colorMatrix = -1;
    ScissorBox scissor;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // A GL view to call at this point instead of drawing triangles.
    OpenGLView* view = nullptr;
};

// A 4 x 5 colour matrix (row order, offsets in 0..1 units) applied in the fragment stage.
struct ColorMatrix {
    float m[20];
};

struct FrameData {
    std::span<const Vertex> vertices;
    std::span<const uint16_t> indices;
    std::span<const DrawBatch> batches;
    std::span<const ColorMatrix> matrices;
};

}  // namespace kit
