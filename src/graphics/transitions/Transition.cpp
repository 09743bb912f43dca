#include "graphics/transitions/Transition.h"

namespace com::vennic::graphics::transitions {

const std::string Transition::IN = "in";
const std::string Transition::OUT = "out";
const std::string Transition::THROUGH = "through";

Transition::Transition(double duration) : duration(duration) {
    if (duration == 0) complete = true;
}

RT_DEFINE_CLASS(Transition, "com.vennic.graphics.transitions.Transition", rt::Object) {
    c.ctor<double>();
    c.field("duration", &Transition::duration);
    c.field("active", &Transition::active);
    c.field("complete", &Transition::complete);
    c.field("direction", &Transition::direction);
    c.method("start", &Transition::start);
    c.method("update", &Transition::update);
    c.method("draw", &Transition::draw);
    c.method("cleanup", &Transition::cleanup);
    c.method("stop", &Transition::stop);
    c.method("deactivate", &Transition::deactivate);
    c.method("reset", &Transition::reset);
    c.method("isActive", &Transition::isActive);
    c.method("isComplete", &Transition::isComplete);
    c.method("getDuration", &Transition::getDuration);
}

}  // namespace com::vennic::graphics::transitions
