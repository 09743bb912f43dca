/*
 * Rasterises a built frame's triangles into a BitmapData on the CPU. begin picks the target (the
 * given bitmap, or a kept screen bitmap of width x height) and may clear it; draw walks each
 * batch's triangles, clipped to its scissor, interpolates texture coordinates and vertex colour
 * multipliers and offsets, samples the texture, applies the batch's colour matrix and blends into
 * the pixels; end marks the target changed and drops it. Colours stay premultiplied floats between
 * unpack and pack. Calls go begin, draw, end; draw without a target does nothing.
 */
#include "kit/render/SoftwareDevice.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

struct RGBA {
    float r, g, b, a;  // premultiplied, 0..1
};

// Alpha is applied at unpack, so 0x80FF0000 gives a ≈ 0.502, r ≈ 0.502 and g = b = 0.
RGBA unpackPremul(uint32_t argb) {
    float a = float(argb >> 24) / 255.0f;
    return {float((argb >> 16) & 0xFF) / 255.0f * a, float((argb >> 8) & 0xFF) / 255.0f * a,
            float(argb & 0xFF) / 255.0f * a, a};
}

// Divides alpha back out because pixels are stored straight; zero alpha yields 0, so the colour of
// invisible pixels is not kept. Example: {0.25, 0, 0, 0.5} packs to a = 128, r = 0.5 * 255 + 0.5 =
// 128, giving 0x80800000.
uint32_t packStraight(RGBA c) {
    auto cl = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float a = cl(c.a);
    if (a <= 0) return 0;
    auto ch = [&](float v) { return uint32_t(cl(v / a) * 255.0f + 0.5f); };
    return uint32_t(a * 255.0f + 0.5f) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

RGBA sample(const BitmapData* tex, float u, float v, bool smooth, bool repeat) {
    // With no texture the sample is opaque white, so the vertex multipliers and offsets alone give
    // the colour.
    if (!tex) return {1, 1, 1, 1};
    const int32_t w = tex->width(), h = tex->height();
    if (repeat) {
        u -= std::floor(u);
        v -= std::floor(v);
    }
    float fx = u * float(w), fy = v * float(h);
    auto texel = [&](int32_t x, int32_t y) {
        if (repeat) {
            // The double modulo wraps negative indexes too: x = -1 with w = 4 gives ((-1 % 4) + 4)
            // % 4 = 3.
            x = ((x % w) + w) % w;
            y = ((y % h) + h) % h;
        } else {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return unpackPremul(tex->pixel(x, y));
    };
    if (!smooth) return texel(int32_t(std::floor(fx)), int32_t(std::floor(fy)));
    // Shifts by half a texel so that texel centres fall on whole numbers: u * w = 2.5 gives fx =
    // 2.0, x0 = 2, tx = 0, exactly texel 2 with no bleed from texel 3.
    fx -= 0.5f;
    fy -= 0.5f;
    int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    // Neighbours past the edge are wrapped or clamped by texel, so clamped edges repeat the border
    // texel.
    RGBA a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// The ramp coordinate of a radial gradient at the point (x, y) of its space: t is where the
// point lies on the way from the focal point (f, 0) out to the circle of radius 1, along the ray
// through it, so t = |d| / |d at the circle| with d = (x - f, y); solved for the circle, that is
// t = (f dx + sqrt(|d|^2 (1 - f^2) + f^2 dx^2)) / (1 - f^2). Beyond the circle t is clamped.
float radialRampU(float x, float y, float f) {
    const float dx = x - f, dd = dx * dx + y * y, k = 1 - f * f;
    const float t = (f * dx + std::sqrt(dd * k + f * f * dx * dx)) / k;
    // Maps the clamped t to the centre of one of 256 equal cells of 0..1: t = 0 gives 0.5 / 256
    // and t = 1 gives 255.5 / 256.
    return (std::clamp(t, 0.0f, 1.0f) * 255.0f + 0.5f) / 256.0f;
}

// The matrix is 4 rows of 5, taken row by row, working on straight colour in 0..1 with the fifth
// column as an offset in the same units; the result is clamped and premultiplied again. Zero alpha
// feeds zero colour in.
RGBA applyMatrix(const ColorMatrix& cm, RGBA c) {
    const float* m = cm.m;
    float a = c.a;
    float r = a > 0 ? c.r / a : 0, g = a > 0 ? c.g / a : 0, b = a > 0 ? c.b / a : 0;
    float nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
    float ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
    float nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
    float na = std::clamp(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19], 0.0f, 1.0f);
    return {std::clamp(nr, 0.0f, 1.0f) * na, std::clamp(ng, 0.0f, 1.0f) * na,
            std::clamp(nb, 0.0f, 1.0f) * na, na};
}

// Both inputs and the result are premultiplied; Normal is source-over, while Subtract and Invert
// leave the destination alpha as it was.
RGBA blendPixel(Blend mode, RGBA s, RGBA d) {
    switch (mode) {
        case Blend::Add:
            return {std::min(1.f, s.r + d.r), std::min(1.f, s.g + d.g), std::min(1.f, s.b + d.b),
                    std::min(1.f, s.a + d.a)};
        case Blend::Multiply:
            return {s.r * d.r + d.r * (1 - s.a), s.g * d.g + d.g * (1 - s.a),
                    s.b * d.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
        case Blend::Screen:
            return {s.r + d.r * (1 - s.r), s.g + d.g * (1 - s.g), s.b + d.b * (1 - s.b),
                    s.a + d.a * (1 - s.a)};
        case Blend::Subtract:
            return {std::max(0.f, d.r - s.r), std::max(0.f, d.g - s.g), std::max(0.f, d.b - s.b),
                    d.a};
        case Blend::Erase:
            return {d.r * (1 - s.a), d.g * (1 - s.a), d.b * (1 - s.a), d.a * (1 - s.a)};
        case Blend::Lighten:
            return {std::max(s.r, d.r), std::max(s.g, d.g), std::max(s.b, d.b), std::max(s.a, d.a)};
        case Blend::Darken:
            return {std::min(s.r, d.r), std::min(s.g, d.g), std::min(s.b, d.b), std::max(s.a, d.a)};
        case Blend::Invert:
            return {s.a * (d.a - d.r) + d.r * (1 - s.a), s.a * (d.a - d.g) + d.g * (1 - s.a),
                    s.a * (d.a - d.b) + d.b * (1 - s.a), d.a};
        case Blend::Difference:
            // Where both are opaque, |d - s|; elsewhere each side shows through where the
            // other is missing.
            return {s.r + d.r - 2 * std::min(s.r * d.a, d.r * s.a),
                    s.g + d.g - 2 * std::min(s.g * d.a, d.g * s.a),
                    s.b + d.b - 2 * std::min(s.b * d.a, d.b * s.a), s.a + d.a * (1 - s.a)};
        case Blend::Normal:
        default:
            return {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a),
                    s.a + d.a * (1 - s.a)};
    }
}

// Edge function with a consistent tie rule so that a shared edge belongs to one triangle only.
struct Edge {
    float a, b, c;
    bool inclusive;
    // a, b, c are the line through the two points, so at() is zero on the line and changes sign
    // across it.
    Edge(float x0, float y0, float x1, float y1) {
        a = y0 - y1;
        b = x1 - x0;
        c = x0 * y1 - x1 * y0;
        // Pixel centres lying exactly on the line count only for edges running towards smaller y,
        // or horizontal edges running towards smaller x.
        inclusive = (a > 0) || (a == 0 && b < 0);
    }
    float at(float x, float y) const { return a * x + b * y + c; }
    bool in(float v) const { return v > 0 || (v == 0 && inclusive); }
};

}  // namespace

void SoftwareDevice::begin(BitmapData* target, int32_t width, int32_t height, bool clear,
                           uint32_t clearArgb) {
    // The kept screen bitmap is reallocated only when the size changes, so it keeps its last
    // contents unless clear is set.
    if (!target) {
        if (!screen_ || screen_->width() != width || screen_->height() != height)
            screen_ = std::make_shared<BitmapData>(width, height, true, 0);
        target = screen_.get();
    }
    target_ = target;
    if (clear)
        target_->fillRect(Rectangle(0, 0, target_->width(), target_->height()),
                          static_cast<int32_t>(clearArgb));
}

void SoftwareDevice::draw(const FrameData& f) {
    if (!target_) return;
    BitmapData& t = *target_;
    const int32_t W = t.width(), H = t.height();
    uint32_t* px = t.pixels();
    for (const DrawBatch& batch : f.batches) {
        if (batch.view) continue;  // GL views need a GL device
        // The clip box is the scissor intersected with the target, in whole pixels, with exclusive
        // right and bottom bounds.
        int32_t cx0 = 0, cy0 = 0, cx1 = W, cy1 = H;
        if (batch.scissor.on) {
            cx0 = std::max(0, batch.scissor.x);
            cy0 = std::max(0, batch.scissor.y);
            cx1 = std::min(W, batch.scissor.x + batch.scissor.w);
            cy1 = std::min(H, batch.scissor.y + batch.scissor.h);
        }
        // A negative or out-of-range matrix index means the batch has no colour matrix.
        const ColorMatrix* cm =
            batch.colorMatrix >= 0 && size_t(batch.colorMatrix) < f.matrices.size()
                ? &f.matrices[size_t(batch.colorMatrix)]
                : nullptr;
        // Trailing indices that do not make a full triangle are skipped, since all three must lie
        // inside the batch's range.
        for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount + 0;
             i += 3) {
            const Vertex* v[3] = {&f.vertices[f.indices[i]], &f.vertices[f.indices[i + 1]],
                                  &f.vertices[f.indices[i + 2]]};
            // Twice the signed area; flipping the winding of a negative triangle makes all three
            // edge functions positive inside it.
            float area = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) -
                         (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
            if (area == 0) continue;
            if (area < 0) {
                std::swap(v[1], v[2]);
                area = -area;
            }
            Edge e0(v[1]->x, v[1]->y, v[2]->x, v[2]->y);
            Edge e1(v[2]->x, v[2]->y, v[0]->x, v[0]->y);
            Edge e2(v[0]->x, v[0]->y, v[1]->x, v[1]->y);
            float minX = std::min({v[0]->x, v[1]->x, v[2]->x}),
                  maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
            float minY = std::min({v[0]->y, v[1]->y, v[2]->y}),
                  maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
            // The box is widened so no covered pixel centre is missed, then clipped; each pixel is
            // tested at its centre (x + 0.5, y + 0.5).
            int32_t x0 = std::max(cx0, int32_t(std::floor(minX - 0.5f)));
            int32_t x1 = std::min(cx1 - 1, int32_t(std::ceil(maxX)));
            int32_t y0 = std::max(cy0, int32_t(std::floor(minY - 0.5f)));
            int32_t y1 = std::min(cy1 - 1, int32_t(std::ceil(maxY)));
            // The edge functions are scaled by twice the area; the normalised ones are the
            // barycentric weights.
            const float inv = 1.0f / area;
            for (int32_t y = y0; y <= y1; ++y) {
                float py = float(y) + 0.5f;
                for (int32_t x = x0; x <= x1; ++x) {
                    float pxf = float(x) + 0.5f;
                    float w0 = e0.at(pxf, py), w1 = e1.at(pxf, py), w2 = e2.at(pxf, py);
                    if (!e0.in(w0) || !e1.in(w1) || !e2.in(w2)) continue;
                    // The three edge values sum to twice the area, so dividing by it gives weights
                    // that sum to 1.
                    float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
                    auto lerp = [&](float p, float q, float r) { return p * b0 + q * b1 + r * b2; };
                    float u = lerp(v[0]->u, v[1]->u, v[2]->u), vv = lerp(v[0]->v, v[1]->v, v[2]->v);
                    // For radial batches the interpolated u, v is a point in gradient space; it
                    // becomes the ramp coordinate, read along the middle row.
                    if (batch.radial) {
                        u = radialRampU(u, vv, batch.focal);
                        vv = 0.5f;
                    }
                    RGBA s = sample(batch.texture, u, vv, batch.smooth, batch.repeat);
                    auto c8 = [&](uint8_t p, uint8_t q, uint8_t r) {
                        return lerp(p, q, r) / 255.0f;
                    };
                    float mr = c8(v[0]->r, v[1]->r, v[2]->r), mg = c8(v[0]->g, v[1]->g, v[2]->g);
                    float mb = c8(v[0]->b, v[1]->b, v[2]->b), ma = c8(v[0]->a, v[1]->a, v[2]->a);
                    // Offsets are signed 16-bit with 32767 meaning +1.0, so they can push a
                    // channel down as well as up.
                    auto o16 = [&](int16_t p, int16_t q, int16_t r) {
                        return lerp(float(p), float(q), float(r)) / 32767.0f;
                    };
                    float orr = o16(v[0]->or_, v[1]->or_, v[2]->or_),
                          og = o16(v[0]->og, v[1]->og, v[2]->og);
                    float ob = o16(v[0]->ob, v[1]->ob, v[2]->ob),
                          oa = o16(v[0]->oa, v[1]->oa, v[2]->oa);
                    // The offset is scaled by the sample's alpha to keep the result premultiplied:
                    // s = {0.5, 0, 0, 0.5}, mr = 1, orr = 0.5 gives r = 0.75, later clamped to
                    // 0.5.
                    RGBA src{s.r * mr + orr * s.a, s.g * mg + og * s.a, s.b * mb + ob * s.a,
                             s.a * ma + oa * s.a};
                    // Clamping colour to at most alpha keeps the value a valid premultiplied
                    // colour before the matrix and blend.
                    src.a = std::clamp(src.a, 0.0f, 1.0f);
                    src.r = std::clamp(src.r, 0.0f, src.a);
                    src.g = std::clamp(src.g, 0.0f, src.a);
                    src.b = std::clamp(src.b, 0.0f, src.a);
                    if (cm) src = applyMatrix(*cm, src);
                    uint32_t& dst = px[size_t(y) * size_t(W) + size_t(x)];
                    dst = packStraight(blendPixel(batch.blend, src, unpackPremul(dst)));
                }
            }
        }
    }
}

void SoftwareDevice::end() {
    // Clearing the target afterwards makes a draw without a new begin do nothing.
    if (target_) target_->markChanged();
    target_ = nullptr;
}

}  // namespace kit
