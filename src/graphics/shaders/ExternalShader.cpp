/*
 * Passes the path to PostProcess without the literal flag, so its text is loaded as an asset
 * rather than compiled as given.
 */
#include "graphics/shaders/ExternalShader.h"

#include "rt/ClassInfo.h"

namespace com::vennic::graphics::shaders {

ExternalShader::ExternalShader(const std::string& fileName) {
    model = std::make_shared<PostProcess>("assets/data/" + fileName);
}

RT_DEFINE_CLASS(ExternalShader, "com.vennic.graphics.shaders.ExternalShader", BasicShader) {
    c.ctor<std::string>();
}

}  // namespace com::vennic::graphics::shaders
