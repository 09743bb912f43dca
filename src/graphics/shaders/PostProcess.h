#pragma once
// A post-processing pass: a direct-GL display object in the engine's shader layer that draws its
// own colour texture over the viewport through its fragment program. The engine keeps its active
// passes in order; each frame the first pass captures the frame (`capture`), and after a change of
// window size or full-screen state every pass recreates its attachments at the new size
// (`rebuild`). Passes without GL resources yet do nothing in either.

#include "kit/display/OpenGLView.h"

namespace com::vennic::graphics::shaders {

class PostProcess : public kit::OpenGLView {
    RT_CLASS(PostProcess)
public:
    PostProcess() = default;

    // Recreates the texture and the depth renderbuffer at the current stage size.
    virtual void rebuild() {}
    // Makes the pass's framebuffer the drawing target, so that the frame lands in its texture.
    virtual void capture() {}
};

using PostProcessRef = std::shared_ptr<PostProcess>;

}  // namespace com::vennic::graphics::shaders
