#include "models/Background.h"

namespace com::vennic::models {

// Reached through a box: any kind of background seen as the interface it implements.
RT_DEFINE_BOXED(Background, "com.vennic.models.Background", rt::Object) {
    describeBackground(c);
}

}  // namespace com::vennic::models
