#pragma once
// Base of the simple collision mode's shapes: the parent actor's whole collision box.
//
// Two masks are tested through `collide`, which picks the pairwise test by the other mask's
// class from this mask's `_check` table and, when this table has none, runs the other mask's
// test for this mask's class. A successful test leaves on the masks which shape was hit
// (`lastCheckedMask`), where it lies (`lastBounds`) and the group of the shape on the other side
// (`lastColID`); the simple collision movement reads these to fill its collision records.
// Box overlaps are strict: boxes that only share an edge do not collide.

#include <array>
#include <string>
#include <vector>

#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "rt/Runtime.h"

namespace com::vennic::models {
class Actor;
}

namespace com::vennic::models::collision {

class Hitbox;
class Masklist;
class Pixelmask;
class CollisionInfo;

class Mask : public rt::Object {
    RT_CLASS(Mask)
public:
    // The classes a `_check` table is keyed by.
    enum Kind { MASK = 0, HITBOX, MASKLIST, PIXELMASK, GRID, KIND_COUNT };
    // A pairwise test run on `self` (the table's owner) with the other mask.
    using Test = bool (*)(Mask& self, Mask& other);
    using CheckTable = std::array<Test, KIND_COUNT>;

    Mask();

    Actor* parent = nullptr;   // the actor the mask belongs to (it owns the mask)
    int32_t groupID = 0;       // -1000 stands for the parent's group
    Masklist* list = nullptr;  // the list holding this mask (it owns the mask), or none
    kit::Rectangle lastBounds;
    Mask* lastCheckedMask = nullptr;
    int32_t lastColID = -1;
    bool solid = true;
    std::vector<int32_t> collideTypes;
    std::string _class;
    Kind kind = MASK;
    const CheckTable* _check;

    // Raises "Mask must be attached to a parent Entity" without a parent.
    virtual bool collide(Mask& other);
    virtual bool collideMask(Mask& other);
    virtual bool collideMasklist(Masklist& other);
    virtual void assignTo(Actor* parent);
    virtual void debugDraw() {}
    virtual void update() {}
    // Projects the parent's box on the axis into info's min and max.
    virtual void projectMask(const kit::Point& axis, CollisionInfo& info);

    // Whether the two boxes overlap with some area (touching edges do not).
    static bool overlaps(double ax, double ay, double aw, double ah, double bx, double by,
                         double bw, double bh) {
        return ax < bx + bw && ax + aw > bx && ay < by + bh && ay + ah > by;
    }

protected:
    void setClass(Kind k, const char* dottedName, const CheckTable* table) {
        kind = k;
        _class = dottedName;
        _check = table;
    }
    static const CheckTable maskChecks;    // Mask
    static const CheckTable hitboxChecks;  // Hitbox, Masklist
    static const CheckTable fullChecks;    // Grid, Pixelmask
};

using MaskRef = std::shared_ptr<Mask>;

// A pairwise test offered by name: the other mask comes as a reference, and none answers false.
template <class Self, class Other, bool (Self::*Test)(Other&)>
bool testByName(Self& self, const std::shared_ptr<Other>& other) {
    return other && (self.*Test)(*other);
}

}  // namespace com::vennic::models::collision
