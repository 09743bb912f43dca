/*
 * Circle-circle contact, whose create builds it in place in storage the caller provides, sizes and
 * aligns.
 */
#pragma once
// Contact of two circles.

#include <new>

#include "physics2d/dynamics/contacts/P2Contact.h"

namespace physics2d::dynamics::contacts {

class P2CircleContact : public P2Contact {
public:
    static P2Contact* create(void* storage) { return new (storage) P2CircleContact(); }
    void evaluate() override;
};

}  // namespace physics2d::dynamics::contacts
