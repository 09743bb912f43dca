#pragma once
// Decides whether two fixtures may collide, by the engine's collision groups and the game's
// collision matrix.

#include <vector>

namespace physics2d::dynamics {

class P2Fixture;

class P2ContactFilter {
public:
    static constexpr int INHERIT_ID = -1000;
    static constexpr int NO_COLLISION_ID = -1;
    static constexpr int REGION_ID = -2;
    static constexpr int TERRAIN_ID = 1;

    // The game's collision matrix, row = group of fixture A, column = group of fixture B (rows
    // may differ in length; a missing row or column means no collision). While it has no rows
    // at all, groups 0 and up all collide.
    static std::vector<std::vector<bool>> collisionMap;
    // Process-wide: the matrix is shared by every world's filter, not one world's own.
    static void setCollisionMap(const std::vector<std::vector<bool>>& map) { collisionMap = map; }
    static P2ContactFilter p2_defaultFilter;

    virtual ~P2ContactFilter() = default;
    virtual bool shouldCollide(const P2Fixture* fixtureA, const P2Fixture* fixtureB) const;
    // True for no user data; otherwise the user data is taken as a fixture.
    virtual bool rayCollide(const P2Fixture* userData, const P2Fixture* fixture) const;
};

}  // namespace physics2d::dynamics
