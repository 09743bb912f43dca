/*
 * Checks the GL wrapper with and without a context. Under the headless backend no context exists,
 * and each call returns 0, -1 or an empty log, or does nothing. Under SDL a real context compiles,
 * links and reports status and logs. Each test opens through Lib and ends with Lib::shutdown.
 */
#include <gtest/gtest.h>

#include "GlWindow.h"
#include "kit/app/Lib.h"
#include "kit/backend/GL.h"
#include "kit/backend/HeadlessBackend.h"
#include "kit/backend/SdlBackend.h"

using namespace kit;

namespace {

TEST(GlCalls, WithoutAContextEveryCallIsHarmless) {
    Lib::useBackend(std::make_shared<HeadlessBackend>());
    Lib::open(8, 8, 60, 0, 0, "");
    EXPECT_FALSE(GL::available());
    EXPECT_EQ(GL::createProgram(), 0);
    EXPECT_EQ(GL::getUniformLocation(0, "u"), -1);
    EXPECT_EQ(GL::getShaderInfoLog(0), "");
    // A draw with no context must simply do nothing.
    GL::drawArrays(GL::TRIANGLES, 0, 6);
    Lib::shutdown();
}

TEST(GlCalls, CompileStatusAndLogsComeFromTheContext) {
    Lib::useBackend(makeSdlBackend());
    // Skips where no window opens, unless GlWindow.h says one is promised.
    OPEN_GL_WINDOW_OR_SKIP(8, 8, 60, 0, 0, "");
    ASSERT_TRUE(GL::available());
    int32_t bad = GL::createShader(GL::FRAGMENT_SHADER);
    GL::shaderSource(bad, "void main() { this is not a program }");
    GL::compileShader(bad);
    // 0 means the compile failed; the context then has a non-empty log.
    EXPECT_EQ(GL::getShaderParameter(bad, GL::COMPILE_STATUS), 0);
    EXPECT_FALSE(GL::getShaderInfoLog(bad).empty());
    GL::deleteShader(bad);

    int32_t vs = GL::createShader(GL::VERTEX_SHADER);
    GL::shaderSource(vs,
                     "attribute vec2 aPos; void main() { gl_Position = vec4(aPos, 0.0, 1.0); }");
    GL::compileShader(vs);
    int32_t fs = GL::createShader(GL::FRAGMENT_SHADER);
    GL::shaderSource(fs,
                     "precision mediump float; uniform float uLevel;"
                     " void main() { gl_FragColor = vec4(uLevel); }");
    GL::compileShader(fs);
    int32_t program = GL::createProgram();
    GL::attachShader(program, vs);
    GL::attachShader(program, fs);
    GL::linkProgram(program);
    EXPECT_EQ(GL::getProgramParameter(program, GL::LINK_STATUS), 1);
    EXPECT_GE(GL::getAttribLocation(program, "aPos"), 0);
    EXPECT_GE(GL::getUniformLocation(program, "uLevel"), 0);
    // A name the program does not declare gives -1, the same as with no context.
    EXPECT_EQ(GL::getUniformLocation(program, "missing"), -1);
    GL::deleteShader(vs);
    GL::deleteShader(fs);
    GL::deleteProgram(program);
    // None of the calls above, the deletes included, may leave a GL error behind.
    EXPECT_EQ(GL::getError(), GL::NO_ERROR);
    Lib::shutdown();
}

}  // namespace
