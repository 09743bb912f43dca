// Sound file bytes through the mixer's readers: loaded as an effect (decoded in full: Ogg Vorbis
// or WAV, told by content) and, for Ogg Vorbis, opened as streamed music and read piece by piece
// with a seek, as a playing channel reads it. A decoded effect stays within the preload limit.
#include <cstdlib>
#include <vector>

#include "FuzzData.h"
#include "kit/sound/AudioFormat.h"
#include "kit/sound/Sound.h"
#include "kit/sound/VorbisStream.h"

namespace {

// Reads a stream as a channel does, up to a few seconds, with a seek back half-way.
void readStream(kit::VorbisStream& stream) {
    constexpr int kChunk = 1024;
    constexpr int64_t kMaxFrames = int64_t(kit::AudioFormat::RATE) * 4;
    std::vector<float> buffer(size_t(kChunk) * kit::AudioFormat::CHANNELS);
    int64_t read = 0;
    while (read < kMaxFrames) {
        int n = stream.read(buffer.data(), kChunk);
        if (n < 0 || n > kChunk) std::abort();  // a read outside its buffer
        if (n == 0) break;
        read += n;
    }
    if (stream.seek(read / 2)) stream.read(buffer.data(), kChunk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdata::quietly([&] {
        std::vector<uint8_t> bytes(data, data + size);
        if (auto effect = kit::Sound::fromBytes(bytes, "fuzz.snd")) {
            const double limitMs = 1000.0 *
                                   double(kit::Sound::MAX_EFFECT_FRAMES + kit::AudioFormat::RATE) /
                                   kit::AudioFormat::RATE;
            if (effect->length() < 0 || effect->length() > limitMs) std::abort();
        }
        auto block = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        for (bool seekable : {true, false}) {
            std::string error;
            if (auto stream = kit::VorbisStream::open(block, error, seekable)) readStream(*stream);
        }
    });
    return 0;
}
