#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"

namespace com::vennic::models {

using physics2d::dynamics::P2Body;

namespace {
constexpr double RAD_TO_DEG = 57.29577951308402;
constexpr double DEG_TO_RAD = 0.01745329251994278;

double toPhysical(double v) {
    return Engine::toPhysicalUnits(v);
}
double toPixels(double v) {
    return Engine::toPixelUnits(v);
}
int32_t floorInt(double v) {
    return static_cast<int32_t>(std::floor(v));
}
double wholePixel(double v) {
    return std::floor(v + 0.5);
}

// Every contact of the body is ended through the world's contact listener.
void endContacts(P2Body* body) {
    if (!body || !body->getWorld()) return;
    auto* listener = body->getWorld()->m_contactManager.m_contactListener;
    if (!listener) return;
    for (auto* edge = body->getContactList(); edge;) {
        auto* next = edge->next;
        listener->endContact(edge->contact);
        edge = next;
    }
}
}  // namespace

}  // namespace com::vennic::models
