#pragma once
// What the tests of hostile writes by name share: the fields of a class that take a write by
// name, the values a hostile script writes to each, a by-name call that answers what escaped it
// instead of letting it end the test, and a watch that names the case that ends the run.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "rt/ClassInfo.h"
#include "rt/Value.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_SANITIZED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define HOSTILE_SANITIZED 1
#endif
#if HOSTILE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace hostile {

// A value a hostile script writes, with its text for failure messages.
struct Write {
    rt::Value value;
    std::string text;
};

// Every field and property of cls that takes a write by name (one without a setter is read-only,
// and a write to it is refused before it reaches the object).
inline std::vector<std::string> writableFields(const rt::ClassInfo& cls) {
    std::vector<std::string> names;
    for (const std::string& name : cls.fieldAndPropertyNames()) {
        const rt::FieldInfo* f = cls.findField(name);
        if (f && f->set) names.push_back(name);
    }
    return names;
}

// What a hostile script writes to a field that now reads `current`: null to an object field (or
// one that is null now); to an integer field -1, a number past any capacity and the two ends of
// the integer range; to a floating-point field -1, a number past any capacity, NaN and both
// infinities. Bools and texts are left alone.
inline std::vector<Write> hostileValues(const rt::Value& current) {
    if (current.isNull() || current.isObject()) return {{rt::Value(), "null"}};
    if (current.isInt())
        return {{rt::Value(-1), "-1"},
                {rt::Value(100000), "100000"},
                {rt::Value(std::numeric_limits<int32_t>::max()), "INT32_MAX"},
                {rt::Value(std::numeric_limits<int32_t>::min()), "INT32_MIN"}};
    if (current.isFloat())
        return {{rt::Value(-1.0), "-1.0"},
                {rt::Value(100000.0), "100000.0"},
                {rt::Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
                {rt::Value(std::numeric_limits<double>::infinity()), "+inf"},
                {rt::Value(-std::numeric_limits<double>::infinity()), "-inf"}};
    return {};
}

// Runs the call and answers what escaped it ("" when nothing did).
template <class F>
std::string escaped(F&& call) {
    try {
        call();
        return {};
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an exception of no standard type";
    }
}

// Names the case that ends the run: one that runs longer than the limit (a write that makes a
// loop endless) is stopped and named instead of ending as the test's time-out, and one that a
// sanitizer stops is named after its report. One at a time.
class CaseWatch {
public:
    explicit CaseWatch(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {
        current() = this;
#if HOSTILE_SANITIZED
        __sanitizer_set_death_callback(&CaseWatch::died);
#endif
    }
    ~CaseWatch() {
#if HOSTILE_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#endif
        current() = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    CaseWatch(const CaseWatch&) = delete;
    CaseWatch& operator=(const CaseWatch&) = delete;

    // The case that runs from now on.
    void begin(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        case_ = std::move(what);
        start_ = std::chrono::steady_clock::now();
    }

private:
    static CaseWatch*& current() {
        static CaseWatch* watch = nullptr;
        return watch;
    }

    // The process is ending on a sanitizer's report: nothing else runs, the case is read as is.
    static void died() {
        if (CaseWatch* w = current())
            std::fprintf(stderr, "The sanitizer stopped the run in case: %s\n", w->case_.c_str());
    }

    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (!done_ && !case_.empty() && std::chrono::steady_clock::now() - start_ > limit_) {
                std::fprintf(stderr, "Case still running after %lld s, stopped: %s\n",
                             static_cast<long long>(limit_.count()), case_.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string case_;
    std::chrono::steady_clock::time_point start_;
    std::thread thread_;  // last: it starts once the rest is set
};

}  // namespace hostile
