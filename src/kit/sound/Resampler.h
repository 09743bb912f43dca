#pragma once
// Converts a stream of interleaved frames with any channel count and rate to the mixer's stereo
// 44100 Hz frames. Mono is copied to both sides; beyond two channels only the first two are kept.
// Rate conversion is linear interpolation between neighbouring input frames, carried across
// calls so that a stream fed in pieces sounds the same as one fed at once.

#include <vector>

namespace kit {

class Resampler {
public:
    Resampler(int inRate, int inChannels);

    // Feeds `frames` input frames (interleaved, `inChannels` each) and appends the stereo output
    // frames they complete to `out`.
    void feed(const float* in, int frames, std::vector<float>& out);
    // The same for planar input (one pointer per channel), as decoders deliver it.
    void feedPlanar(float* const* in, int frames, std::vector<float>& out);
    // Forgets the carried state (after a seek).
    void reset();

    bool passthrough() const { return step_ == 1.0; }

private:
    void push(float l, float r, std::vector<float>& out);

    int channels_;
    double step_;     // input frames per output frame
    double pos_ = 0;  // position of the next output frame, relative to prev_
    bool havePrev_ = false;
    float prevL_ = 0, prevR_ = 0;
};

}  // namespace kit
