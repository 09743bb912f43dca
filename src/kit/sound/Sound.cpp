/*
 * Loads a sound's bytes into one of two forms and makes a fresh playable source from them on each
 * play. loadBytes picks the format from the leading bytes. Music Ogg with a known length keeps the
 * compressed block in encoded_, and playOn opens a new VorbisStream on it each time. Everything
 * else is decoded once into pcm_ and wrapped in a new PcmSource per play. load clears both members
 * first, and length, loaded and playOn all look at whichever one is set.
 */
#include "kit/sound/Sound.h"

#include <cstring>

#include "kit/assets/ByteArray.h"
#include "kit/backend/SdlAudio.h"

namespace kit {

namespace {
bool isOgg(const std::vector<uint8_t>& b) {
    // Ogg pages begin with this four-byte marker. Shorter input is not Ogg.
    return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}
bool isWav(const std::vector<uint8_t>& b) {
    // A WAV file is a RIFF container whose form type sits at byte offset 8, hence the 12-byte
    // minimum.
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}
void traceFailure(const std::string& name, const std::string& why) {
    rt::trace("Sound", 0, "Could not load sound \"" + name + "\": " + why);
}
}  // namespace

Sound::Sound(const URLRequestRef& stream, const rt::Ref& context, bool forceMusic) {
    if (stream) load(stream, context, forceMusic);
}

void Sound::load(const URLRequestRef& stream, const rt::Ref&, bool forceMusic) {
    pcm_.reset();
    encoded_.reset();
    url = stream ? stream->url : std::string();
    std::vector<uint8_t> bytes;
    // A null request leaves url empty, and the trace still names it.
    if (!stream || !ByteArray::readFileBytes(url, bytes)) {
        traceFailure(url, "the file cannot be read");
        return;
    }
    loadBytes(std::move(bytes), forceMusic);
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, bool music) {
    auto s = std::make_shared<Sound>(std::make_shared<URLRequest>(path), nullptr, music);
    // When neither form was loaded, the constructor has already traced why.
    return s->loaded() ? s : nullptr;
}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                        bool music) {
    auto s = std::make_shared<Sound>();
    s->url = name;
    // url is set before loading so that any trace from loadBytes names the sound.
    return s->loadBytes(std::move(bytes), music) ? s : nullptr;
}

std::shared_ptr<Sound> Sound::fromPcm(PcmDataRef pcm, const std::string& name) {
    auto s = std::make_shared<Sound>();
    s->url = name;
    s->pcm_ = std::move(pcm);
    return s;
}

bool Sound::loadBytes(std::vector<uint8_t> bytes, bool music) {
    std::string error;
    if (isOgg(bytes)) {
        // The block is shared, so every later play can open its own decoder on the same bytes.
        auto block = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        if (music) {
            auto probe = VorbisStream::open(block, error);
            if (!probe) {
                traceFailure(url, error);
                return false;
            }
            // A length of 0 or less (ov_pcm_total found no end, leaving -1) falls through to full
            // decoding below.
            if (probe->lengthFrames() > 0) {
                encoded_ = block;
                musicFrames_ = probe->lengthFrames();
                return true;
            }
            // A file whose end cannot be found (cut short) cannot be streamed with seeking:
            // decode what it holds instead.
        }
        // decodeAll reads the stream once without seeking, up to MAX_EFFECT_FRAMES. It can return
        // data and set error at the same time.
        pcm_ = VorbisStream::decodeAll(block, MAX_EFFECT_FRAMES, error);
    } else if (isWav(bytes)) {
        pcm_ = SdlAudio::decodeWav(bytes, MAX_EFFECT_FRAMES, error);
    } else {
        error = "not an Ogg Vorbis or WAV file";
    }
    if (!error.empty()) traceFailure(url, error);  // also for a sound kept in part
    // Success is judged by pcm_, not by error, so a sound cut short still counts as loaded.
    return pcm_ != nullptr;
}

SoundChannelRef Sound::play(double startTime, int32_t loops, const SoundTransformRef& transform) {
    return playOn(Mixer::shared(), startTime, loops, transform);
}

SoundChannelRef Sound::playOn(Mixer& mixer, double startTime, int32_t loops,
                              const SoundTransformRef& transform) {
    AudioSourcePtr source;
    // pcm_ is checked first. Each play gets its own PcmSource over the same decoded frames.
    if (pcm_) {
        source = std::make_unique<PcmSource>(pcm_);
    } else if (encoded_) {
        std::string error;
        // A new decoder per play gives concurrent plays of the same music separate positions.
        source = VorbisStream::open(encoded_, error);
        if (!source) {
            traceFailure(url, error);
            return nullptr;
        }
    } else {
        return nullptr;
    }
    return SoundChannel::start(mixer, std::move(source), startTime, loops, transform, url);
}

void Sound::close() {
    pcm_.reset();
    encoded_.reset();
}

double Sound::length() const {
    if (pcm_) return AudioFormat::framesToMs(pcm_->frames());
    // The clamp keeps a negative frame count from turning into a negative length.
    if (encoded_) return AudioFormat::framesToMs(std::max<int64_t>(0, musicFrames_));
    return 0;
}

// Registers with the runtime the constructor and the methods play, close and length. playOn and
// the static factories are not registered here.
RT_DEFINE_CLASS(Sound, "kit.Sound", EventDispatcher) {
    c.ctor<URLRequestRef, rt::Ref, bool>();
    c.method("play", &Sound::play);
    c.method("close", &Sound::close);
    c.method("length", &Sound::length);
}

}  // namespace kit
