#pragma once
// An integer rectangle relative to the parent actor's collision corner.

#include "models/collision/Mask.h"

namespace com::vennic::models::collision {

class Hitbox : public Mask {
    RT_CLASS(Hitbox)
public:
    explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0, bool solid = true,
                    int32_t groupID = 0);

    int32_t _width;
    int32_t _height;
    int32_t _x;
    int32_t _y;
};

using HitboxRef = std::shared_ptr<Hitbox>;

}  // namespace com::vennic::models::collision
