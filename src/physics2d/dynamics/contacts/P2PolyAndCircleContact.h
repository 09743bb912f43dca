#pragma once
// Contact of a polygon (fixture A) and a circle (fixture B).

#include <new>

#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics::contacts {

class P2PolyAndCircleContact : public P2Contact {
public:
    static P2Contact* create(void* storage) { return new (storage) P2PolyAndCircleContact(); }
    void reset(P2Fixture* fixtureA = nullptr, P2Fixture* fixtureB = nullptr) override;
    void evaluate() override;
};

}  // namespace physics2d::dynamics::contacts
