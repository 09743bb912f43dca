#pragma once
// A sound decoded in full (effects are decoded once, when loaded), in the mixer's format, and the
// source that plays it. The samples are shared read-only between every voice that plays them.

#include <memory>
#include <vector>

#include "kit/sound/AudioFormat.h"
#include "kit/sound/AudioSource.h"

namespace kit {

struct PcmData {
    std::vector<float> samples;  // interleaved stereo
    int64_t frames() const { return static_cast<int64_t>(samples.size() / AudioFormat::CHANNELS); }
};

using PcmDataRef = std::shared_ptr<const PcmData>;

class PcmSource : public AudioSource {
public:
    explicit PcmSource(PcmDataRef data) : data_(std::move(data)) {}
    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;
    int64_t lengthFrames() const override { return data_->frames(); }

private:
    PcmDataRef data_;
    int64_t pos_ = 0;
};

}  // namespace kit
