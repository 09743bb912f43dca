#pragma once
// The edge colliders' clip vertex: the same record as the narrow phase's, under the contacts'
// own name.

#include "physics2d/collision/ClipVertex.h"

namespace physics2d::dynamics::contacts {

class ClipVertex : public collision::ClipVertex {};

}  // namespace physics2d::dynamics::contacts
