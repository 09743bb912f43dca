/*
 * Reports whether GL views can draw, and registers the view class with the runtime with its render
 * callback as a field.
 */
#include "kit/display/OpenGLView.h"

#include "kit/app/Lib.h"
#include "kit/backend/Backend.h"
#include "kit/render/RenderDevice.h"

namespace kit {

bool OpenGLView::isSupported() {
    Backend* b = Lib::backend();
    return b && b->device() && b->device()->hasGL();
}

RT_DEFINE_CLASS(OpenGLView, "kit.OpenGLView", DisplayObject) {
    c.ctor<>();
    c.field("render", &OpenGLView::render);
}

}  // namespace kit
