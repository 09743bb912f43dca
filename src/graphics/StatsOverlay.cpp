/*
 * Shows the frame rate and memory use. The constructor styles the label and fills it at once.
 * frame counts each drawn frame and calls refresh once REFRESH_MS have passed. refresh works out
 * the rate over the last two windows, reads the resident size from /proc/self/statm and rewrites
 * the text.
 */
#include "graphics/StatsOverlay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphics/fonts/Label.h"

namespace com::vennic::graphics {

StatsOverlay::StatsOverlay(int32_t now) : label_(std::make_shared<fonts::Label>()), since_(now) {
    label_->set_fixedWidth(false);
    label_->set_multiLine(true);
    label_->set_color(0xFFFFFF);
    label_->set_background(true);
    label_->set_backgroundColor(0x000000);
    label_->set_padding(2);
    addChild(label_);
    refresh(now);
}

void StatsOverlay::frame(int32_t now) {
    ++frames_;
    if (now - since_ >= REFRESH_MS) refresh(now);
}

void StatsOverlay::refresh(int32_t now) {
    // The rate over the last second: this half second and the one before it.
    int32_t ms = now - since_;
    // Two windows of 30 frames in 500 ms and 31 frames in 510 ms give 61 * 1000 / 1010, which is
    // about 60.4 and rounds to 60. A zero span gives 0 instead of dividing by zero.
    int32_t span = lastMs_ + ms;
    fps_ =
        span > 0 ? static_cast<int32_t>(std::lround((lastFrames_ + frames_) * 1000.0 / span)) : 0;
    lastFrames_ = frames_;
    lastMs_ = ms;
    frames_ = 0;
    since_ = now;
    memoryMB_ = residentMB();
    char text[64];
    // The text is at most a few dozen characters, and snprintf truncates anything that does not
    // fit the 64 bytes.
    std::snprintf(text, sizeof text, "FPS: %d\nMEM: %.1f MB", fps_, memoryMB_);
    label_->set_text(text);
}

double StatsOverlay::residentMB() {
    int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[128];
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buf[n] = '\0';
    // The second number is the resident size in pages.
    char* end = nullptr;
    // This skips the first field, the total program size, so that end points at the resident page
    // count.
    std::strtoull(buf, &end, 10);
    unsigned long long pages = std::strtoull(end, nullptr, 10);
    // Pages become bytes through the system page size; an unknown size reports 0 MB.
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<double>(pages) * static_cast<double>(page) / (1024.0 * 1024.0)
                    : 0;
}

}  // namespace com::vennic::graphics
