#pragma once
// Turns the display list into one vertex stream per frame: a single walk of the tree, vector
// shapes tessellated on the CPU (cached per Graphics until it changes), tiles and bitmaps as
// quads, consecutive draws that share texture, smoothing, blend, colour matrix and scissor merged
// into one batch. scrollRect becomes a scissor box plus a translation. The streams are kept
// between frames, so a steady frame does not allocate.

#include <memory>
#include <vector>

#include "kit/display/DisplayObject.h"
#include "kit/render/Vertex.h"

namespace kit {

class RenderDevice;
class Graphics;
class Stage;
class OpenGLView;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the frame of the stage (width x height pixels) and draws it through the device.
    void renderStage(Stage& stage, RenderDevice& device, int32_t width, int32_t height);
    // Draws obj with the transform m into the surface through the device, blending over what is
    // there (the surface is not cleared).
    void renderToSurface(DisplayObject& obj, const Affine& m, const ColorTransform* ct, Blend blend,
                         const Box* clip, bool smoothing, RenderDevice& device, BitmapData& target);

    // Asks that the next stage frame, from its start up to the GL view `until`, be drawn into the
    // GL framebuffer `framebuffer` (the window's size and orientation, cleared) rather than into
    // the window; from the view on the frame goes to the window. A view that the frame will not
    // reach (off the stage, hidden, transparent) diverts nothing. The request lapses with the
    // next stage frame, whichever renderer draws it.
    static void captureUntil(const std::shared_ptr<OpenGLView>& until, int32_t framebuffer);

    // Builds the streams for a tree without drawing (used by the benchmark and tests); the root
    // is drawn with the transform m.
    void build(DisplayObject& root, const Affine& m, int32_t width, int32_t height);

    struct Stats {
        int32_t drawCalls = 0;
        int32_t vertices = 0;
        int32_t indices = 0;
    };
    // Counts of the last frame.
    const Stats& stats() const { return stats_; }
    // The streams of the last build (valid until the next one).
    FrameData frame() const;

    struct Impl;

private:
    Impl* impl_;
    Stats stats_;
};

}  // namespace kit
