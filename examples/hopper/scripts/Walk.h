#pragma once
// The hopper's behaviour: Left and Right walk, Up hops while it stands on something, the bump
// sound plays on its channel and the scene hears "landed" whenever it comes down on something,
// and reaching the right edge of the scene leads to the next scene through a fade.

#include <memory>

#include "behavior/ActorScript.h"

namespace com::vennic::models {
class Scene;
class Sound;
}  // namespace com::vennic::models
namespace com::vennic::models::actor {
class Collision;
}

namespace hopper {

class Walk : public com::vennic::behavior::ActorScript {
    RT_CLASS(Walk)
public:
    // The channel the bump sound plays on.
    static constexpr int32_t BUMP_CHANNEL = 1;

    // How the engine makes an actor behaviour's script by name: a placeholder, the actor, and a
    // placeholder for the engine.
    Walk(int32_t placeholder, const std::shared_ptr<com::vennic::models::Actor>& actor,
         const rt::Value& engine);

    // The behaviour's attributes, set by field name from the data files before init runs.
    double _speed = 0;                                  // walking speed, physics units a second
    double _hop = 0;                                    // upward speed of a hop
    std::shared_ptr<com::vennic::models::Sound> _bump;  // heard on landing
    std::shared_ptr<com::vennic::models::Scene> _next;  // where the right edge leads

    void init() override;

private:
    void step();
    void touched(const com::vennic::models::actor::Collision& c);

    bool standing = false;  // something was under the hopper in the last step
    bool touching = false;  // something is under it in this step, as reported so far
};

}  // namespace hopper
