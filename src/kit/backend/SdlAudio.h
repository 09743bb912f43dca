#pragma once
// The SDL side of sound: the audio device (stereo float at 44100 Hz, 512-frame buffers, filled by
// a pull function on SDL's audio thread) and WAV decoding to the mixer's format.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/sound/PcmData.h"

namespace kit {

class SdlAudio {
public:
    using Pull = void (*)(void* user, float* out, int frames);

    // Opens the default output device; false with `error` set when there is none.
    static bool open(Pull pull, void* user, std::string& error);
    static void close();
    static bool isOpen();

    // Decodes a WAV file's bytes, up to `maxFrames` frames; nullptr with `error` set when the
    // bytes are not a WAV file SDL can read.
    static PcmDataRef decodeWav(const std::vector<uint8_t>& bytes, int64_t maxFrames,
                                std::string& error);
};

}  // namespace kit
