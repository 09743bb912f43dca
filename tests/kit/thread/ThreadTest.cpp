/*
 * Checks the threading kit from outside: a queue that hands values between threads in order,
 * worker threads whose errors are traced rather than fatal, tasks posted from any thread that run
 * only when the main thread pumps, and timers driven by the stage clock. Each test drives these
 * pieces only through their public calls and checks the order and count of what ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kit/thread/MainThread.h"
#include "kit/thread/SyncQueue.h"
#include "kit/thread/Thread.h"
#include "kit/thread/Timer.h"

using rt::Value;

TEST(SyncQueue, NonBlockingPopOnEmptyGivesNullAndValuesComeOutInOrder) {
    kit::SyncQueue q;
    EXPECT_TRUE(q.pop(false).isNull());
    q.add(Value("WORK"));
    q.add(Value(7));
    q.add(Value());  // a null value is a value like any other
    EXPECT_EQ(q.pop(false).asText(), "WORK");
    EXPECT_EQ(q.pop(false).asInt(), 7);
    // The stored null still counts toward the size, so the null popped next is that value and not
    // the empty-queue answer; the size of 0 afterwards confirms it.
    EXPECT_EQ(q.size(), 1);
    EXPECT_TRUE(q.pop(false).isNull());
    EXPECT_EQ(q.size(), 0);
}

TEST(SyncQueue, BlockingPopWaitsForAProducerThread) {
    // Both queues are shared pointers captured by value, so the worker keeps them alive for as
    // long as it runs.
    auto requests = std::make_shared<kit::SyncQueue>();
    auto results = std::make_shared<kit::SyncQueue>();
    // A worker shaped like the asset loader: answers each request until told to exit.
    auto worker = kit::Thread::create(rt::fn([requests, results]() {
        for (;;) {
            Value v = requests->pop(true);
            // Only the text "EXIT" ends the loop; every other value is read as an int and doubled.
            if (v.isText() && v.asText() == "EXIT") return;
            results->add(Value(v.asInt() * 2));
        }
    }));
    for (int i = 1; i <= 100; ++i) requests->add(Value(i));
    // With one worker taking requests first in, first out, results arrive as 2, 4, … 200; each
    // blocking pop waits for the worker's next answer.
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(results->pop(true).asInt(), 2 * i);
    requests->add(Value("EXIT"));
    worker->join();
    // A joined thread is no longer joinable.
    EXPECT_FALSE(worker->joinable());
}

TEST(Thread, AnErrorInTheBodyIsTracedNotFatal) {
    // The capture collects trace lines written while it lives, including those from the worker
    // thread; the test passes only if join returns normally after the throw.
    rt::TraceCapture trace;
    {
        auto t = kit::Thread::create(rt::fn([]() { throw rt::TextError("worker broke"); }));
        t->join();
    }
    EXPECT_TRUE(trace.contains("worker broke"));
}

TEST(MainThread, PostedTasksRunOnPumpInOrderAndLateOnesWaitAFrame) {
    // Clears tasks left by earlier tests so the counts returned by runPosted are exact.
    kit::MainThread::discardPosted();
    std::vector<int> seen;
    std::thread producer([&] {
        for (int i = 0; i < 3; ++i) kit::MainThread::post([&seen, i] { seen.push_back(i); });
    });
    producer.join();
    // The producer is joined before this check, so its three posts are queued but none has run.
    EXPECT_TRUE(seen.empty()) << "nothing runs before the pump";
    kit::MainThread::post([&] {
        seen.push_back(10);
        // This task is posted while runPosted is running, so it waits for the next call: the first
        // call runs 3 + 1 = 4 tasks and the second runs only this one.
        kit::MainThread::post([&] { seen.push_back(11); });
    });
    EXPECT_EQ(kit::MainThread::runPosted(), 4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(kit::MainThread::runPosted(), 1);
    EXPECT_EQ(seen.back(), 11);
}

TEST(Timer, RepeatsEveryDelayOnTheStageClockAndSkipsMissedRuns) {
    int runs = 0;
    auto timer = kit::Timer::every(2000, rt::fn([&runs]() { ++runs; }), 0);
    struct Case {
        int64_t now;
        int runsAfter;
    };
    // Due at 2000, 4000; a frame at 9000 runs once, the next is due at 11000.
    for (Case c : {Case{1999, 0}, Case{2000, 1}, Case{3999, 1}, Case{4000, 2}, Case{9000, 3},
                   Case{10999, 3}, Case{11000, 4}}) {
        // pump takes the stage clock in milliseconds and runs every timer that is due by then.
        kit::MainThread::pump(c.now);
        EXPECT_EQ(runs, c.runsAfter) << "at " << c.now;
    }
    timer->stop();
    kit::MainThread::pump(20000);
    EXPECT_EQ(runs, 4) << "a stopped timer does not run";
}

TEST(Timer, AnActionMayStopItsOwnTimer) {
    int runs = 0;
    kit::TimerRef timer;
    // The action captures timer by reference, so it sees the ref assigned here by the time pollAll
    // first runs it.
    timer = kit::Timer::every(10, rt::fn([&]() {
                                  ++runs;
                                  timer->stop();
                              }),
                              0);
    kit::Timer::pollAll(10);
    // At 20 the timer would be due again, but the stop inside its first run keeps it from running.
    kit::Timer::pollAll(20);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer->running());
    timer.reset();
}
