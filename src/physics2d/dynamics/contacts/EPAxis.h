#pragma once
// A candidate separating axis of the edge-polygon collider.

namespace physics2d::dynamics::contacts {

// Axis kinds: none found, the edge's normal, a polygon face normal.
enum class Type { UNKNOWN, EDGE_A, EDGE_B };

class EPAxis {
public:
    Type type = Type::UNKNOWN;
    int index = 0;
    double separation = 0;
};

}  // namespace physics2d::dynamics::contacts
