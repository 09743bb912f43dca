/*
 * Declares the polygon pair contact; create constructs it in caller-supplied storage with
 * placement new, allocating nothing.
 */
#pragma once
// Contact of two polygons.

#include <new>

#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics::contacts {

class P2PolygonContact : public P2Contact {
public:
    static P2Contact* create(void* storage) { return new (storage) P2PolygonContact(); }
    void evaluate() override;
};

}  // namespace physics2d::dynamics::contacts
