/*
 * Starts a std::thread at construction that calls the function once, and joins or detaches that
 * thread at destruction.
 */
#include "kit/thread/Thread.h"

#include <exception>

namespace kit {

Thread::Thread(rt::FunctionRef body) {
    // A null body starts no thread; join and the destructor then do nothing.
    if (!body) return;
    // The body is moved into the lambda, which the new thread owns for as long as it runs.
    thread_ = std::thread([body = std::move(body)] {
        try {
            body->call({});
        } catch (const rt::TextError& e) {
            rt::trace("Thread", 0, e.text());
        } catch (const std::exception& e) {
            rt::trace("Thread", 0, std::string("Uncaught error: ") + e.what());
        }
    });
}

Thread::~Thread() {
    if (!thread_.joinable()) return;
    // A body that drops the last reference to its own Thread cannot join itself.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

std::shared_ptr<Thread> Thread::create(rt::FunctionRef body) {
    return std::make_shared<Thread>(std::move(body));
}

void Thread::join() {
    // Does nothing once the thread is joined, when no thread was started, or when called from the
    // thread itself, where joining would fail.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

RT_DEFINE_CLASS(Thread, "kit.Thread", rt::Object) {
    c.staticMethod("create", &Thread::create);
    c.method("join", &Thread::join);
}

}  // namespace kit
