#include "rt/Trace.h"

#include <cstdio>
#include <mutex>

#include "rt/TraceBuffer.h"

namespace rt {

namespace {
// Trace lines may come from worker threads (the asset catalogue's loader): one line is written or
// captured at a time, and a capture is set up and taken down under the same lock.
std::mutex g_lock;
TraceCapture* g_capture = nullptr;
thread_local TraceBuffer* t_buffer = nullptr;
}  // namespace

void trace(std::string_view unit, int line, std::string_view message) {
    if (t_buffer) {
        t_buffer->add({std::string(unit), line, std::string(message)});
        return;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_capture) {
        g_capture->add({std::string(unit), line, std::string(message)});
        return;
    }
    std::printf("%.*s:%d: %.*s\n", static_cast<int>(unit.size()), unit.data(), line,
                static_cast<int>(message.size()), message.data());
    std::fflush(stdout);
}

TraceCapture::TraceCapture() {
    std::lock_guard<std::mutex> hold(g_lock);
    previous_ = g_capture;
    g_capture = this;
}

TraceCapture::~TraceCapture() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_capture = previous_;
}

TraceBuffer::TraceBuffer() : previous_(t_buffer) {
    t_buffer = this;
}

TraceBuffer::~TraceBuffer() {
    t_buffer = previous_;
}

void traceLines(const std::vector<TraceCapture::Line>& lines) {
    for (const auto& l : lines) trace(l.unit, l.line, l.message);
}

bool TraceCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace rt
