#pragma once
// Volume (0 silent, 1 full) and pan (-1 left, 0 centre, 1 right) of a playing sound. A channel
// copies the values when the transform is assigned to it, so changing a transform afterwards has
// no effect until it is assigned again.

#include "rt/Runtime.h"

namespace kit {

class SoundTransform : public rt::Object {
    RT_CLASS(SoundTransform)
public:
    explicit SoundTransform(double volume = 1.0, double pan = 0.0) : volume(volume), pan(pan) {}

    double volume;
    double pan;

    std::string toString() const override;
};

using SoundTransformRef = std::shared_ptr<SoundTransform>;

}  // namespace kit
