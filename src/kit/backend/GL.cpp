/*
 * Forwards each kit::GL call to the GL ES 2 function with the same role, converting the kit's
 * int32 ids and doubles to GL types. One file-wide flag, set through setAvailable, gates every
 * call: while it is off, each call returns before touching GL, giving 0, -1 for locations, or an
 * empty log. A few calls add checks of their own: texImage2D bounds the size and drops short pixel
 * data, the vertex attribute calls skip negative indices, and enable and disable skip TEXTURE_2D.
 */
#include "kit/backend/GL.h"

#include <GLES2/gl2.h>

#include <vector>

namespace kit {

namespace {
// Starts false, so every call does nothing until setAvailable(true).
bool glReady = false;

// The info log of a shader or program, read through the matching pair of GL functions.
template <class GetIv, class GetLog>
std::string infoLog(GLuint id, GetIv getIv, GetLog getLog) {
    // The length GL reports counts the terminating zero and is 0 when there is no log, so the
    // buffer always has at least one byte and an empty log comes back as an empty string.
    GLint len = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(std::max(len, 1)), '\0');
    getLog(id, GLsizei(log.size()), nullptr, log.data());
    // Building the string from data() stops at the first zero, so the terminator is never
    // included.
    return log.data();
}
}  // namespace

bool GL::available() {
    return glReady;
}
void GL::setAvailable(bool on) {
    glReady = on;
}

// Expands to an early return: the void methods pass nothing, and the log methods pass "", which
// becomes an empty std::string.
#define KIT_GL_GUARD(result) \
    if (!glReady) return result

int32_t GL::createProgram() {
    KIT_GL_GUARD(0);
    // The id is the GLuint cast to int32; 0 means no object was made.
    return int32_t(glCreateProgram());
}
void GL::deleteProgram(int32_t p) {
    KIT_GL_GUARD();
    glDeleteProgram(GLuint(p));
}
int32_t GL::createShader(int32_t type) {
    KIT_GL_GUARD(0);
    return int32_t(glCreateShader(GLenum(type)));
}
void GL::shaderSource(int32_t s, const std::string& source) {
    KIT_GL_GUARD();
    const char* text = source.c_str();
    glShaderSource(GLuint(s), 1, &text, nullptr);
}
void GL::compileShader(int32_t s) {
    KIT_GL_GUARD();
    glCompileShader(GLuint(s));
}
int32_t GL::getShaderParameter(int32_t s, int32_t pname) {
    KIT_GL_GUARD(0);
    GLint v = 0;
    glGetShaderiv(GLuint(s), GLenum(pname), &v);
    return v;
}
std::string GL::getShaderInfoLog(int32_t s) {
    KIT_GL_GUARD("");
    return infoLog(GLuint(s), glGetShaderiv, glGetShaderInfoLog);
}
void GL::attachShader(int32_t p, int32_t s) {
    KIT_GL_GUARD();
    glAttachShader(GLuint(p), GLuint(s));
}
void GL::deleteShader(int32_t s) {
    KIT_GL_GUARD();
    glDeleteShader(GLuint(s));
}
void GL::linkProgram(int32_t p) {
    KIT_GL_GUARD();
    glLinkProgram(GLuint(p));
}
void GL::validateProgram(int32_t p) {
    KIT_GL_GUARD();
    glValidateProgram(GLuint(p));
}
int32_t GL::getProgramParameter(int32_t p, int32_t pname) {
    KIT_GL_GUARD(0);
    GLint v = 0;
    glGetProgramiv(GLuint(p), GLenum(pname), &v);
    return v;
}
std::string GL::getProgramInfoLog(int32_t p) {
    KIT_GL_GUARD("");
    return infoLog(GLuint(p), glGetProgramiv, glGetProgramInfoLog);
}
int32_t GL::getError() {
    KIT_GL_GUARD(0);
    return int32_t(glGetError());
}
int32_t GL::getAttribLocation(int32_t p, const std::string& name) {
    // -1 is what GL answers for a name it does not find, so callers handle a missing context the
    // same way as an unused attribute.
    KIT_GL_GUARD(-1);
    return glGetAttribLocation(GLuint(p), name.c_str());
}
int32_t GL::getUniformLocation(int32_t p, const std::string& name) {
    KIT_GL_GUARD(-1);
    return glGetUniformLocation(GLuint(p), name.c_str());
}
void GL::useProgram(int32_t p) {
    KIT_GL_GUARD();
    glUseProgram(GLuint(p));
}
int32_t GL::createFramebuffer() {
    KIT_GL_GUARD(0);
    GLuint id = 0;
    // Framebuffers, renderbuffers, textures and buffers are each made and deleted one at a time
    // through a one-element array.
    glGenFramebuffers(1, &id);
    return int32_t(id);
}
void GL::deleteFramebuffer(int32_t fb) {
    KIT_GL_GUARD();
    GLuint id = GLuint(fb);
    glDeleteFramebuffers(1, &id);
}
void GL::bindFramebuffer(int32_t target, int32_t fb) {
    KIT_GL_GUARD();
    glBindFramebuffer(GLenum(target), GLuint(fb));
}
int32_t GL::checkFramebufferStatus(int32_t target) {
    KIT_GL_GUARD(0);
    return int32_t(glCheckFramebufferStatus(GLenum(target)));
}
void GL::framebufferTexture2D(int32_t target, int32_t attachment, int32_t texTarget,
                              int32_t texture, int32_t level) {
    KIT_GL_GUARD();
    glFramebufferTexture2D(GLenum(target), GLenum(attachment), GLenum(texTarget), GLuint(texture),
                           level);
}
int32_t GL::createRenderbuffer() {
    KIT_GL_GUARD(0);
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return int32_t(id);
}
void GL::bindRenderbuffer(int32_t target, int32_t rb) {
    KIT_GL_GUARD();
    glBindRenderbuffer(GLenum(target), GLuint(rb));
}
void GL::deleteRenderbuffer(int32_t rb) {
    KIT_GL_GUARD();
    GLuint id = GLuint(rb);
    glDeleteRenderbuffers(1, &id);
}
void GL::renderbufferStorage(int32_t target, int32_t format, int32_t width, int32_t height) {
    KIT_GL_GUARD();
    glRenderbufferStorage(GLenum(target), GLenum(format), width, height);
}
void GL::framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t rbTarget, int32_t rb) {
    KIT_GL_GUARD();
    glFramebufferRenderbuffer(GLenum(target), GLenum(attachment), GLenum(rbTarget), GLuint(rb));
}
int32_t GL::createTexture() {
    KIT_GL_GUARD(0);
    GLuint id = 0;
    glGenTextures(1, &id);
    return int32_t(id);
}
void GL::bindTexture(int32_t target, int32_t texture) {
    KIT_GL_GUARD();
    glBindTexture(GLenum(target), GLuint(texture));
}
void GL::deleteTexture(int32_t texture) {
    KIT_GL_GUARD();
    GLuint id = GLuint(texture);
    glDeleteTextures(1, &id);
}
void GL::texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                    int32_t height, int32_t border, int32_t format, int32_t type,
                    std::span<const uint8_t> pixels) {
    KIT_GL_GUARD();
    // Sizes outside 0..16384 are dropped without a GL call, which keeps the byte count below at
    // most 16384 × 16384 × 4 = 1 GiB.
    if (width < 0 || height < 0 || width > 16384 || height > 16384) return;
    // Only RGB counts as 3 bytes per pixel and every other format as 4: a 2×2 RGBA image needs 16
    // bytes, an RGB one 12.
    size_t channels = format == GL_RGB ? 3 : 4;
    // Pixels shorter than the image would make GL read past them: upload storage only.
    const void* data =
        pixels.size() >= size_t(width) * size_t(height) * channels ? pixels.data() : nullptr;
    // Tight rows: an RGB image 3 pixels wide has 9-byte rows, which the default alignment of 4
    // would pad to 12, so the default is restored right after.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GLenum(target), level, internalFormat, width, height, border, GLenum(format),
                 GLenum(type), data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
void GL::texParameteri(int32_t target, int32_t pname, int32_t value) {
    KIT_GL_GUARD();
    glTexParameteri(GLenum(target), GLenum(pname), value);
}
void GL::activeTexture(int32_t unit) {
    KIT_GL_GUARD();
    glActiveTexture(GLenum(unit));
}
int32_t GL::createBuffer() {
    KIT_GL_GUARD(0);
    GLuint id = 0;
    glGenBuffers(1, &id);
    return int32_t(id);
}
void GL::deleteBuffer(int32_t buffer) {
    KIT_GL_GUARD();
    GLuint id = GLuint(buffer);
    glDeleteBuffers(1, &id);
}
void GL::bindBuffer(int32_t target, int32_t buffer) {
    KIT_GL_GUARD();
    glBindBuffer(GLenum(target), GLuint(buffer));
}
void GL::bufferData(int32_t target, std::span<const float> data, int32_t usage) {
    KIT_GL_GUARD();
    // The size is given in bytes, so 6 floats upload 24.
    glBufferData(GLenum(target), GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GLenum(usage));
}
void GL::enableVertexAttribArray(int32_t index) {
    KIT_GL_GUARD();
    // A negative index, as getAttribLocation returns for a missing name, is skipped instead of
    // reaching GL as a huge unsigned value.
    if (index >= 0) glEnableVertexAttribArray(GLuint(index));
}
void GL::disableVertexAttribArray(int32_t index) {
    KIT_GL_GUARD();
    if (index >= 0) glDisableVertexAttribArray(GLuint(index));
}
void GL::vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized,
                             int32_t stride, int32_t offset) {
    KIT_GL_GUARD();
    if (index < 0) return;
    // The offset is a byte offset into the bound ARRAY_BUFFER, carried in GL's pointer argument.
    glVertexAttribPointer(GLuint(index), size, GLenum(type), normalized ? GL_TRUE : GL_FALSE,
                          stride, reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
}
void GL::uniform1i(int32_t location, int32_t v) {
    KIT_GL_GUARD();
    glUniform1i(location, v);
}
void GL::uniform1f(int32_t location, double v) {
    KIT_GL_GUARD();
    // Narrowed to float, the precision GL uniforms hold.
    glUniform1f(location, float(v));
}
void GL::uniform2f(int32_t location, double x, double y) {
    KIT_GL_GUARD();
    glUniform2f(location, float(x), float(y));
}
void GL::viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    KIT_GL_GUARD();
    glViewport(x, y, width, height);
}
void GL::clearColor(double r, double g, double b, double a) {
    KIT_GL_GUARD();
    glClearColor(float(r), float(g), float(b), float(a));
}
void GL::clear(int32_t mask) {
    KIT_GL_GUARD();
    glClear(GLbitfield(mask));
}
void GL::enable(int32_t cap) {
    KIT_GL_GUARD();
    // GL ES 2 has no TEXTURE_2D switch and would raise GL_INVALID_ENUM for it, so it is skipped.
    if (cap != TEXTURE_2D) glEnable(GLenum(cap));
}
void GL::disable(int32_t cap) {
    KIT_GL_GUARD();
    if (cap != TEXTURE_2D) glDisable(GLenum(cap));
}
void GL::drawArrays(int32_t mode, int32_t first, int32_t count) {
    KIT_GL_GUARD();
    glDrawArrays(GLenum(mode), first, count);
}

}  // namespace kit
