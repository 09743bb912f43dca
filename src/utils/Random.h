#pragma once
// The game's one source of random numbers: a uniform generator of doubles in [0, 1). Everything
// random (the scripting API's numbers, transition effects) draws from it, so seeding it makes a
// run repeatable.

#include <cstdint>
#include <functional>

namespace com::vennic::utils {

class Random {
public:
    // The next number r, 0 <= r < 1.
    static double next();
    // Restarts the sequence: the same seed gives the same numbers.
    static void seed(uint64_t value);
    // Draws the numbers from `source` instead of the generator (tests that need given numbers);
    // an empty function restores the generator.
    static void setSource(std::function<double()> source);
};

}  // namespace com::vennic::utils
