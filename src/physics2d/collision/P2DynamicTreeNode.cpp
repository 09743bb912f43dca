/*
 * Defines the shared counter that each node's constructor draws its id from.
 */
#include "physics2d/collision/P2DynamicTreeNode.h"

namespace physics2d::collision {

int P2DynamicTreeNode::currentID = 0;

}  // namespace physics2d::collision
