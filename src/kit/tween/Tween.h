#pragma once
// One running tween: properties of a target moving from their values when the tween started to
// the given end values over a duration in seconds. Made by Tweener::tween; the setters return the
// tween so that they chain: Tweener::tween(t, 1, {{"alpha", 0.0}})->ease(e)->onComplete(f).

#include <string>
#include <vector>

#include "kit/tween/Easing.h"

namespace kit {

class Tween : public rt::Object {
    RT_CLASS(Tween)
public:
    struct Property {
        std::string name;
        double from;
        double to;
    };

    Tween(rt::Ref target, double duration, std::vector<Property> properties, double startTime);

    // The easing (Linear.easeNone when null).
    std::shared_ptr<Tween> ease(const EasingRef& easing);
    // Called without arguments once, after the last step has set the end values.
    std::shared_ptr<Tween> onComplete(const rt::FunctionRef& f);
    // Called without arguments after every step that changed the properties.
    std::shared_ptr<Tween> onUpdate(const rt::FunctionRef& f);

    const rt::Ref& target() const { return target_; }
    double duration() const { return duration_; }
    const std::vector<Property>& properties() const { return properties_; }
    bool finished() const { return dead_; }
    bool paused() const { return paused_; }

private:
    friend class Tweener;

    rt::Ref target_;
    double duration_;
    std::vector<Property> properties_;
    double startTime_;
    double pausedAt_ = 0;
    bool paused_ = false;
    bool dead_ = false;
    EasingRef easing_;
    rt::FunctionRef onComplete_;
    rt::FunctionRef onUpdate_;
};

using TweenRef = std::shared_ptr<Tween>;

}  // namespace kit
