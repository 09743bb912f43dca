#pragma once
// A reader of mixer-format frames (stereo float, 44100 Hz) that one playing voice owns. Reads
// and seeks run on the audio thread, so implementations neither lock nor trace there; a decoding
// failure ends the sound early and is reported through `failed`.

#include <cstdint>
#include <memory>
#include <string>

namespace kit {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Writes up to `frames` frames to `out`; fewer only at the end of the sound (or on failure).
    virtual int read(float* out, int frames) = 0;
    // Moves to a frame from the start; false when the source cannot get there.
    virtual bool seek(int64_t frame) = 0;
    // Total frames, or -1 when unknown.
    virtual int64_t lengthFrames() const = 0;
    // Set when decoding broke off; the text says why (read on the main thread after the end).
    virtual bool failed() const { return false; }
    virtual std::string failure() const { return {}; }
};

using AudioSourcePtr = std::unique_ptr<AudioSource>;

}  // namespace kit
