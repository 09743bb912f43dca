#pragma once
// What the contact listener needs of the objects that own fixtures (actors, regions and terrain).
// The engine's actor classes implement it; a fixture whose user data does not is skipped by the
// listener.

#include <functional>

namespace physics2d::dynamics {

namespace contacts {
class P2Contact;
}

class P2ContactOwner {
public:
    static constexpr int e_actor = 0;
    static constexpr int e_region = 1;
    static constexpr int e_terrain = 2;

    virtual ~P2ContactOwner() = default;
    virtual int contactOwnerKind() const = 0;

    // Solid contacts by key. set never replaces an existing pair; clr reports whether one was
    // removed. has... is false when the owner keeps no such table.
    virtual bool hasContactTable() const = 0;
    virtual void contactTableSet(int key, contacts::P2Contact* contact) = 0;
    virtual bool contactTableClr(int key) = 0;
    // Contacts with regions by key.
    virtual bool hasRegionContactTable() const = 0;
    virtual void regionContactTableSet(int key, contacts::P2Contact* contact) = 0;
    virtual bool regionContactTableClr(int key) = 0;
    // True when pred holds for one of the contacts in the region-contact table.
    virtual bool anyRegionContact(const std::function<bool(contacts::P2Contact*)>& pred) const = 0;
    // Collision records by key.
    virtual bool hasCollisionTable() const = 0;
    virtual bool collisionTableClr(int key) = 0;
    virtual void addToContactCount(int delta) = 0;
    virtual void addToCollisionsCount(int delta) = 0;
    virtual bool isRecycled() const = 0;
    // Region membership (regions only).
    virtual void addActor(P2ContactOwner* actor) = 0;
    virtual void removeActor(P2ContactOwner* actor) = 0;
};

}  // namespace physics2d::dynamics
