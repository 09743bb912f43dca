#pragma once
// An invisible area of a scene that reports the actors entering and leaving it.

#include "models/Actor.h"

namespace com::vennic::models {

class Region : public Actor {
    RT_CLASS(Region)
public:
    Region() { isRegion = true; }
};

using RegionRef = std::shared_ptr<Region>;

}  // namespace com::vennic::models
