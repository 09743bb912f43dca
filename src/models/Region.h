#pragma once
// An invisible area of a scene that reports the actors entering and leaving it.

#include "models/Actor.h"

namespace com::vennic::models {

class Region : public Actor {
    RT_CLASS(Region)
public:
    Region() { isRegion = true; }

    // (actor, list) for each actor that entered / left the region in a step.
    rt::ListRef whenActorEntersListeners = rt::List::make();
    rt::ListRef whenActorExitsListeners = rt::List::make();
};

using RegionRef = std::shared_ptr<Region>;

}  // namespace com::vennic::models
