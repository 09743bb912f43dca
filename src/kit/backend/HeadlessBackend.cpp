/*
 * Drives the test backend: waitUntil advances the manual clock but stops at any timed input due
 * sooner, and poll hands out due timed records, then directly injected ones, then one Quit.
 */
#include "kit/backend/HeadlessBackend.h"

#include <algorithm>

namespace kit {

bool HeadlessBackend::open(const WindowConfig& config) {
    config_ = config;
    opened_ = true;
    return true;
}

void HeadlessBackend::waitUntil(double t) {
    // Input scheduled before the deadline wakes the loop at its own time.
    if (!timed_.empty() && timed_.front().first < t) t = std::max(now_, timed_.front().first);
    // The clock never moves back: with now 10, a record due at 5 and t 20, t becomes 10 and
    // nothing changes.
    if (t > now_) now_ = t;
}

void HeadlessBackend::injectAt(double t, InputRecord r) {
    // upper_bound puts a record after others with the same time, so they arrive in injection
    // order.
    auto at = std::upper_bound(timed_.begin(), timed_.end(), t,
                               [](double v, const auto& e) { return v < e.first; });
    timed_.insert(at, {t, std::move(r)});
}

void HeadlessBackend::poll(std::vector<InputRecord>& out) {
    while (!timed_.empty() && timed_.front().first <= now_) {
        queue_.push_back(std::move(timed_.front().second));
        timed_.pop_front();
    }
    while (!queue_.empty()) {
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    // Strictly after quitAt_, so a frame due exactly then still runs.
    if (!quitSent_ && now_ > quitAt_) {
        quitSent_ = true;
        out.push_back(InputRecord{});  // Kind::Quit
    }
}

void HeadlessBackend::drawableSize(int32_t& width, int32_t& height) {
    if (fullScreen_) {
        width = screen_.width;
        height = screen_.height;
    } else {
        width = config_.width;
        height = config_.height;
    }
}

}  // namespace kit
