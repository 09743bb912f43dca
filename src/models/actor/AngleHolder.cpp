/*
 * Registers AngleHolder by name with a no-argument constructor and its angle field.
 */
#include "models/actor/AngleHolder.h"

namespace com::vennic::models::actor {

RT_DEFINE_CLASS(AngleHolder, "com.vennic.models.actor.AngleHolder", rt::Object) {
    c.ctor<>();
    c.field("angle", &AngleHolder::angle);
}

}  // namespace com::vennic::models::actor
