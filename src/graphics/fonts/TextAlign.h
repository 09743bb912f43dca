#pragma once
// Line alignments of text labels.

#include <cstdint>

#include "rt/Runtime.h"

namespace com::vennic::graphics::fonts {

class TextAlign : public rt::Object {
    RT_CLASS(TextAlign)
public:
    static inline int32_t LEFT = 1;
    static inline int32_t RIGHT = 2;
    static inline int32_t CENTER = 3;
};

}  // namespace com::vennic::graphics::fonts
