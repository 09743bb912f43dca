#pragma once
// The start-up measurement's setting: with CLATTER_EXIT_AFTER_FIRST_FRAME set in the environment,
// a program writes the monotonic time at which its first frame was presented to its standard
// error and ends. bench_startup starts the game and its floor program this way and reads that
// line; the clock is the system-wide monotonic one, so the time is comparable with the moment the
// bench started the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kit::FirstFrame {

inline constexpr const char* VARIABLE = "CLATTER_EXIT_AFTER_FIRST_FRAME";
inline constexpr const char* MARKER = "first-frame-ns ";

inline int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline bool exitAsked() {
    const char* v = std::getenv(VARIABLE);
    return v && *v && *v != '0';
}

inline void report() {
    std::fprintf(stderr, "%s%lld\n", MARKER, static_cast<long long>(monotonicNs()));
    std::fflush(stderr);
}

}  // namespace kit::FirstFrame
