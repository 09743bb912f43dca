#include "models/Region.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(Region, "com.vennic.models.Region", Actor) {}

}  // namespace com::vennic::models
