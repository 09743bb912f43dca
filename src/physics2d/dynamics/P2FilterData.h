#pragma once
// Category, mask and group index that fixtures carry and copy (the contact filter decides by
// the engine's group ids instead).

namespace physics2d::dynamics {

class P2FilterData {
public:
    int categoryBits = 1;
    int maskBits = 0xFFFF;
    int groupIndex = 0;

    P2FilterData copy() const { return *this; }
};

}  // namespace physics2d::dynamics
