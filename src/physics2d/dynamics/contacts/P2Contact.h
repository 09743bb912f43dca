#pragma once
// One contact per overlapping, filtered pair of fixtures: its narrow phase, touching state,
// warm-start impulses and the engine's contact key.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/collision/P2TOIInput.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/common/math/P2Sweep.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"

namespace physics2d::dynamics {
class P2Fixture;
class P2ContactListener;
}  // namespace physics2d::dynamics

namespace physics2d::dynamics::contacts {

class P2Contact {
public:
    static constexpr int e_sensorFlag = 1;
    static constexpr int e_continuousFlag = 2;
    static constexpr int e_islandFlag = 4;
    static constexpr int e_toiFlag = 8;
    static constexpr int e_touchingFlag = 16;
    static constexpr int e_enabledFlag = 32;
    static constexpr int e_filterFlag = 64;

    // The island search reads an edge's body and contact and the contact's flags: with both edges
    // beside the flags, whichever edge it comes through shares the contact's first cache line
    // with them (contacts start on a line).
    P2ContactEdge m_nodeB;
    int m_flags = 0;
    P2ContactEdge m_nodeA;
    P2Contact* m_prev = nullptr;
    P2Contact* m_next = nullptr;
    P2Fixture* m_fixtureA = nullptr;
    P2Fixture* m_fixtureB = nullptr;
    collision::P2Manifold* m_manifold = &m_manifolds[0];
    collision::P2Manifold* m_oldManifold = &m_manifolds[1];
    double m_toi = 0;
    int key = 0;

    P2Contact() = default;
    virtual ~P2Contact() = default;
    P2Contact(const P2Contact&) = delete;
    P2Contact& operator=(const P2Contact&) = delete;

    collision::P2Manifold* getManifold() const { return m_manifold; }
    // Fills wm from the current manifold; an empty manifold leaves it as it was.
    void getWorldManifold(collision::P2WorldManifold& wm) const;
    bool isTouching() const { return (m_flags & e_touchingFlag) == e_touchingFlag; }
    bool isContinuous() const { return (m_flags & e_continuousFlag) == e_continuousFlag; }
    void setSensor(bool sensor) { setFlag(e_sensorFlag, sensor); }
    bool isSensor() const { return (m_flags & e_sensorFlag) == e_sensorFlag; }
    void setEnabled(bool flag) { setFlag(e_enabledFlag, flag); }
    bool isEnabled() const { return (m_flags & e_enabledFlag) == e_enabledFlag; }
    P2Contact* getNext() const { return m_next; }
    P2Fixture* getFixtureA() const { return m_fixtureA; }
    P2Fixture* getFixtureB() const { return m_fixtureB; }
    void flagForFiltering() { m_flags |= e_filterFlag; }
    // Sets the touching flag and the copy of it that each body keeps beside its edge.
    void setTouching(bool touching) {
        if (touching != isTouching()) markTouching(touching);
        setFlag(e_touchingFlag, touching);
    }
    virtual void reset(P2Fixture* fixtureA = nullptr, P2Fixture* fixtureB = nullptr);
    void update(P2ContactListener* listener);
    virtual void evaluate() {}
    double computeTOI(const common::math::P2Sweep& sweepA, const common::math::P2Sweep& sweepB);

    void setFlag(int flag, bool on) {
        if (on)
            m_flags |= flag;
        else
            m_flags &= ~flag;
    }

private:
    // Sets the bodies' copies of the touching state.
    void markTouching(bool touching);

    collision::P2Manifold m_manifolds[2];
};

}  // namespace physics2d::dynamics::contacts
