#pragma once
// An actor to be created when the next scene has loaded.

#include "models/actor/ActorType.h"

namespace com::vennic::models::scene {

class DeferredActor : public rt::Object {
    RT_CLASS(DeferredActor)
public:
    DeferredActor(actor::ActorTypeRef type, double x, double y, int32_t layer)
        : type(std::move(type)), x(x), y(y), layer(layer) {}
    actor::ActorTypeRef type;
    double x;
    double y;
    int32_t layer;
};

}  // namespace com::vennic::models::scene
