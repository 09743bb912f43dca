#pragma once
// The simplex of a previous distance query on the same pair, used to warm-start the next one.

namespace physics2d::collision {

class P2SimplexCache {
public:
    double metric = 0;
    int count = 0;
    int indexA[3] = {0, 0, 0};
    int indexB[3] = {0, 0, 0};
};

}  // namespace physics2d::collision
