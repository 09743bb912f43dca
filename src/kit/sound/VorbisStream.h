#pragma once
// Ogg Vorbis decoded piece by piece from bytes held in memory: the source of streamed music, and
// the decoder of effects (which read it to the end once). Any rate and channel count is converted
// to the mixer's format on the way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/sound/AudioSource.h"
#include "kit/sound/PcmData.h"
#include "kit/sound/Resampler.h"

namespace kit {

using ByteBlock = std::shared_ptr<const std::vector<uint8_t>>;

class VorbisStream : public AudioSource {
public:
    ~VorbisStream() override;

    // Opens the stream; nullptr with `error` set when the bytes are not an Ogg Vorbis stream.
    // A stream opened without `seekable` is read once from the start: no length, no seeking, but
    // it plays what a file cut short still holds (which the seekable reading may not find).
    static std::unique_ptr<VorbisStream> open(ByteBlock bytes, std::string& error,
                                              bool seekable = true);
    // Decodes the whole stream from the start, up to `maxFrames` frames; nullptr with `error` set
    // when it cannot be opened. A stream that breaks off part-way keeps what was decoded and sets
    // `error`.
    static PcmDataRef decodeAll(ByteBlock bytes, int64_t maxFrames, std::string& error);

    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;
    int64_t lengthFrames() const override { return length_; }
    bool failed() const override { return !failure_.empty(); }
    std::string failure() const override { return failure_; }

    struct Impl;

private:
    VorbisStream();
    bool refill();

    std::unique_ptr<Impl> impl_;
    int64_t length_ = -1;
    int rate_ = AudioFormat::RATE;
    int channels_ = 2;
    Resampler resampler_{AudioFormat::RATE, 2};
    std::vector<float> pending_;  // converted frames not yet read
    size_t pendingPos_ = 0;       // index of the first unread sample in pending_
    bool ended_ = false;
    std::string failure_;
};

}  // namespace kit
