#include "graphics/shaders/PostProcess.h"

namespace com::vennic::graphics::shaders {

RT_DEFINE_CLASS(PostProcess, "com.vennic.graphics.shaders.PostProcess", kit::OpenGLView) {
    c.ctor<>();
    c.method("rebuild", &PostProcess::rebuild);
    c.method("capture", &PostProcess::capture);
}

}  // namespace com::vennic::graphics::shaders
