#pragma once
// Neighbour bits of an autotile cell: a neighbourhood is the sum of the bits of the neighbours
// that differ from the cell (0: all alike, 255: none alike).

#include <cstdint>

#include "rt/Object.h"

namespace com::vennic::models::scene {

// Never made: an Object only so that scripts and data read the bits by name.
class Autotile : public rt::Object {
    RT_CLASS(Autotile)
public:
    static constexpr int32_t NO_AUTOTILE_DATA = 0;
    static constexpr int32_t CORNER_TL = 1;
    static constexpr int32_t CORNER_TR = 2;
    static constexpr int32_t CORNER_BR = 4;
    static constexpr int32_t CORNER_BL = 8;
    static constexpr int32_t SIDE_L = 16;
    static constexpr int32_t SIDE_T = 32;
    static constexpr int32_t SIDE_R = 64;
    static constexpr int32_t SIDE_B = 128;
};

}  // namespace com::vennic::models::scene
