#pragma once
// A sound resource: an effect loaded once when the resource is made ("assets/sfx/"), or music
// opened from its file each time it starts ("assets/music/"). Playing is the kit's: a start gives
// a kit channel (one playing instance) or none.

#include <optional>

#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "models/Resource.h"

namespace com::vennic::models {

class Sound : public Resource {
    RT_CLASS(Sound)
public:
    // Atlas -1 until the reader sets it; `ext` is not used (files are ".ogg"). An effect is
    // loaded at once, whatever its atlas.
    Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume,
          const std::string& ext);

    bool streaming;
    bool looping;    // as read; playback does not consult it
    double panning;  // as read; the kit is not given it, so every sound plays centred
    double volume;   // as read, then the effective level of the channel that last started it
    std::string ext = "ogg";
    // The loaded effect, or the music opened by the latest start; none for an effect that could
    // not be loaded or was unloaded.
    std::shared_ptr<kit::Sound> src;

    // The file of this sound: "assets/music/sound-<ID>.ogg" when streamed, else
    // "assets/sfx/sound-<ID>.ogg".
    std::string filePath() const;

    // Effects: fetches the file through the asset registry, uncached. Music: nothing.
    void loadGraphics() override;
    // Effects: stops the channels that play it and lets the decoded sound go. Music: nothing.
    void unloadGraphics() override;
    // Starts the sound once (`play`) or repeating (`loop`) at `position` ms (0 when none) and
    // returns the kit's playing instance; none, with a trace, when there is nothing to play.
    // `channelNum` is accepted and not used.
    virtual kit::SoundChannelRef play(std::optional<int32_t> channelNum = std::nullopt,
                                      std::optional<double> position = std::nullopt);
    virtual kit::SoundChannelRef loop(std::optional<int32_t> channelNum = std::nullopt,
                                      std::optional<double> position = std::nullopt);
    // Stops every engine channel whose last started kit sound is this one's `src`.
    virtual void stopInstances();

private:
    kit::SoundChannelRef start(std::optional<double> position, int32_t loops);
};

using SoundRef = std::shared_ptr<Sound>;

}  // namespace com::vennic::models
