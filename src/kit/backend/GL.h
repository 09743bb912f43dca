/*
 * A static-only facade: there are no instances, and the constants hold the GL ES 2 enum values so
 * callers can pass them through unchanged. Object ids, locations and enums are all plain int32. A
 * program is built by createShader, shaderSource and compileShader, a check of COMPILE_STATUS,
 * then attachShader, linkProgram and a check of LINK_STATUS, before useProgram and the uniform
 * calls.
 */
#pragma once
// Direct GL calls for code that draws with its own programs (GL views, screen effects), with
// numeric object ids. Without a GL context every call does nothing and returns 0 (or "" for
// logs), so the same code runs headless.

#include <cstdint>
#include <span>
#include <string>

namespace kit {

class GL {
public:
    // Values of the GL ES 2 enums with the same names, so they need no translation.
    static constexpr int32_t FRAGMENT_SHADER = 0x8B30;
    static constexpr int32_t VERTEX_SHADER = 0x8B31;
    static constexpr int32_t COMPILE_STATUS = 0x8B81;
    static constexpr int32_t LINK_STATUS = 0x8B82;
    static constexpr int32_t VALIDATE_STATUS = 0x8B83;
    static constexpr int32_t FRAMEBUFFER = 0x8D40;
    static constexpr int32_t RENDERBUFFER = 0x8D41;
    static constexpr int32_t FRAMEBUFFER_COMPLETE = 0x8CD5;
    static constexpr int32_t FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6;
    static constexpr int32_t FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7;
    static constexpr int32_t FRAMEBUFFER_UNSUPPORTED = 0x8CDD;
    static constexpr int32_t COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr int32_t DEPTH_ATTACHMENT = 0x8D00;
    static constexpr int32_t DEPTH_COMPONENT16 = 0x81A5;
    // Serves as a bind target for textures; as a cap for enable and disable it is ignored.
    static constexpr int32_t TEXTURE_2D = 0x0DE1;
    static constexpr int32_t TEXTURE0 = 0x84C0;
    static constexpr int32_t TEXTURE_WRAP_S = 0x2802;
    static constexpr int32_t TEXTURE_WRAP_T = 0x2803;
    static constexpr int32_t TEXTURE_MIN_FILTER = 0x2801;
    static constexpr int32_t TEXTURE_MAG_FILTER = 0x2800;
    static constexpr int32_t CLAMP_TO_EDGE = 0x812F;
    static constexpr int32_t LINEAR = 0x2601;
    static constexpr int32_t NEAREST = 0x2600;
    static constexpr int32_t RGB = 0x1907;
    static constexpr int32_t RGBA = 0x1908;
    static constexpr int32_t UNSIGNED_BYTE = 0x1401;
    static constexpr int32_t FLOAT = 0x1406;
    static constexpr int32_t ARRAY_BUFFER = 0x8892;
    static constexpr int32_t STATIC_DRAW = 0x88E4;
    static constexpr int32_t TRIANGLES = 0x0004;
    static constexpr int32_t COLOR_BUFFER_BIT = 0x4000;
    static constexpr int32_t DEPTH_BUFFER_BIT = 0x0100;
    static constexpr int32_t BLEND = 0x0BE2;
    static constexpr int32_t SCISSOR_TEST = 0x0C11;
    // getError also returns NO_ERROR when no context is current, so error checks pass headless.
    static constexpr int32_t NO_ERROR = 0;

    // A GL context is current (set by the window backend).
    static bool available();
    // Only a flag: it does not make a context current, and calls made while it is off are dropped,
    // not queued.
    static void setAvailable(bool on);

    // Returns 0, GL's id for no object, when no context is current.
    static int32_t createProgram();
    static void deleteProgram(int32_t program);
    static int32_t createShader(int32_t type);
    static void shaderSource(int32_t shader, const std::string& source);
    static void compileShader(int32_t shader);
    // Headless, a status query returns 0, which reads as a failed compile or link.
    static int32_t getShaderParameter(int32_t shader, int32_t pname);
    static std::string getShaderInfoLog(int32_t shader);
    static void attachShader(int32_t program, int32_t shader);
    static void deleteShader(int32_t shader);
    static void linkProgram(int32_t program);
    static void validateProgram(int32_t program);
    static int32_t getProgramParameter(int32_t program, int32_t pname);
    static std::string getProgramInfoLog(int32_t program);
    static int32_t getError();
    // Both return -1 headless or for an unknown name; the vertex attribute calls skip -1, and GL
    // ignores uniform calls at location -1.
    static int32_t getAttribLocation(int32_t program, const std::string& name);
    static int32_t getUniformLocation(int32_t program, const std::string& name);
    static void useProgram(int32_t program);

    static int32_t createFramebuffer();
    // GL ignores a delete of id 0, which is what the create calls return headless, so cleanup code
    // needs no check.
    static void deleteFramebuffer(int32_t fb);
    static void bindFramebuffer(int32_t target, int32_t fb);
    // Headless this returns 0, which never equals FRAMEBUFFER_COMPLETE.
    static int32_t checkFramebufferStatus(int32_t target);
    static void framebufferTexture2D(int32_t target, int32_t attachment, int32_t texTarget,
                                     int32_t texture, int32_t level);
    static int32_t createRenderbuffer();
    static void bindRenderbuffer(int32_t target, int32_t rb);
    static void deleteRenderbuffer(int32_t rb);
    static void renderbufferStorage(int32_t target, int32_t format, int32_t width, int32_t height);
    static void framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t rbTarget,
                                        int32_t rb);

    static int32_t createTexture();
    static void bindTexture(int32_t target, int32_t texture);
    static void deleteTexture(int32_t texture);
    // Pixels may be empty (storage only).
    static void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width,
                           int32_t height, int32_t border, int32_t format, int32_t type,
                           std::span<const uint8_t> pixels = {});
    // value is a GL enum such as LINEAR or CLAMP_TO_EDGE.
    static void texParameteri(int32_t target, int32_t pname, int32_t value);
    // Takes TEXTURE0 plus the unit number, not the bare number.
    static void activeTexture(int32_t unit);

    static int32_t createBuffer();
    static void deleteBuffer(int32_t buffer);
    static void bindBuffer(int32_t target, int32_t buffer);
    // Only float data is accepted.
    static void bufferData(int32_t target, std::span<const float> data, int32_t usage);
    static void enableVertexAttribArray(int32_t index);
    static void disableVertexAttribArray(int32_t index);
    // offset is counted in bytes from the start of the bound ARRAY_BUFFER, and stride 0 means
    // tightly packed.
    static void vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized,
                                    int32_t stride, int32_t offset);

    static void uniform1i(int32_t location, int32_t v);
    static void uniform1f(int32_t location, double v);
    static void uniform2f(int32_t location, double x, double y);

    static void viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // Components run from 0 to 1, not from 0 to 255.
    static void clearColor(double r, double g, double b, double a);
    // mask is COLOR_BUFFER_BIT, DEPTH_BUFFER_BIT or both combined.
    static void clear(int32_t mask);
    // TEXTURE_2D is accepted and ignored (it is not a switch in GL ES 2).
    static void enable(int32_t cap);
    static void disable(int32_t cap);
    // mode is a primitive such as TRIANGLES, and count is a number of vertices, not triangles.
    static void drawArrays(int32_t mode, int32_t first, int32_t count);
};

}  // namespace kit
