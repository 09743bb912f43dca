#pragma once
// Trace lines held back: work done off the main thread keeps its lines, and they are traced
// later, where the work's result is taken, in the order a single thread would have traced them.
#include <vector>

#include "rt/Trace.h"

namespace rt {

// While it lives, holds the trace lines of the thread that made it instead of writing or
// capturing them.
class TraceBuffer {
public:
    using Line = TraceCapture::Line;
    TraceBuffer();
    ~TraceBuffer();
    TraceBuffer(const TraceBuffer&) = delete;
    TraceBuffer& operator=(const TraceBuffer&) = delete;

    std::vector<Line> take() { return std::move(lines_); }
    void add(Line l) { lines_.push_back(std::move(l)); }

private:
    std::vector<Line> lines_;
    TraceBuffer* previous_;
};

// Traces held lines, in their order.
void traceLines(const std::vector<TraceCapture::Line>& lines);

}  // namespace rt
