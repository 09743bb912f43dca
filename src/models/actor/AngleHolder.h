#pragma once
// The target of an actor's angle tweens: the tween writes `angle` (degrees) and the actor copies
// it each step while the tween runs.

#include "rt/Runtime.h"

namespace com::vennic::models::actor {

class AngleHolder : public rt::Object {
    RT_CLASS(AngleHolder)
public:
    AngleHolder() = default;
    double angle = 0;
};

using AngleHolderRef = std::shared_ptr<AngleHolder>;

}  // namespace com::vennic::models::actor
