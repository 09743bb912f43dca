#pragma once
// The script-facing handle of one screen effect: it owns the effect's post-processing pass
// (`model`) and forwards property changes to the pass's uniforms. `enable` and `combine` hand the
// pass to the engine's shader list; `disable` clears the whole list.

#include <optional>
#include <string>

#include "graphics/shaders/PostProcess.h"

namespace com::vennic::graphics::shaders {

class BasicShader : public rt::Object {
    RT_CLASS(BasicShader)
public:
    BasicShader() = default;

    // The pass that draws the effect; null in a bare BasicShader.
    PostProcessRef model;

    virtual void setProperty(const std::string& name, double value);
    // The property's value, or -1 when the program has no such uniform or it was never set.
    virtual double getProperty(const std::string& name) const;
    virtual void tweenProperty(const std::string& name, double target,
                               std::optional<double> duration = std::nullopt,
                               const kit::EasingRef& easing = nullptr);
    virtual void enable();
    // Turns off every enabled effect, not only this one.
    virtual void disable();
    virtual void setTimeScale(double value);
    // Enables this effect drawing into `other`'s pass; returns `other`, so that calls chain.
    virtual std::shared_ptr<BasicShader> combine(const std::shared_ptr<BasicShader>& other);

protected:
    // A ready-made effect: `model` is made from the program text that follows the shared
    // declarations (the float precision, the sampler "uImage0" and the varying "vTexCoord").
    explicit BasicShader(const char* programBody);
};

}  // namespace com::vennic::graphics::shaders
