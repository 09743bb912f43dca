#include "graphics/AbstractAnimation.h"

#include "graphics/G.h"
#include "kit/display/BitmapData.h"

namespace com::vennic::graphics {

// Reached through a box: any display seen as the interface it implements.
RT_DEFINE_BOXED(AbstractAnimation, "com.vennic.graphics.AbstractAnimation", rt::Object) {
    describeAnimationInterface(c);
}

}  // namespace com::vennic::graphics
