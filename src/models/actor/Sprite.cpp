/*
 * Implements the sprite resource, whose graphics loading and unloading is passed on to each of its
 * animations.
 */
#include "models/actor/Sprite.h"

namespace com::vennic::models::actor {

Sprite::Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t width, int32_t height,
               int32_t defaultAnimation)
    : Resource(ID, std::move(name), atlasID),
      width(width),
      height(height),
      defaultAnimation(defaultAnimation) {}

void Sprite::loadGraphics() {
    // Walks the animations in id order and skips null entries; unloadGraphics below does the same.
    for (auto& [id, a] : animations)
        if (a) a->loadGraphics();
}

void Sprite::unloadGraphics() {
    for (auto& [id, a] : animations)
        if (a) a->unloadGraphics();
}

RT_DEFINE_CLASS(Sprite, "com.vennic.models.actor.Sprite", Resource) {
    c.ctor<int32_t, int32_t, std::string, int32_t, int32_t, int32_t>();
    c.field("width", &Sprite::width);
    c.field("height", &Sprite::height);
    c.field("defaultAnimation", &Sprite::defaultAnimation);
    c.field("animations", &Sprite::animations);
}

}  // namespace com::vennic::models::actor
