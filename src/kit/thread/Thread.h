#pragma once
// A thread running a runtime Function. The thread is joined when the Thread object goes (or by
// `join`), so no thread outlives its owner. A TextError thrown by the body is traced; any other
// exception is traced with its message as well, since nothing could catch it on that thread.

#include <thread>

#include "rt/Runtime.h"

namespace kit {

class Thread : public rt::Object {
    RT_CLASS(Thread)
public:
    explicit Thread(rt::FunctionRef body);
    ~Thread() override;

    // Starts a new thread calling `body` without arguments.
    static std::shared_ptr<Thread> create(rt::FunctionRef body);

    void join();
    bool joinable() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

using ThreadRef = std::shared_ptr<Thread>;

}  // namespace kit
