/*
 * Wraps one post-process shader program. The constructor prefixes the given fragment body with
 * shader declarations, and the other methods forward named uniform values, tweens and the time
 * scale to the model. enable hands the model to the running engine's shader list; disable empties
 * that list and detaches the model. Methods skip their work when the model is null, or, for engine
 * calls, when the engine is null.
 */
#include "graphics/shaders/BasicShader.h"

#include "engine/Engine.h"
#include "kit/display/DisplayObjectContainer.h"
#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

// The source is the precision line, the uImage0 sampler and the vTexCoord varying, then the
// caller's body, so the body can use both names without declaring them.
BasicShader::BasicShader(const char* programBody)
    : model(std::make_shared<PostProcess>(PostProcess::fragmentPrecision +
                                              "uniform sampler2D uImage0;\n"
                                              "varying vec2 vTexCoord;\n" +
                                              programBody,
                                          true)) {}

void BasicShader::setProperty(const std::string& name, double value) {
    if (model) model->setUniform(name, value);
}

double BasicShader::getProperty(const std::string& name) const {
    // Without a model every name reads as -1.
    return model ? model->getUniform(name) : -1;
}

void BasicShader::tweenProperty(const std::string& name, double target,
                                std::optional<double> duration, const kit::EasingRef& easing) {
    if (model) model->tweenUniform(name, target, duration, easing);
}

void BasicShader::enable() {
    if (model && Engine::engine) Engine::engine->addShader(model);
}

void BasicShader::disable() {
    // Clears every shader of the engine, not only this one, before detaching the model from its
    // parent.
    if (Engine::engine) Engine::engine->clearShaders();
    if (model && model->parent()) model->parent()->removeChild(model);
}

void BasicShader::setTimeScale(double value) {
    if (model) model->timeScale = value;
}

// Adds this model to the engine, passes the other shader's model (or null) to set_to, and returns
// other so calls can be chained: a->combine(b)->combine(c).
std::shared_ptr<BasicShader> BasicShader::combine(const std::shared_ptr<BasicShader>& other) {
    if (model && Engine::engine) Engine::engine->addShader(model);
    if (model) model->set_to(other ? other->model : nullptr);
    return other;
}

RT_DEFINE_CLASS(BasicShader, "com.vennic.graphics.shaders.BasicShader", rt::Object) {
    c.ctor<>();
    c.field("model", &BasicShader::model);
    c.method("setProperty", &BasicShader::setProperty);
    c.method("getProperty", &BasicShader::getProperty);
    c.method("tweenProperty", &BasicShader::tweenProperty);
    c.method("enable", &BasicShader::enable);
    c.method("disable", &BasicShader::disable);
    c.method("setTimeScale", &BasicShader::setTimeScale);
    c.method("combine", &BasicShader::combine);
}

}  // namespace com::vennic::graphics::shaders
