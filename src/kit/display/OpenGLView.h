#pragma once
// A display object whose content is drawn by its own GL code: while the frame is drawn, `render`
// is called with the viewport (a Rectangle in window pixels) at the object's place in the order.

#include "kit/display/DisplayObject.h"

namespace kit {

class OpenGLView : public DisplayObject {
    RT_CLASS(OpenGLView)
public:
    OpenGLView() = default;

    // Whether GL views can draw (a GL context exists).
    static bool isSupported();

    // Called with one argument, the viewport Rectangle; may be null.
    rt::FunctionRef render;
};

using OpenGLViewRef = std::shared_ptr<OpenGLView>;

}  // namespace kit
