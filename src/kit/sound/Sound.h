#pragma once
// A sound file ready to play. Effects are decoded in full when loaded; music (Ogg Vorbis loaded
// with `forceMusic`) keeps its compressed bytes and is decoded while it plays, each play with a
// decoder of its own. Ogg Vorbis and WAV are read; the kind is told by the file's content.
//
// A file that is missing or cannot be decoded leaves the sound empty: a trace line says why, and
// `play` answers null. A file that breaks off part-way keeps (and plays) what could be decoded.

#include "kit/events/EventDispatcher.h"
#include "kit/net/URLRequest.h"
#include "kit/sound/PcmData.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/VorbisStream.h"

namespace kit {

class Sound : public EventDispatcher {
    RT_CLASS(Sound)
public:
    // Loads the request's file at once when a request is given. `context` is accepted and unused.
    explicit Sound(const URLRequestRef& stream = nullptr, const rt::Ref& context = nullptr,
                   bool forceMusic = false);

    // Loads a file (replacing what was loaded before).
    void load(const URLRequestRef& stream, const rt::Ref& context = nullptr,
              bool forceMusic = false);
    // A sound of the file, or nullptr (with a trace) when it cannot be loaded.
    static std::shared_ptr<Sound> fromFile(const std::string& path, bool music = false);
    // A sound of bytes already in memory; `name` is used in traces.
    static std::shared_ptr<Sound> fromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                            bool music = false);
    // An effect of decoded frames (tests and generated sounds).
    static std::shared_ptr<Sound> fromPcm(PcmDataRef pcm, const std::string& name = {});

    // Starts playing at `startTime` ms, repeating `loops` more times from there, with the volume
    // and pan of `transform` (full and centred when null). Plays on the process's mixer. Null when
    // there is nothing to play (empty or closed sound).
    SoundChannelRef play(double startTime = 0, int32_t loops = 0,
                         const SoundTransformRef& transform = nullptr);
    // The same on a given mixer.
    SoundChannelRef playOn(Mixer& mixer, double startTime = 0, int32_t loops = 0,
                           const SoundTransformRef& transform = nullptr);
    // Drops the loaded data; channels already playing go on.
    void close();

    // Milliseconds of sound (0 when empty).
    double length() const;
    bool loaded() const { return pcm_ || encoded_; }
    bool streamed() const { return encoded_ != nullptr; }
    std::string url;

    // Longest effect decoded in full (longer ones are cut, with a trace).
    static constexpr int64_t MAX_EFFECT_FRAMES = int64_t(AudioFormat::RATE) * 60 * 10;

private:
    bool loadBytes(std::vector<uint8_t> bytes, bool music);

    PcmDataRef pcm_;     // effects
    ByteBlock encoded_;  // music
    int64_t musicFrames_ = 0;
};

using SoundRef = std::shared_ptr<Sound>;

}  // namespace kit
