#include "physics2d/common/P2Settings.h"

#include <cmath>

#include "rt/TextError.h"

namespace physics2d::common {

double P2Settings::p2MixFriction(double friction1, double friction2) {
    return std::sqrt(friction1 * friction2);
}

double P2Settings::p2MixRestitution(double restitution1, double restitution2) {
    return restitution1 > restitution2 ? restitution1 : restitution2;
}

void P2Settings::p2Assert(bool a) {
    if (!a) throw rt::TextError("Assertion Failed");
}

}  // namespace physics2d::common
