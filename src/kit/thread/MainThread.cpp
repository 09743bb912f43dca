/*
 * Collects closures from any thread in a locked queue and runs them in batches on the main thread,
 * with the pollers and timers after each batch.
 */
#include "kit/thread/MainThread.h"

#include <mutex>
#include <vector>

#include "kit/thread/Timer.h"
#include "rt/Runtime.h"

namespace kit {

namespace {
// Kept for the whole process (never destroyed), so that workers still finishing while the
// process exits can post safely.
std::mutex& queueMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<MainThread::Task>& queue() {
    static auto* q = new std::vector<MainThread::Task>;
    return *q;
}
std::vector<MainThread::Task>& pollers() {
    static std::vector<MainThread::Task> p;
    return p;
}
}  // namespace

void MainThread::addPoller(Task poller) {
    pollers().push_back(std::move(poller));
}

void MainThread::post(Task task) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(task));
}

int MainThread::runPosted() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        // The whole queue is taken under the lock and run after the lock is released, so tasks can
        // post without blocking; what they post waits for the next call.
        batch.swap(queue());
    }
    for (auto& task : batch) {
        try {
            task();
        } catch (const rt::TextError& e) {
            rt::trace("MainThread", 0, e.text());
        }
    }
    return static_cast<int>(batch.size());
}

int MainThread::pump(int64_t nowMs) {
    int n = runPosted();
    // Indexed, with the size read each time, so that a poller added by another poller is valid and
    // runs in this same pump.
    for (size_t i = 0; i < pollers().size(); ++i) pollers()[i]();
    Timer::pollAll(nowMs);
    return n;
}

void MainThread::discardPosted() {
    // Declared before the lock, so the dropped closures are destroyed after the lock is released.
    std::vector<Task> dropped;
    std::lock_guard<std::mutex> lock(queueMutex());
    dropped.swap(queue());
}

}  // namespace kit
