#pragma once
// Opens the window of the tests that draw through GL (the SDL backend must be in use). Where no
// GL window can open, the tests are skipped, except where one is promised: under CI (CI set) or
// with SDL's offscreen driver, which renders through Mesa's llvmpipe without a display. There a
// window that does not open means a broken driver, and the tests fail rather than pass by being
// skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "kit/app/Lib.h"

namespace rendertest {

inline bool glWindowPromised() {
    const char* ci = std::getenv("CI");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (ci && *ci) || (driver && std::string_view(driver) == "offscreen");
}

}  // namespace rendertest

// In a test body or SetUp, with the arguments of kit::Lib::open.
#define OPEN_GL_WINDOW_OR_SKIP(...)                                                            \
    do {                                                                                       \
        try {                                                                                  \
            ::kit::Lib::open(__VA_ARGS__);                                                     \
        } catch (const ::rt::TextError& e) {                                                   \
            if (::rendertest::glWindowPromised())                                              \
                FAIL() << "no GL window, although this machine should have one: " << e.text(); \
            GTEST_SKIP() << "no GL window here: " << e.text();                                 \
        }                                                                                      \
    } while (0)
