#include "kit/backend/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "kit/sound/Resampler.h"

namespace kit {

namespace {
struct Device {
    SDL_AudioDeviceID id = 0;
    SdlAudio::Pull pull = nullptr;
    void* user = nullptr;
};
// A copy of a RIFF file whose chunk sizes (the RIFF size, then each chunk's) are cut to what the
// file holds: the WAV reader sizes its buffers by them, so a damaged size of up to 4 GB would
// otherwise be allocated before the bytes run out. A cut data chunk plays what it holds.
std::vector<uint8_t> withChunkSizesInFile(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(bytes);
    auto clamp = [&out](size_t at, size_t room) {
        uint32_t size = uint32_t(out[at]) | uint32_t(out[at + 1]) << 8 |
                        uint32_t(out[at + 2]) << 16 | uint32_t(out[at + 3]) << 24;
        if (size <= room) return size_t(size);
        size = static_cast<uint32_t>(room);
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(size >> (8 * i));
        return size_t(size);
    };
    if (out.size() < 12) return out;
    clamp(4, out.size() - 8);
    for (size_t at = 12; at + 8 <= out.size();) {
        size_t size = clamp(at + 4, out.size() - at - 8);
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return out;
}

Device& device() {
    static Device d;
    return d;
}

void SDLCALL callback(void* userdata, Uint8* stream, int len) {
    auto* d = static_cast<Device*>(userdata);
    int frames = len / static_cast<int>(sizeof(float) * AudioFormat::CHANNELS);
    d->pull(d->user, reinterpret_cast<float*>(stream), frames);
}
}  // namespace

bool SdlAudio::open(Pull pull, void* user, std::string& error) {
    Device& d = device();
    if (d.id) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioFormat::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioFormat::CHANNELS;
    want.samples = AudioFormat::BUFFER_FRAMES;
    want.callback = callback;
    want.userdata = &d;
    d.pull = pull;
    d.user = user;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's own format behind the callback.
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d.id) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(d.id, 0);
    return true;
}

void SdlAudio::close() {
    Device& d = device();
    if (!d.id) return;
    SDL_CloseAudioDevice(d.id);  // waits for a running callback to return
    d.id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::isOpen() {
    return device().id != 0;
}

PcmDataRef SdlAudio::decodeWav(const std::vector<uint8_t>& bytes, int64_t maxFrames,
                               std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "no data";
        return nullptr;
    }
    const std::vector<uint8_t> file = withChunkSizesInFile(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return nullptr;
    }
    if (len == 0) {
        error = "the data chunk holds no samples";
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // First to float at the file's own rate and channel count, then our own conversion.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0 ||
        spec.channels < 1 || spec.freq < 1) {
        error = SDL_GetError();
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(len) *
                            static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    int channels = spec.channels;
    int64_t inFrames =
        static_cast<int64_t>(outBytes / (sizeof(float) * static_cast<size_t>(channels)));
    // Cut at the limit, counted in output frames.
    int64_t maxIn = maxFrames * spec.freq / AudioFormat::RATE + 1;
    if (inFrames > maxIn) {
        inFrames = maxIn;
        error = "longer than the limit for a preloaded sound; cut short";
    }
    auto data = std::make_shared<PcmData>();
    data->samples.reserve(static_cast<size_t>(inFrames * AudioFormat::RATE / spec.freq + 2) * 2);
    Resampler rs(spec.freq, channels);
    rs.feed(reinterpret_cast<const float*>(work.data()), static_cast<int>(inFrames), data->samples);
    return data;
}

}  // namespace kit
