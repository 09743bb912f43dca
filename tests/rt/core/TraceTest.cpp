#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "rt/Runtime.h"

// Worker threads trace while a capture is active (the asset loader does): every line arrives
// whole, none is lost, and the capture ends cleanly.
TEST(Trace, LinesFromSeveralThreadsAreCapturedWhole) {
    constexpr int kThreads = 4, kLines = 500;
    rt::TraceCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                rt::trace("Worker" + std::to_string(t), i, "line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    ASSERT_EQ(capture.lines().size(), size_t(kThreads * kLines));
    std::set<std::pair<std::string, int>> seen;
    for (const auto& l : capture.lines()) {
        EXPECT_EQ(l.message, "line " + std::to_string(l.line));
        seen.insert({l.unit, l.line});
    }
    EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
}

TEST(Trace, NestedCapturesHandBackToTheOuterOne) {
    rt::TraceCapture outer;
    {
        rt::TraceCapture inner;
        rt::trace("U", 1, "inner");
        EXPECT_TRUE(inner.contains("inner"));
    }
    rt::trace("U", 2, "outer");
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0].message, "outer");
}
