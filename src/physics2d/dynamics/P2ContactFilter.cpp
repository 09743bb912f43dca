/*
 * Finds each fixture's group, using its body's group when the fixture inherits, then decides:
 * no-collision groups never collide, a region collides with anything but terrain, other negative
 * groups never collide, and groups 0 and up follow the shared matrix.
 */
#include "physics2d/dynamics/P2ContactFilter.h"

#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2Fixture.h"

namespace physics2d::dynamics {

std::vector<std::vector<bool>> P2ContactFilter::collisionMap;
P2ContactFilter P2ContactFilter::p2_defaultFilter;

namespace {
int groupOf(const P2Fixture* f) {
    return f->groupID == P2ContactFilter::INHERIT_ID ? f->getBody()->groupID : f->groupID;
}
}  // namespace

bool P2ContactFilter::shouldCollide(const P2Fixture* fixtureA, const P2Fixture* fixtureB) const {
    int gA = groupOf(fixtureA);
    if (gA == NO_COLLISION_ID) return false;
    int gB = groupOf(fixtureB);
    if (gB == NO_COLLISION_ID) return false;
    if (gA == REGION_ID) return gB != TERRAIN_ID;
    if (gB == REGION_ID) return gA != TERRAIN_ID;
    if (gA < 0 || gB < 0) return false;
    if (collisionMap.empty()) return true;
    // A group beyond the matrix's rows or beyond a row's length does not collide; for example,
    // group 7 against a 5-row matrix gives false.
    if (gA >= static_cast<int>(collisionMap.size())) return false;
    const auto& row = collisionMap[gA];
    if (gB >= static_cast<int>(row.size())) return false;
    return row[gB];
}

bool P2ContactFilter::rayCollide(const P2Fixture* userData, const P2Fixture* fixture) const {
    if (!userData) return true;
    return shouldCollide(userData, fixture);
}

}  // namespace physics2d::dynamics
