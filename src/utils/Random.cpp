#include "utils/Random.h"

#include <random>

namespace com::vennic::utils {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
std::function<double()>& source() {
    static std::function<double()> s;
    return s;
}
}  // namespace

double Random::next() {
    if (source()) return source()();
    // 53 random bits over 2^53: every value is exact and strictly below 1.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

void Random::seed(uint64_t value) {
    generator().seed(value);
}

void Random::setSource(std::function<double()> s) {
    source() = std::move(s);
}

}  // namespace com::vennic::utils
