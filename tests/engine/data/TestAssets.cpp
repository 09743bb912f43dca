// Registers the fixture's game configuration before any test runs, as the game registers its
// classes at start.
#include "FixtureAssets.h"

namespace {
const bool registered = (rt::registerClasses<scripts::MyAssets>(), true);
}  // namespace
