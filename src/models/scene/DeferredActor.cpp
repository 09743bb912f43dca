/*
 * Registers DeferredActor with the runtime: a constructor taking type, x, y and layer, and those
 * four as fields by name.
 */
#include "models/scene/DeferredActor.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(DeferredActor, "com.vennic.models.scene.DeferredActor", rt::Object) {
    c.ctor<actor::ActorTypeRef, double, double, int32_t>();
    c.field("type", &DeferredActor::type);
    c.field("x", &DeferredActor::x);
    c.field("y", &DeferredActor::y);
    c.field("layer", &DeferredActor::layer);
}

}  // namespace com::vennic::models::scene
