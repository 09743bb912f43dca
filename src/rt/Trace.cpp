#include "rt/Trace.h"

#include <cstdio>

namespace rt {

namespace {
TraceCapture* g_capture = nullptr;
}

void trace(std::string_view unit, int line, std::string_view message) {
    if (g_capture) {
        g_capture->add({std::string(unit), line, std::string(message)});
        return;
    }
    std::printf("%.*s:%d: %.*s\n", static_cast<int>(unit.size()), unit.data(), line,
                static_cast<int>(message.size()), message.data());
    std::fflush(stdout);
}

TraceCapture::TraceCapture() : previous_(g_capture) { g_capture = this; }
TraceCapture::~TraceCapture() { g_capture = previous_; }

bool TraceCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace rt
