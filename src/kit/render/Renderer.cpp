/*
 * Turns a display tree into vertex, index and batch streams and hands them to a RenderDevice. walk
 * descends from the root and folds each object's transform, tint, blend mode, colour matrix
 * filters and scroll rectangle into a Ctx. It appends triangles for shapes, bitmaps, tiles and
 * ellipses, and batchFor merges consecutive triangles that share a drawing state into one
 * DrawBatch. The streams go to the device when 16-bit indices would run out, before a GL view's
 * callback, and at the end of the frame. Tessellations are cached per Graphics and dropped once
 * frames or surface draws stop using them.
 */
#include "kit/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "kit/display/Bitmap.h"
#include "kit/display/OpenGLView.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/display/Tilesheet.h"
#include "kit/render/RenderDevice.h"
#include "kit/render/Tessellator.h"

namespace kit {

namespace {

// The vertex ceiling per flush, kept below 65536 so that every index fits the uint16_t index
// stream.
constexpr size_t kMaxVertices = 65532;  // 16-bit indices

// The colour state inherited down the tree: multipliers (alpha included) and offsets (0..255).
struct Tint {
    float mr = 1, mg = 1, mb = 1, ma = 1;
    float orr = 0, og = 0, ob = 0, oa = 0;
};

// The state handed from parent to child in walk. colorMatrix is an index into Impl::matrices, or
// -1 for none, and a scissor that is off means no clip.
struct Ctx {
    Affine m;
    Tint tint;
    Blend blend = Blend::Normal;
    int32_t colorMatrix = -1;
    ScissorBox scissor;
    bool forceSmooth = false;
};

// The negated test also sends NaN to 0. Values round to nearest, so 0.5 gives 128.
uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Colour of a vertex: the straight colour (r, g, b, a) through the inherited tint, premultiplied.
void setColour(Vertex& v, const Tint& t, float r, float g, float b, float a) {
    // Each channel is multiplied by its tint and by the final alpha. For example, r 1, mr 0.5, a
    // 0.8 and ma 0.5 give alpha 0.4 and a red byte of toByte(0.2) = 51. The offsets are scaled
    // from 0..255 to a fraction and premultiplied by alpha, except the alpha offset.
    float al = a * t.ma;
    v.r = toByte(r * t.mr * al);
    v.g = toByte(g * t.mg * al);
    v.b = toByte(b * t.mb * al);
    v.a = toByte(al);
    v.or_ = offsetUnit(t.orr / 255.0f * al);
    v.og = offsetUnit(t.og / 255.0f * al);
    v.ob = offsetUnit(t.ob / 255.0f * al);
    v.oa = offsetUnit(t.oa / 255.0f);
}

// The tessellation of one Graphics, reused while its version and the ellipse mode match. used
// marks shapes drawn by the current window or build pass.
struct ShapeCache {
    uint64_t version = 0;
    bool ellipseQuads = false;  // whether the pieces hold ellipses as quads
    std::vector<ShapePiece> pieces;
    bool used = false;
    uint64_t lastSurfaceDraw = 0;  // renderToSurface count when last drawn there
};

// The pending request of captureUntil.
struct CaptureRequest {
    std::weak_ptr<OpenGLView> until;
    int32_t framebuffer = 0;
};
// One pending request shared by every Renderer, taken and cleared by the next renderStage.
CaptureRequest& captureRequest() {
    static CaptureRequest r;
    return r;
}

// The frame walk reaches the object: it hangs from the stage through visible, non-transparent
// containers.
bool reachedByFrame(const DisplayObject& obj, const Stage& stage) {
    // Climbs the parent chain from the object itself. A hidden or fully transparent object or
    // ancestor, or a chain that never meets the stage, gives false, so no diversion is requested
    // for a view this frame will not draw.
    const DisplayObject* o = &obj;
    while (o) {
        if (o == &stage) return true;
        if (!o->visible || !(o->alpha > 0)) return false;
        o = o->parent();
    }
    return false;
}

// Drawings not drawn into a surface for this many surface draws leave a surface renderer's cache.
constexpr uint64_t kSurfaceCacheDraws = 64;

}  // namespace

// The per-renderer state: the streams of the frame in progress, the shape cache keyed by Graphics
// address, and the device while a render call runs (null during build). surfaceDraws counts
// renderToSurface calls, which sets when cached shapes expire.
struct Renderer::Impl {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<DrawBatch> batches;
    std::vector<ColorMatrix> matrices;
    std::unordered_map<const Graphics*, ShapeCache> shapes;
    RenderDevice* device = nullptr;
    int32_t width = 0, height = 0;
    Stats stats;
    bool toSurface = false;
    uint64_t surfaceDraws = 0;

    void reset() {
        vertices.clear();
        indices.clear();
        batches.clear();
        matrices.clear();
        stats = {};
    }

    FrameData frame() const { return {vertices, indices, batches, matrices}; }

    // Adds the streams to the stats, sends them to the device and empties them. matrices is kept,
    // because children walked later in the frame still refer to filter matrices by index.
    void flush() {
        if (batches.empty()) return;
        stats.vertices += static_cast<int32_t>(vertices.size());
        stats.indices += static_cast<int32_t>(indices.size());
        stats.drawCalls += static_cast<int32_t>(batches.size());
        if (device) device->draw(frame());
        vertices.clear();
        indices.clear();
        batches.clear();
    }

    // Makes room for n more vertices, flushing the streams when they would overflow.
    void reserve(size_t n) {
        // Called before a group of vertices is appended, so that base plus any index in the group
        // fits in 16 bits.
        if (vertices.size() + n > kMaxVertices) {
            std::vector<ColorMatrix> keep = matrices;
            flush();
            matrices = std::move(keep);
        }
    }

    // The batch the next triangles go to (a new one when the state differs).
    DrawBatch& batchFor(BitmapData* tex, bool smooth, bool repeat, Blend blend, const Ctx& ctx,
                        bool radial = false, float focal = 0, bool ellipse = false) {
        // Extends the last batch only when every state field matches and its indices end where the
        // stream ends; a view batch is never extended. Two bitmaps in a row with the same texture
        // and blend share one draw call.
        if (!batches.empty()) {
            DrawBatch& b = batches.back();
            if (!b.view && b.texture == tex && b.smooth == smooth && b.repeat == repeat &&
                b.radial == radial && b.focal == focal && b.ellipse == ellipse &&
                b.blend == blend && b.colorMatrix == ctx.colorMatrix && b.scissor == ctx.scissor &&
                b.firstIndex + b.indexCount == indices.size())
                return b;
        }
        DrawBatch b;
        b.texture = tex;
        b.smooth = smooth;
        b.repeat = repeat;
        b.radial = radial;
        b.focal = focal;
        b.ellipse = ellipse;
        b.blend = blend;
        b.colorMatrix = ctx.colorMatrix;
        b.scissor = ctx.scissor;
        b.firstIndex = static_cast<uint32_t>(indices.size());
        batches.push_back(b);
        return batches.back();
    }

    void walk(DisplayObject& obj, const Ctx& parent, bool isRoot, const Affine* rootMatrix);
    void drawGraphics(Graphics& g, const Ctx& ctx);
    void drawEllipses(const ShapePiece& p, const Ctx& ctx);
    void drawTiles(const GraphicsCommand& c, const Ctx& ctx);
    void drawBitmap(Bitmap& bm, const Ctx& ctx);
    void drawView(OpenGLView& v, const Ctx& ctx);
};

// With isRoot and a rootMatrix, the given matrix and an alpha of 1 replace the object's own
// transform and alpha, and a hidden or transparent root is still drawn.
void Renderer::Impl::walk(DisplayObject& obj, const Ctx& parent, bool isRoot,
                          const Affine* rootMatrix) {
    if (!obj.visible && !isRoot) return;
    Ctx ctx = parent;
    ctx.m = isRoot && rootMatrix ? *rootMatrix : parent.m * obj.localAffine();
    float alpha = static_cast<float>(obj.alpha);
    if (!(alpha > 0) && !isRoot) return;
    if (isRoot && rootMatrix) alpha = 1;
    // An alpha above 1 is capped at 1 for the multiplier.
    ctx.tint.ma *= std::min(alpha, 1.0f);
    // Offsets are added through the current multipliers before those change, so a parent's
    // multiplier scales a child's offset: a parent red multiplier of 0.5 and a child red offset of
    // 100 add 50.
    if (const auto& ct = obj.colorTransform) {
        Tint& t = ctx.tint;
        t.orr += t.mr * float(ct->redOffset);
        t.og += t.mg * float(ct->greenOffset);
        t.ob += t.mb * float(ct->blueOffset);
        t.oa += t.ma * float(ct->alphaOffset);
        t.mr *= float(ct->redMultiplier);
        t.mg *= float(ct->greenMultiplier);
        t.mb *= float(ct->blueMultiplier);
        t.ma *= float(ct->alphaMultiplier);
    }
    // Normal, empty and layer keep the inherited blend.
    if (obj.blendMode != BlendMode::NORMAL && !obj.blendMode.empty() &&
        obj.blendMode != BlendMode::LAYER)
        ctx.blend = blendFromName(obj.blendMode);
    // Only a ColorMatrixFilter takes effect. Each one appends a matrix, and the last in the list
    // applies to this subtree; its fifth column of offsets is divided by 255.
    for (const auto& f : obj.filters) {
        if (auto* cm = dynamic_cast<ColorMatrixFilter*>(f.get())) {
            ColorMatrix m;
            for (int i = 0; i < 20; ++i)
                m.m[i] = static_cast<float>((i % 5 == 4) ? cm->matrix[size_t(i)] / 255.0
                                                         : cm->matrix[size_t(i)]);
            ctx.colorMatrix = static_cast<int32_t>(matrices.size());
            matrices.push_back(m);
        }
    }
    // The scroll rectangle's box is mapped into the target, rounded to whole pixels and cut by any
    // inherited scissor. An empty result skips the object and all its children; otherwise the
    // content is shifted by -x, -y.
    if (const auto& sr = obj.scrollRectBox()) {
        Bounds b;
        Bounds local;
        local.add(0, 0);
        local.add(sr->w, sr->h);
        b.add(local, ctx.m);
        int32_t x0 = static_cast<int32_t>(std::lround(b.minX)),
                y0 = static_cast<int32_t>(std::lround(b.minY));
        int32_t x1 = static_cast<int32_t>(std::lround(b.maxX)),
                y1 = static_cast<int32_t>(std::lround(b.maxY));
        if (ctx.scissor.on) {
            x0 = std::max(x0, ctx.scissor.x);
            y0 = std::max(y0, ctx.scissor.y);
            x1 = std::min(x1, ctx.scissor.x + ctx.scissor.w);
            y1 = std::min(y1, ctx.scissor.y + ctx.scissor.h);
        }
        if (x1 <= x0 || y1 <= y0) return;
        ctx.scissor = {x0, y0, x1 - x0, y1 - y0, true};
        ctx.m = ctx.m * Affine::translation(-sr->x, -sr->y);
    }

    // A Sprite draws its graphics and then falls through to the child loop, while Shape, Bitmap
    // and OpenGLView return without walking children.
    if (auto* sp = dynamic_cast<Sprite*>(&obj)) {
        drawGraphics(*sp->graphics, ctx);
    } else if (auto* sh = dynamic_cast<Shape*>(&obj)) {
        drawGraphics(*sh->graphics, ctx);
        return;
    } else if (auto* bm = dynamic_cast<Bitmap*>(&obj)) {
        drawBitmap(*bm, ctx);
        return;
    } else if (auto* v = dynamic_cast<OpenGLView*>(&obj)) {
        drawView(*v, ctx);
        return;
    }
    // The size is read again on each pass, so children added during the walk are still reached.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj))
        for (size_t i = 0; i < c->children().size(); ++i) {
            // Hold the child: a render callback may change the tree.
            DisplayObjectRef child = c->children()[i];
            walk(*child, ctx, false, nullptr);
        }
}

// Vector commands go through the cached tessellation. DrawTiles commands are drawn afterwards, in
// their order, above every vector piece wherever they sit among the commands.
void Renderer::Impl::drawGraphics(Graphics& g, const Ctx& ctx) {
    auto cmds = g.commands();
    if (cmds.empty()) return;
    bool hasVector = false;
    for (const auto& c : cmds) {
        if (c.op == GraphicsOp::DrawTiles) continue;
        hasVector = true;
        break;
    }
    if (hasVector) {
        ShapeCache& sc = shapes[&g];
        const bool quads = device && device->drawsEllipses();
        // Tessellates again when the drawing changed, when the cache holds no pieces, or when the
        // device's ellipse support differs from the cached mode.
        if (sc.version != g.version() || sc.pieces.empty() || sc.ellipseQuads != quads) {
            tessellate(g, sc.pieces, quads);
            sc.version = g.version();
            sc.ellipseQuads = quads;
        }
        sc.used = true;
        sc.lastSurfaceDraw = surfaceDraws;
        const Tint& t = ctx.tint;
        // The fringe half-width in the drawing's own units (its mean scale undone).
        const double scale = std::sqrt(std::abs(ctx.m.a * ctx.m.d - ctx.m.b * ctx.m.c));
        // kEdgeFringe is in target pixels, so a 2x scale halves it in local units; a degenerate
        // matrix gives no fringe.
        const float fringe = scale > 0 ? float(kEdgeFringe / scale) : 0.0f;
        for (const ShapePiece& p : sc.pieces) {
            if (p.vertices.empty()) continue;
            if (p.ellipse) {
                drawEllipses(p, ctx);
                continue;
            }
            // Pieces are small; split only at the piece level.
            reserve(p.vertices.size());
            DrawBatch& b = batchFor(p.texture.get(), p.smooth || ctx.forceSmooth, p.repeat,
                                    ctx.blend, ctx, p.radial, p.focal);
            // Taken after reserve, so for a piece within the limit, base + i fits in 16 bits.
            uint16_t base = static_cast<uint16_t>(vertices.size());
            for (const LocalVertex& lv : p.vertices) {
                Vertex v;
                // Each vertex moves along its edge vector (ex, ey) by the fringe, and its texture
                // coordinate along (eu, ev) by the same amount.
                const float x = lv.x + lv.ex * fringe, y = lv.y + lv.ey * fringe;
                v.x = static_cast<float>(ctx.m.mapX(x, y));
                v.y = static_cast<float>(ctx.m.mapY(x, y));
                v.u = lv.u + lv.eu * fringe;
                v.v = lv.v + lv.ev * fringe;
                setColour(v, t, lv.r, lv.g, lv.b, lv.a);
                vertices.push_back(v);
            }
            for (uint32_t i : p.indices) indices.push_back(static_cast<uint16_t>(base + i));
            b.indexCount += static_cast<uint32_t>(p.indices.size());
        }
    }
    for (const auto& c : cmds)
        if (c.op == GraphicsOp::DrawTiles) drawTiles(c, ctx);
}

// Each ellipse of the piece as its quad in the target, grown so that it holds every pixel within
// one pixel of the ellipse's edge, with what the device needs to tell how far a pixel lies from
// that edge.
void Renderer::Impl::drawEllipses(const ShapePiece& p, const Ctx& ctx) {
    const Affine& M = ctx.m;
    const bool smooth = p.smooth || ctx.forceSmooth;
    DrawBatch* batch = nullptr;
    // Each ellipse is four vertices of its bounding quad, with corners 0 and 2 opposite; the
    // centre and radii are taken from those two corners.
    for (size_t k = 0; k + 3 < p.vertices.size(); k += 4) {
        const LocalVertex* q = &p.vertices[k];
        const double cx = (double(q[0].x) + q[2].x) / 2, cy = (double(q[0].y) + q[2].y) / 2;
        const double rx = (double(q[2].x) - q[0].x) / 2, ry = (double(q[2].y) - q[0].y) / 2;
        // L maps the ellipse's own space (the unit circle) onto its place in the target.
        const double la = M.a * rx, lb = M.b * rx, lc = M.c * ry, ld = M.d * ry;
        const double det = la * ld - lb * lc;
        // Skips ellipses that collapse to a line or a point, or whose transform is not finite.
        if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) continue;
        // The rows of L's inverse, which are the columns of its inverse transpose.
        const double ia = ld / det, ib = -lc / det, ic = -lb / det, id = la / det;
        // One target pixel moves the point in the ellipse's space by at most this much.
        const double grow = 1 + std::sqrt(ia * ia + ib * ib + ic * ic + id * id);
        const float u0 = (q[0].u + q[2].u) / 2, v0 = (q[0].v + q[2].v) / 2;
        // A new batch is needed after a flush, because the old reference no longer points into the
        // emptied list.
        if (vertices.size() + 4 > kMaxVertices) {
            reserve(4);
            batch = nullptr;
        }
        if (!batch)
            batch = &batchFor(p.texture.get(), smooth, p.repeat, ctx.blend, ctx, p.radial, p.focal,
                              true);
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const LocalVertex& lv = q[i];
            const double ex = kCorners[i][0] * grow, ey = kCorners[i][1] * grow;
            const double x = cx + ex * rx, y = cy + ey * ry;
            Vertex v;
            v.x = float(M.mapX(x, y));
            v.y = float(M.mapY(x, y));
            // The texture coordinates are pushed out from the centre by the same factor, so the
            // texture keeps its place on the ellipse.
            v.u = u0 + (lv.u - u0) * float(grow);
            v.v = v0 + (lv.v - v0) * float(grow);
            setColour(v, ctx.tint, lv.r, lv.g, lv.b, lv.a);
            // ex and ey give the corner in unit-circle space; ix to jy carry the inverse, which
            // the device uses to measure a pixel's distance from the edge.
            v.ex = float(ex);
            v.ey = float(ey);
            v.ix = float(ia);
            v.iy = float(ib);
            v.jx = float(ic);
            v.jy = float(id);
            vertices.push_back(v);
        }
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                  base, uint16_t(base + 2), uint16_t(base + 3)};
        indices.insert(indices.end(), quad, quad + 6);
        batch->indexCount += 6;
    }
}

// Each record in c.data holds x, y and a tile id, then, as the flags say, scale, rotation, r g b
// and alpha, read in that order. A partial record at the end and unknown tile ids are skipped.
void Renderer::Impl::drawTiles(const GraphicsCommand& c, const Ctx& ctx) {
    const Tilesheet& sheet = *c.sheet;
    BitmapData* tex = sheet.image().get();
    if (!tex || tex->width() == 0 || tex->height() == 0) return;
    const int32_t flags = c.flags;
    const size_t len = static_cast<size_t>(Tilesheet::recordLength(flags));
    const bool hasScale = flags & Tilesheet::TILE_SCALE;
    const bool hasRot = flags & Tilesheet::TILE_ROTATION;
    const bool hasRgb = flags & Tilesheet::TILE_RGB;
    const bool hasAlpha = flags & Tilesheet::TILE_ALPHA;
    Blend blend = ctx.blend;
    // A blend flag overrides the inherited blend for every tile of the command; Add is checked
    // first.
    if (flags & Tilesheet::TILE_BLEND_ADD)
        blend = Blend::Add;
    else if (flags & Tilesheet::TILE_BLEND_MULTIPLY)
        blend = Blend::Multiply;
    else if (flags & Tilesheet::TILE_BLEND_SCREEN)
        blend = Blend::Screen;
    const float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
    const Affine& M = ctx.m;
    const Tint& t = ctx.tint;
    const std::vector<double>& d = c.data;
    const bool smooth = c.smooth || ctx.forceSmooth;
    DrawBatch* batch = nullptr;
    for (size_t r = 0; r + len <= d.size(); r += len) {
        const Tilesheet::Tile* tile = sheet.tile(static_cast<int32_t>(d[r + 2]));
        if (!tile) continue;
        size_t k = r + 3;
        double s = hasScale ? d[k++] : 1.0;
        double rot = hasRot ? d[k++] : 0.0;
        float tr = 1, tg = 1, tb = 1, ta = 1;
        if (hasRgb) {
            tr = float(d[k]);
            tg = float(d[k + 1]);
            tb = float(d[k + 2]);
            k += 3;
        }
        if (hasAlpha) ta = float(d[k++]);
        if (vertices.size() + 4 > kMaxVertices) {
            reserve(4);
            batch = nullptr;
        }
        if (!batch) batch = &batchFor(tex, smooth, false, blend, ctx);
        // Tile transform (scale and rotation about the centre point, placed at x, y), then the
        // object's transform.
        double cs = s, sn = 0;
        // M's linear part times the tile's scaled rotation, with the translation moved to x, y, so
        // the tile's centre point (cx, cy) lands on x, y.
        if (rot != 0) {
            cs = std::cos(rot) * s;
            sn = std::sin(rot) * s;
        }
        const double x = d[r], y = d[r + 1];
        const double a = M.a * cs + M.c * sn, b = M.b * cs + M.d * sn;
        const double cc = M.a * -sn + M.c * cs, dd = M.b * -sn + M.d * cs;
        const double tx = M.a * x + M.c * y + M.tx, ty = M.b * x + M.d * y + M.ty;
        const double x0 = -tile->cx, y0 = -tile->cy, x1 = tile->w - tile->cx,
                     y1 = tile->h - tile->cy;
        // The texture coordinates are the tile's rectangle divided by the sheet's size.
        const float u0 = float(tile->x) * iw, v0 = float(tile->y) * ih;
        const float u1 = float(tile->x + tile->w) * iw, v1 = float(tile->y + tile->h) * ih;
        Vertex v;
        setColour(v, t, tr, tg, tb, ta);
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        auto put = [&](double lx, double ly, float u, float vv) {
            v.x = float(a * lx + cc * ly + tx);
            v.y = float(b * lx + dd * ly + ty);
            v.u = u;
            v.v = vv;
            vertices.push_back(v);
        };
        put(x0, y0, u0, v0);
        put(x1, y0, u1, v0);
        put(x1, y1, u1, v1);
        put(x0, y1, u0, v1);
        const uint16_t q[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                               base, uint16_t(base + 2), uint16_t(base + 3)};
        indices.insert(indices.end(), q, q + 6);
        batch->indexCount += 6;
    }
}

// One quad over the whole bitmap, w by h in local units with texture coordinates 0 to 1, coloured
// white through the tint.
void Renderer::Impl::drawBitmap(Bitmap& bm, const Ctx& ctx) {
    BitmapData* tex = bm.bitmapData.get();
    if (!tex || tex->width() == 0 || tex->height() == 0) return;
    reserve(4);
    DrawBatch& b = batchFor(tex, bm.smoothing || ctx.forceSmooth, false, ctx.blend, ctx);
    const Tint& t = ctx.tint;
    Vertex v;
    setColour(v, t, 1, 1, 1, 1);
    const uint16_t base = static_cast<uint16_t>(vertices.size());
    const double w = tex->width(), h = tex->height();
    auto put = [&](double lx, double ly, float u, float vv) {
        v.x = float(ctx.m.mapX(lx, ly));
        v.y = float(ctx.m.mapY(lx, ly));
        v.u = u;
        v.v = vv;
        vertices.push_back(v);
    };
    put(0, 0, 0, 0);
    put(w, 0, 1, 0);
    put(w, h, 1, 1);
    put(0, h, 0, 1);
    const uint16_t q[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                           base, uint16_t(base + 2), uint16_t(base + 3)};
    indices.insert(indices.end(), q, q + 6);
    b.indexCount += 6;
}

// The batch holds no triangles. Flushing at once makes the view's callback run after all earlier
// geometry, and batchFor never merges into a view batch.
void Renderer::Impl::drawView(OpenGLView& v, const Ctx& ctx) {
    // A view draws with its own GL calls into the window: never into a surface.
    if (toSurface || !v.render || !device || !device->hasGL()) return;
    DrawBatch b;
    b.view = &v;
    b.scissor = ctx.scissor;
    b.firstIndex = static_cast<uint32_t>(indices.size());
    batches.push_back(b);
    // The callback may draw anything: send what came before it, then the call itself.
    flush();
}

Renderer::Renderer() : impl_(new Impl) {}
Renderer::~Renderer() {
    delete impl_;
}

FrameData Renderer::frame() const {
    return impl_->frame();
}

// Fills the streams without a device, to be read through frame(); m replaces the root's own
// transform. Shapes this pass did not draw are dropped from the cache.
void Renderer::build(DisplayObject& root, const Affine& m, int32_t width, int32_t height) {
    Impl& I = *impl_;
    I.device = nullptr;
    I.width = width;
    I.height = height;
    I.reset();
    for (auto& [g, sc] : I.shapes) sc.used = false;
    Ctx ctx;
    I.walk(root, ctx, true, &m);
    I.stats.vertices += static_cast<int32_t>(I.vertices.size());
    I.stats.indices += static_cast<int32_t>(I.indices.size());
    // Adds what is still in the streams to what any flush has already counted.
    I.stats.drawCalls += static_cast<int32_t>(I.batches.size());
    stats_ = I.stats;
    std::erase_if(I.shapes, [](const auto& e) { return !e.second.used; });
}

// Only the latest request is kept, and it applies to the next renderStage alone.
void Renderer::captureUntil(const std::shared_ptr<OpenGLView>& until, int32_t framebuffer) {
    captureRequest() = {until, framebuffer};
}

void Renderer::renderStage(Stage& stage, RenderDevice& device, int32_t width, int32_t height) {
    Impl& I = *impl_;
    // Taken and cleared whether or not it applies, so a request never carries over to later
    // frames. The diversion is requested only when the view still exists and has a render
    // callback, the device has GL, and the frame will reach the view.
    CaptureRequest capture = std::exchange(captureRequest(), {});
    if (auto until = capture.until.lock()) {
        if (until->render && device.hasGL() && reachedByFrame(*until, stage))
            device.divertUntil(until.get(), capture.framebuffer);
    }
    I.device = &device;
    I.width = width;
    I.height = height;
    I.reset();
    for (auto& [g, sc] : I.shapes) sc.used = false;
    // The stage colour's low 24 bits with full alpha: 0x336699 clears to 0xFF336699.
    device.begin(nullptr, width, height, true, 0xFF000000u | (uint32_t(stage.color) & 0xFFFFFF));
    Ctx ctx;
    I.walk(stage, ctx, false, nullptr);
    I.flush();
    device.end();
    stats_ = I.stats;
    // Drops every cached shape this frame did not draw, including shapes drawn only into surfaces.
    std::erase_if(I.shapes, [](const auto& e) { return !e.second.used; });
    I.device = nullptr;
}

// Draws one object into target without clearing it, starting from the given matrix, colour
// transform, blend and smoothing. The clip, in target pixels, is rounded outward and cut to the
// target; an empty clip ends the device frame at once and draws nothing.
void Renderer::renderToSurface(DisplayObject& obj, const Affine& m, const ColorTransform* ct,
                               Blend blend, const Box* clip, bool smoothing, RenderDevice& device,
                               BitmapData& target) {
    Impl& I = *impl_;
    I.device = &device;
    I.width = target.width();
    I.height = target.height();
    I.reset();
    I.toSurface = true;
    // Counted so that cached shapes record the surface draw in which they were last used.
    ++I.surfaceDraws;
    device.begin(&target, target.width(), target.height(), false, 0);
    Ctx ctx;
    ctx.blend = blend;
    ctx.forceSmooth = smoothing;
    if (ct) {
        // The given colour transform replaces the default tint; walk still applies the object's
        // own colorTransform on top of it.
        ctx.tint = {float(ct->redMultiplier),  float(ct->greenMultiplier),
                    float(ct->blueMultiplier), float(ct->alphaMultiplier),
                    float(ct->redOffset),      float(ct->greenOffset),
                    float(ct->blueOffset),     float(ct->alphaOffset)};
    }
    if (clip) {
        int32_t x0 = std::max(0, int32_t(std::floor(clip->x))),
                y0 = std::max(0, int32_t(std::floor(clip->y)));
        int32_t x1 = std::min(target.width(), int32_t(std::ceil(clip->x + clip->w)));
        int32_t y1 = std::min(target.height(), int32_t(std::ceil(clip->y + clip->h)));
        if (x1 <= x0 || y1 <= y0) {
            device.end();
            I.device = nullptr;
            I.toSurface = false;
            return;
        }
        ctx.scissor = {x0, y0, x1 - x0, y1 - y0, true};
    }
    // The drawn object's own place in its parent does not count, only the given matrix.
    I.walk(obj, ctx, true, &m);
    I.flush();
    device.end();
    stats_ = I.stats;
    I.device = nullptr;
    I.toSurface = false;
    const uint64_t now = I.surfaceDraws;
    // The used flags are left alone here; a shape leaves the cache after 64 surface draws without
    // use. A shape last drawn at draw 10 is dropped from draw 75 on.
    std::erase_if(I.shapes, [now](const auto& e) {
        return e.second.lastSurfaceDraw + kSurfaceCacheDraws < now;
    });
}

}  // namespace kit
