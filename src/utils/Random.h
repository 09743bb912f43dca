#pragma once
// The game's one source of random numbers: a uniform generator of doubles in [0, 1). Everything
// random (the scripting API's numbers, transition effects) draws from it, so seeding it makes a
// run repeatable.

#include <cstdint>

namespace com::vennic::utils {

class Random {
public:
    // The next number r, 0 <= r < 1.
    static double next();
    // Restarts the sequence: the same seed gives the same numbers.
    static void seed(uint64_t value);
};

}  // namespace com::vennic::utils
