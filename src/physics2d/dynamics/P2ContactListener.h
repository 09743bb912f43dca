#pragma once
// Told when fixtures start and stop touching. The default listener gives each new contact a key
// (0 to 5000, then again from 0) and keeps the owners' contact tables and region membership.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/dynamics/P2ContactImpulse.h"

namespace physics2d::dynamics {

namespace contacts {
class P2Contact;
}

class P2ContactListener {
public:
    static constexpr int KEY_LIMIT = 5000;
    // The next contact key; shared by all worlds and never reset.
    static int KEY_LOCK;
    static P2ContactListener p2_defaultListener;

    virtual ~P2ContactListener() = default;
    virtual void beginContact(contacts::P2Contact* contact);
    virtual void endContact(contacts::P2Contact* contact);
    virtual void preSolve(contacts::P2Contact*, const collision::P2Manifold*) {}
    virtual void postSolve(contacts::P2Contact*, const P2ContactImpulse&) {}

    // Gives the contact the next key that no other touching contact holds, so that owner tables
    // keyed by contact keys never hold two live contacts under one key.
    static int takeKey(contacts::P2Contact* contact);
    // Frees the contact's key when it stops touching or goes away.
    static void releaseKey(contacts::P2Contact* contact);
};

}  // namespace physics2d::dynamics
