#pragma once
// A sound resource: an effect loaded once when the resource is made ("assets/sfx/"), or music
// opened from its file each time it starts ("assets/music/").

#include "models/Resource.h"

namespace com::vennic::models {

class Sound : public Resource {
    RT_CLASS(Sound)
public:
    // Atlas -1 until the reader sets it; `ext` is not used (files are ".ogg").
    Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume,
          const std::string& ext);

    bool streaming;
    bool looping;
    double panning;
    double volume;
    std::string ext = "ogg";
    rt::Ref src;  // the kit sound of a loaded effect

    // The file of this sound: "assets/music/sound-<ID>.ogg" when streamed, else
    // "assets/sfx/sound-<ID>.ogg".
    std::string filePath() const;
};

using SoundRef = std::shared_ptr<Sound>;

}  // namespace com::vennic::models
