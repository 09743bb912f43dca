#pragma once
// A queue of values shared between threads. `add` appends and wakes one waiting taker; `pop`
// takes the oldest value, waiting for one when asked to block, or answering null at once when
// the queue is empty and not blocking. The lock is never held while a caller's code runs.

#include <condition_variable>
#include <deque>
#include <mutex>

#include "rt/Runtime.h"

namespace kit {

class SyncQueue : public rt::Object {
    RT_CLASS(SyncQueue)
public:
    SyncQueue() = default;

    void add(rt::Value v);
    // The oldest value; with block false, null when the queue is empty.
    rt::Value pop(bool block);
    int size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<rt::Value> items_;
};

using SyncQueueRef = std::shared_ptr<SyncQueue>;

}  // namespace kit
