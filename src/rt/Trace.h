#pragma once
// Diagnostic trace lines "%s:%d: %s\n" (source unit, line number, message) on standard output.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

void trace(std::string_view unit, int line, std::string_view message);

// Routes trace lines to a sink instead of standard output while it lives (for tests). Lines from
// any thread are captured one at a time; read them once the threads that trace are done.
class TraceCapture {
public:
    struct Line {
        std::string unit;
        int line;
        std::string message;
    };
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // True when some captured message contains `text`.
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }
    void add(Line l) { lines_.push_back(std::move(l)); }

private:
    std::vector<Line> lines_;
    TraceCapture* previous_;
};

}  // namespace rt
