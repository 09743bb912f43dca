/*
 * One mutex guards a deque of values; add signals a condition variable that blocking pops wait on.
 */
#include "kit/thread/SyncQueue.h"

namespace kit {

void SyncQueue::add(rt::Value v) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(v));
    }
    // Notified after the lock is released, so the woken taker can take the mutex at once.
    ready_.notify_one();
}

rt::Value SyncQueue::pop(bool block) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (block) {
        // The predicate is checked again after every wake, so a spurious wake, or a value already
        // taken by another thread, keeps the caller waiting.
        ready_.wait(lock, [this] { return !items_.empty(); });
    } else if (items_.empty()) {
        return {};
    }
    rt::Value v = std::move(items_.front());
    items_.pop_front();
    return v;
}

int SyncQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(items_.size());
}

RT_DEFINE_CLASS(SyncQueue, "kit.SyncQueue", rt::Object) {
    c.ctor<>();
    c.method("add", &SyncQueue::add);
    c.method("pop", &SyncQueue::pop);
}

}  // namespace kit
