#pragma once
// Base of the simple collision mode's shapes: the parent actor's whole box.

#include "rt/Runtime.h"

namespace com::vennic::models::collision {

class Mask : public rt::Object {
    RT_CLASS(Mask)
public:
    Mask() = default;

    rt::Value parent;  // the actor the mask belongs to
    bool solid = true;
    int32_t groupID = 0;
};

using MaskRef = std::shared_ptr<Mask>;

}  // namespace com::vennic::models::collision
