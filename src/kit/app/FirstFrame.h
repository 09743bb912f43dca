#pragma once
// The start-up measurement's setting: with CLATTER_EXIT_AFTER_FIRST_FRAME set in the environment,
// a program writes the monotonic time at which its first frame was presented, and the processor
// time its main thread had used by then, to its standard error and ends. bench_startup starts the
// game and its floor program this way and reads that line; the clock is the system-wide monotonic
// one, so the time is comparable with the moment the bench started the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kit::FirstFrame {

inline constexpr const char* VARIABLE = "CLATTER_EXIT_AFTER_FIRST_FRAME";
inline constexpr const char* MARKER = "first-frame-ns ";
inline constexpr const char* CPU_MARKER = " main-cpu-ns ";

inline int64_t clockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline int64_t monotonicNs() {
    return clockNs(CLOCK_MONOTONIC);
}

inline bool exitAsked() {
    const char* v = std::getenv(VARIABLE);
    return v && *v && *v != '0';
}

inline void report() {
    const int64_t shown = monotonicNs();
    std::fprintf(stderr, "%s%lld%s%lld\n", MARKER, static_cast<long long>(shown), CPU_MARKER,
                 static_cast<long long>(clockNs(CLOCK_THREAD_CPUTIME_ID)));
    std::fflush(stderr);
}

}  // namespace kit::FirstFrame
