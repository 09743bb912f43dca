/*
 * Helpers shared by the world tests: builders that put one box or circle fixture on a new body at
 * a point, a fixed-step runner, a contact-list counter, a bit-exact hash of body motion, a
 * P2ContactOwner that records every table write and counter change, and a guard that puts the
 * contact filter map and the world's static flags back. Builders return the new body so a test can
 * configure it before stepping with run.
 */
#pragma once
// Small builders and doubles shared by the world tests.

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2ContactFilter.h"
#include "physics2d/dynamics/P2ContactOwner.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "rt/Object.h"

namespace scenekit {

using namespace physics2d::dynamics;
using namespace physics2d::collision::shapes;
using physics2d::common::math::P2Vec2;

// hx and hy are half extents given to asBox, so the box is centred on (x, y); addBox(w, t, 0, 0,
// 1, 1) spans -1 to 1 on both axes. The shape is a local, so fd.shape points at it only for the
// duration of this call.
inline P2Body* addBox(P2World& w, int type, double x, double y, double hx, double hy,
                      double density = 1, double friction = 0.2) {
    P2BodyDef bd;
    bd.type = type;
    bd.position.set(x, y);
    P2Body* b = w.createBody(bd);
    P2PolygonShape box = P2PolygonShape::asBox(hx, hy);
    P2FixtureDef fd;
    fd.shape = &box;
    fd.density = density;
    fd.friction = friction;
    b->createFixture(fd);
    return b;
}

// The circle of radius r is centred on the body's origin and is given only a density, through
// createFixture2.
inline P2Body* addCircle(P2World& w, int type, double x, double y, double r, double density = 1) {
    P2BodyDef bd;
    bd.type = type;
    bd.position.set(x, y);
    P2Body* b = w.createBody(bd);
    P2CircleShape c(r);
    b->createFixture2(c, density);
    return b;
}

// Steps the world at a hundredth of a second, clearing forces after each step.
inline void run(P2World& w, int steps) {
    for (int i = 0; i < steps; ++i) {
        // Each call advances a hundredth of a second, so run(w, 100) covers one simulated second.
        w.step(0.01, 3, 3);
        // Forces a test applies before run therefore act on the first step only.
        w.clearForces();
    }
}

inline int listLength(P2World& w) {
    // Counted by walking the list rather than asking the world, so a test can check the two
    // against each other.
    int n = 0;
    for (auto* c = w.getContactList(); c; c = c->getNext()) ++n;
    return n;
}

// A hash of every body's position, angle and velocity bits.
inline std::uint64_t stateHash(P2World& w) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // The raw bits are mixed, so -0.0 and 0.0 hash differently, and bodies are visited in list
        // order, so the same states in another order give another hash.
        h = (h ^ bits) * 1099511628211ull;
    };
    for (P2Body* b = w.getBodyList(); b; b = b->getNext()) {
        mix(b->getPosition().x);
        mix(b->getPosition().y);
        mix(b->getAngle());
        mix(b->getLinearVelocity().x);
        mix(b->getLinearVelocity().y);
        mix(b->getAngularVelocity());
    }
    return h;
}

// Stands in for the engine's actors, regions and terrain: the three tables, the counters and
// region membership, recorded for inspection.
class OwnerDouble : public rt::Object, public P2ContactOwner {
public:
    // With tables false, all three has-table queries report no table.
    explicit OwnerDouble(int kind = e_actor) : kind(kind) {}
    int kind;
    bool tables = true;
    bool recycled = false;
    std::map<int, contacts::P2Contact*> contactsTable, regionTable;
    std::map<int, int> collisions;
    int contactCount = 0, collisionsCount = 0;
    std::vector<P2ContactOwner*> added, removed;

    int contactOwnerKind() const override { return kind; }
    bool hasContactTable() const override { return tables; }
    void contactTableSet(int key, contacts::P2Contact* c) override {
        // emplace leaves an existing key untouched, so a second set for the same key keeps the
        // first contact.
        contactsTable.emplace(key, c);
    }
    bool contactTableClr(int key) override { return contactsTable.erase(key) > 0; }
    bool hasRegionContactTable() const override { return tables; }
    void regionContactTableSet(int key, contacts::P2Contact* c) override {
        regionTable.emplace(key, c);
    }
    bool regionContactTableClr(int key) override { return regionTable.erase(key) > 0; }
    // Stops at the first contact the predicate accepts; an empty region table gives false.
    bool anyRegionContact(const std::function<bool(contacts::P2Contact*)>& pred) const override {
        for (auto& [k, c] : regionTable)
            if (pred(c)) return true;
        return false;
    }
    bool hasCollisionTable() const override { return tables; }
    bool collisionTableClr(int key) override { return collisions.erase(key) > 0; }
    // Deltas are summed signed, so a matching add and remove return the count to where it started.
    void addToContactCount(int d) override { contactCount += d; }
    void addToCollisionsCount(int d) override { collisionsCount += d; }
    bool isRecycled() const override { return recycled; }
    // Every call is appended in order, with no check for repeats.
    void addActor(P2ContactOwner* a) override { added.push_back(a); }
    void removeActor(P2ContactOwner* a) override { removed.push_back(a); }
};

inline void setOwner(P2Body* b, rt::Object* owner) {
    b->setUserData(owner);
    // Only fixtures already on the body get the owner; ones created afterwards keep their own user
    // data.
    for (P2Fixture* f = b->getFixtureList(); f; f = f->getNext()) f->SetUserData(owner);
}

// Restores the run-wide statics a test changes.
struct StaticsGuard {
    // Copied at construction; the destructor writes it back and sets continuous physics off and
    // warm starting on, whatever they were before.
    std::vector<std::vector<bool>> map = P2ContactFilter::collisionMap;
    ~StaticsGuard() {
        P2ContactFilter::collisionMap = map;
        P2World::m_continuousPhysics = false;
        P2World::m_warmStarting = true;
    }
};

}  // namespace scenekit
