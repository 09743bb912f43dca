/*
 * Defines the throw that p2Assert reaches when its argument is false.
 */
#include "physics2d/common/P2Settings.h"

#include "rt/TextError.h"

namespace physics2d::common {

void P2Settings::assertionFailed() {
    throw rt::TextError("Assertion Failed");
}

}  // namespace physics2d::common
