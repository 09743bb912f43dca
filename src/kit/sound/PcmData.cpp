/*
 * Plays a decoded sound by copying frames from its shared samples; each source keeps only its own
 * frame position.
 */
#include "kit/sound/PcmData.h"

#include <algorithm>
#include <cstring>

namespace kit {

int PcmSource::read(float* out, int frames) {
    int64_t left = data_->frames() - pos_;
    // Fewer frames than asked only near the end, and none once there, which the mixer takes as the
    // sound's end.
    int n = static_cast<int>(std::clamp<int64_t>(left, 0, frames));
    if (n > 0) {
        std::memcpy(out, data_->samples.data() + pos_ * AudioFormat::CHANNELS,
                    sizeof(float) * static_cast<size_t>(n) * AudioFormat::CHANNELS);
        pos_ += n;
    }
    return n;
}

bool PcmSource::seek(int64_t frame) {
    if (frame < 0 || frame > data_->frames()) return false;
    pos_ = frame;
    return true;
}

}  // namespace kit
