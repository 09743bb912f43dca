#pragma once
// Base of the scene transitions. A transition runs over `duration` seconds on the engine's
// transition layer; the base class draws nothing, so a base transition of non-zero duration is
// never active and never complete, and one of duration 0 is complete from its creation.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::graphics::transitions {

class Transition : public rt::Object {
    RT_CLASS(Transition)
public:
    static const std::string IN, OUT, THROUGH;

    explicit Transition(double duration);

    double duration = 0;
    bool active = false;
    bool complete = false;
    std::string direction;

    virtual void start() {}
    virtual void update(double elapsed) {}
    virtual void draw(const rt::Value& target) {}
    virtual void cleanup() {}
    void stop() { complete = true; }
    void deactivate() { active = false; }
    void reset() { complete = false; }
    bool isActive() const { return active; }
    bool isComplete() const { return complete; }
    double getDuration() const { return duration; }
};

}  // namespace com::vennic::graphics::transitions
