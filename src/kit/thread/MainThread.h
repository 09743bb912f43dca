#pragma once
// Work handed to the main thread. Worker threads (web requests, asset loads) post closures here;
// the stage's per-frame hook calls `pump`, which runs every closure posted before it started, in
// the order posted, then the registered pollers (the mixer's delivery of finished sounds), then
// the due repeating timers. Closures posted while `pump` runs wait for the next frame.

#include <cstdint>
#include <functional>

namespace kit {

class MainThread {
public:
    using Task = std::function<void()>;

    // Thread-safe.
    static void post(Task task);
    // Main thread: runs the tasks posted so far and the timers due at `nowMs` (the stage's clock).
    // Returns the number of tasks run.
    static int pump(int64_t nowMs);
    // Main thread: adds a function that every `pump` calls (kept for the process).
    static void addPoller(Task poller);
    // Main thread: runs the posted tasks only.
    static int runPosted();
    // Drops every task not yet run (for tests that tear down between cases).
    static void discardPosted();
};

}  // namespace kit
