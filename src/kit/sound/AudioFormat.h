#pragma once
// The one sample format inside the mixer: interleaved stereo 32-bit float frames at 44100 Hz.
// Every decoded or streamed sound is converted to it before it reaches the mixer.

#include <cstdint>

namespace kit {

struct AudioFormat {
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    // Frames per device buffer (and per mixer pull from the device).
    static constexpr int BUFFER_FRAMES = 512;

    static double framesToMs(int64_t frames) { return static_cast<double>(frames) * 1000.0 / RATE; }
    static int64_t msToFrames(double ms) {
        if (!(ms > 0)) return 0;  // also NaN
        double f = ms * RATE / 1000.0;
        return f > 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(f);
    }
};

}  // namespace kit
