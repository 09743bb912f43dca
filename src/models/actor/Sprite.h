#pragma once
// The resource that holds an actor type's animations.

#include <map>

#include "models/Resource.h"
#include "models/actor/Animation.h"

namespace com::vennic::models::actor {

class Sprite : public Resource {
    RT_CLASS(Sprite)
public:
    Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t width, int32_t height,
           int32_t defaultAnimation);

    int32_t width;   // frame width in pixels
    int32_t height;  // frame height in pixels
    int32_t defaultAnimation;
    std::map<int32_t, AnimationRef> animations;

    void loadGraphics() override;
    void unloadGraphics() override;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace com::vennic::models::actor
