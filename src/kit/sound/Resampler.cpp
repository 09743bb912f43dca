/*
 * Each input frame is reduced to a left/right pair by feed or feedPlanar and handed to push. push
 * keeps the previous pair and the fractional position pos_, so interpolation carries on across
 * calls.
 */
#include "kit/sound/Resampler.h"

#include <cstddef>

#include "kit/sound/AudioFormat.h"

namespace kit {

// A non-positive input rate falls back to step 1.0, which push treats as pass-through. Example:
// 22050 Hz gives step 0.5, so each input frame yields two output frames.
Resampler::Resampler(int inRate, int inChannels)
    : channels_(inChannels < 1 ? 1 : inChannels),
      step_(inRate > 0 ? static_cast<double>(inRate) / AudioFormat::RATE : 1.0) {}

void Resampler::reset() {
    pos_ = 0;
    havePrev_ = false;
}

void Resampler::push(float l, float r, std::vector<float>& out) {
    if (step_ == 1.0) {
        out.push_back(l);
        out.push_back(r);
        return;
    }
    // The first frame after construction or reset only becomes the left end of the first
    // interpolation span.
    if (!havePrev_) {
        prevL_ = l;
        prevR_ = r;
        havePrev_ = true;
        return;
    }
    // Output frames lying between prev (at 0) and this frame (at 1).
    while (pos_ < 1.0) {
        float t = static_cast<float>(pos_);
        out.push_back(prevL_ + (l - prevL_) * t);
        out.push_back(prevR_ + (r - prevR_) * t);
        pos_ += step_;
    }
    // This rebases pos_ onto the new prev. With step 0.5 the loop emits at 0 and 0.5, stops at
    // 1.0, and leaves pos_ at 0.
    pos_ -= 1.0;
    prevL_ = l;
    prevR_ = r;
}

void Resampler::feed(const float* in, int frames, std::vector<float>& out) {
    for (int i = 0; i < frames; ++i) {
        const float* f = in + static_cast<size_t>(i) * channels_;
        push(f[0], channels_ > 1 ? f[1] : f[0], out);
    }
}

void Resampler::feedPlanar(float* const* in, int frames, std::vector<float>& out) {
    for (int i = 0; i < frames; ++i) push(in[0][i], channels_ > 1 ? in[1][i] : in[0][i], out);
}

}  // namespace kit
