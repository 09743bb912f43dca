#include "kit/backend/GlDevice.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/OpenGLView.h"
#include "kit/geom/Rectangle.h"
#include "kit/render/SurfaceDraw.h"

namespace kit {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_offset;
uniform vec2 u_size;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_offset;
#ifdef ELLIPSE
attribute vec2 a_ellipse;
attribute vec2 a_inverse0;
attribute vec2 a_inverse1;
varying vec2 v_ellipse;
varying vec2 v_inverse0;
varying vec2 v_inverse1;
#endif
void main() {
#ifdef ELLIPSE
    v_ellipse = a_ellipse;
    v_inverse0 = a_inverse0;
    v_inverse1 = a_inverse1;
#endif
    v_uv = a_uv;
    v_color = a_color;
    v_offset = a_offset;
    vec2 p = a_pos / u_size * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y * u_flip, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
CLATTER_VARIANT
uniform sampler2D u_tex;
uniform float u_repeat;
uniform float u_useMatrix;
uniform mat4 u_matrix;
uniform vec4 u_matrixOffset;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_offset;
void main() {
#ifdef RADIAL
    // v_uv is the point in the gradient's space; the ramp coordinate is where it lies on the way
    // from the focal point (u_focal, 0) out to the circle of radius 1 (as the software device).
    float f = u_focal, k = 1.0 - f * f;
    vec2 q = v_uv - vec2(f, 0.0);
    float r = (f * q.x + sqrt(dot(q, q) * k + f * f * q.x * q.x)) / k;
    vec2 uv = vec2((clamp(r, 0.0, 1.0) * 255.0 + 0.5) / 256.0, 0.5);
#else
    vec2 uv = u_repeat > 0.5 ? fract(v_uv) : v_uv;
#endif
    vec4 color = v_color, offset = v_offset;
#ifdef ELLIPSE
    // The pixel's distance from the ellipse's edge, in pixels: how far its point lies beyond
    // the unit circle of the ellipse's space, over how fast that grows per pixel in the
    // direction of the point. Exact for circles, and close to the edge for any ellipse. The
    // coverage falls from full half a pixel inside to none half a pixel outside, as along a
    // tessellated edge's fringe.
    float len = length(v_ellipse);
    vec2 dir = len > 0.0 ? v_ellipse / len : vec2(1.0, 0.0);
    float cover = clamp(0.5 - (len - 1.0) / length(dir.x * v_inverse0 + dir.y * v_inverse1),
                        0.0, 1.0);
    color *= cover;
    offset.rgb *= cover;
#endif
    vec4 t = texture2D(u_tex, uv);
    vec4 c = t * color + offset * t.a;
    c.a = clamp(c.a, 0.0, 1.0);
    c.rgb = clamp(c.rgb, 0.0, c.a);
    if (u_useMatrix > 0.5) {
        vec4 s = c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
        vec4 n = clamp(u_matrix * s + u_matrixOffset, 0.0, 1.0);
        c = vec4(n.rgb * n.a, n.a);
    }
#ifdef DIFFERENCE
    // The destination, copied to u_dst before the batch, is combined here; blending is off.
    vec4 d = texture2D(u_dst, gl_FragCoord.xy * u_dstScale);
    c = vec4(c.rgb + d.rgb - 2.0 * min(c.rgb * d.a, d.rgb * c.a), c.a + d.a * (1.0 - c.a));
#endif
    gl_FragColor = c;
}
)";

const char* kDestinationUniforms = R"(
uniform sampler2D u_dst;
uniform vec2 u_dstScale;
)";

GLuint compile(GLenum type, const char* src, std::string& err) {
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        err = log;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

struct Tex {
    GLuint id = 0;
    uint64_t version = 0;  // of the surface whose pixels the texture holds
    GLuint fbo = 0;        // made when the surface is first drawn into
};

// Premultiplied RGBA bytes to straight ARGB pixels; rows bottom-up when flip.
void toStraight(const uint8_t* rgba, uint32_t* out, int32_t width, int32_t height, bool flip) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(flip ? height - 1 - y : y) * size_t(width) * 4;
        uint32_t* to = out + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            uint32_t a = p[3];
            if (a == 255) {
                to[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                continue;
            }
            auto un = [a](uint8_t c) {
                return a ? std::min<uint32_t>(255, (c * 255u + a / 2) / a) : 0u;
            };
            to[x] = a << 24 | un(p[0]) << 16 | un(p[1]) << 8 | un(p[2]);
        }
    }
}

}  // namespace

// One linked variant of the drawing program and its uniforms.
struct Program {
    GLuint id = 0;
    GLint uSize = -1, uFlip = -1, uTex = -1, uRepeat = -1, uUseMatrix = -1, uMatrix = -1,
          uMatrixOffset = -1, uDst = -1, uDstScale = -1, uFocal = -1;
};

// The variants, by flags: the plain one draws everything that fixed-function blending can
// combine and samples textures as given; the others combine DIFFERENCE in the program, or look a
// radial gradient's ramp up per pixel, or cover ellipses by their quads, or several of these.
// The ellipse variants are linked when first needed.
enum ProgramKind { kPlain = 0, kDifference = 1, kRadial = 2, kEllipse = 4, kProgramKinds = 8 };

struct GlDevice::State {
    std::string error;
    Program programs[kProgramKinds];
    Program* current = nullptr;
    // Whether the ellipse programs were tried (linked when the first ellipse is drawn) and
    // linked.
    bool ellipseTried = false, ellipseLinked = false;
    // GL_EXT_blend_minmax: the min and max blend equations.
    bool minMax = false;
    // The copy of the target's pixels that the difference program reads.
    GLuint dst = 0;
    int32_t dstWidth = 0, dstHeight = 0;
    GLuint vbo = 0, ibo = 0, white = 0;
    std::unordered_map<uint64_t, Tex> textures;
    int32_t width = 0, height = 0;
    BitmapData* target = nullptr;
    GLuint fbo = 0;
    // Working bytes of uploads and read-backs, grown as needed and never cleared: every use
    // overwrites what it reads (zeroing a fresh texture's worth first cost as much as the upload).
    std::unique_ptr<uint8_t[]> scratch;
    size_t scratchSize = 0;

    uint8_t* scratchFor(size_t bytes) {
        if (bytes > scratchSize) {
            scratch.reset(new uint8_t[bytes]);
            scratchSize = bytes;
        }
        return scratch.get();
    }
    GLint maxTextureSize = 0;
    bool inFrame = false;
    // Surfaces whose newest pixels are in their texture, by id (null: read back since).
    std::unordered_map<uint64_t, BitmapData*> resident;
    int64_t readBacks = 0;
    // A window frame diverted into a GL view's framebuffer until that view's batch.
    const OpenGLView* captureUntil = nullptr;
    GLuint captureFbo = 0;
    bool clearFrame = false;
    uint32_t clearArgb = 0;
    std::shared_ptr<Rectangle> viewport;  // handed to GL views
    Letterbox box;                        // where window frames go in the window

    // The size of the destination copy the difference program samples by window position: the
    // whole window when the frame is boxed in it.
    int32_t copyWidth() const { return boxed() ? box.windowWidth : width; }
    int32_t copyHeight() const { return boxed() ? box.windowHeight : height; }

    // Whether this frame draws into the window through a box that is not the whole window.
    bool boxed() const { return fbo == 0 && !target && box.windowWidth > 0 && !box.identity(); }

    // The viewport of the frame: the whole target, or the picture's box in the window.
    void applyViewport() const {
        if (boxed())
            glViewport(box.x, box.windowHeight - box.y - box.height, box.width, box.height);
        else
            glViewport(0, 0, width, height);
    }

    // A scissor rectangle in GL's bottom-up frame coordinates, placed like the viewport.
    void applyScissor(int32_t x, int32_t y, int32_t w, int32_t h) const {
        if (!boxed()) {
            glScissor(x, y, w, h);
            return;
        }
        double k = box.scale;
        int32_t bx = box.x, by = box.windowHeight - box.y - box.height;
        int32_t x0 = int32_t(std::lround(bx + x * k)), y0 = int32_t(std::lround(by + y * k));
        int32_t x1 = int32_t(std::lround(bx + (x + w) * k));
        int32_t y1 = int32_t(std::lround(by + (y + h) * k));
        glScissor(x0, y0, x1 - x0, y1 - y0);
    }

    // Clears the frame; a boxed window frame is black outside its picture.
    void clearFrameTo(uint32_t argb) {
        if (!boxed()) {
            clearTo(argb);
            return;
        }
        glDisable(GL_SCISSOR_TEST);
        clearTo(0xFF000000u);
        glEnable(GL_SCISSOR_TEST);
        applyScissor(0, 0, width, height);
        clearTo(argb);
        glDisable(GL_SCISSOR_TEST);
    }

    void clearTo(uint32_t argb) {
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void deleteTexture(Tex& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.id);
    }
};

GlDevice::GlDevice() : s_(std::make_unique<State>()) {}

GlDevice::~GlDevice() {
    if (surfaceDevice() == this) setSurfaceDevice(nullptr);
    if (!s_->programs[kPlain].id) return;
    // Surfaces outlive the context: their pixels come home first.
    std::vector<BitmapData*> held;
    for (auto& [id, bd] : s_->resident)
        if (bd) held.push_back(bd);
    for (BitmapData* bd : held) bd->pixels();
    for (auto& [id, t] : s_->textures) s_->deleteTexture(t);
    glDeleteTextures(1, &s_->white);
    glDeleteBuffers(1, &s_->vbo);
    glDeleteBuffers(1, &s_->ibo);
    if (s_->dst) glDeleteTextures(1, &s_->dst);
    for (Program& p : s_->programs)
        if (p.id) glDeleteProgram(p.id);
}

const std::string& GlDevice::error() const {
    return s_->error;
}

namespace {

// Compiles and links one variant; `defines` goes in front of the fragment program and
// `vertexDefines` in front of the vertex program.
bool link(Program& p, const char* defines, std::string& error, const char* vertexDefines = "") {
    std::string vsrc = std::string(vertexDefines) + "uniform float u_flip;\n" + kVertexShader;
    std::string fsrc = kFragmentShader;
    fsrc.replace(fsrc.find("CLATTER_VARIANT"), 15, defines);
    GLuint vs = compile(GL_VERTEX_SHADER, vsrc.c_str(), error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsrc.c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glBindAttribLocation(p.id, 0, "a_pos");
    glBindAttribLocation(p.id, 1, "a_uv");
    glBindAttribLocation(p.id, 2, "a_color");
    glBindAttribLocation(p.id, 3, "a_offset");
    glBindAttribLocation(p.id, 4, "a_ellipse");
    glBindAttribLocation(p.id, 5, "a_inverse0");
    glBindAttribLocation(p.id, 6, "a_inverse1");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    p.uSize = glGetUniformLocation(p.id, "u_size");
    p.uFlip = glGetUniformLocation(p.id, "u_flip");
    p.uTex = glGetUniformLocation(p.id, "u_tex");
    p.uRepeat = glGetUniformLocation(p.id, "u_repeat");
    p.uUseMatrix = glGetUniformLocation(p.id, "u_useMatrix");
    p.uMatrix = glGetUniformLocation(p.id, "u_matrix");
    p.uMatrixOffset = glGetUniformLocation(p.id, "u_matrixOffset");
    p.uDst = glGetUniformLocation(p.id, "u_dst");
    p.uDstScale = glGetUniformLocation(p.id, "u_dstScale");
    p.uFocal = glGetUniformLocation(p.id, "u_focal");
    return true;
}

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::string_view list(all), want(name);
    for (size_t at = list.find(want); at != std::string_view::npos; at = list.find(want, at + 1)) {
        const size_t end = at + want.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' '))
            return true;
    }
    return false;
}

// Links the variant `kind` of the drawing program.
bool linkKind(Program& p, int kind, std::string& error) {
    std::string defines;
    if (kind & kDifference) defines += std::string("#define DIFFERENCE\n") + kDestinationUniforms;
    if (kind & kRadial) defines += "#define RADIAL\nuniform float u_focal;\n";
    // An edge hundreds of pixels from the ellipse's centre is a small difference of numbers
    // near 1: medium precision would place it pixels off.
    if (kind & kEllipse)
        defines +=
            "#define ELLIPSE\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#endif\n"
            "varying vec2 v_ellipse;\nvarying vec2 v_inverse0;\nvarying vec2 v_inverse1;\n";
    return link(p, defines.c_str(), error, kind & kEllipse ? "#define ELLIPSE\n" : "");
}

}  // namespace

bool GlDevice::init() {
    State& s = *s_;
    for (int kind = 0; kind < kEllipse; ++kind)
        if (!linkKind(s.programs[kind], kind, s.error)) return false;
    s.minMax = hasExtension("GL_EXT_blend_minmax");
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    const uint8_t w[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    if (glGetError() != GL_NO_ERROR) return false;
    setSurfaceDevice(this);
    return true;
}

namespace {

// Makes `p` the program in use, with the frame's uniforms.
void use(GlDevice::State& s, Program& p) {
    glUseProgram(p.id);
    glUniform2f(p.uSize, float(s.width), float(s.height));
    glUniform1f(p.uFlip, s.target ? -1.0f : 1.0f);
    glUniform1i(p.uTex, 0);
    if (p.uDst >= 0) {
        glUniform1i(p.uDst, 1);
        glUniform2f(p.uDstScale, 1.0f / float(s.copyWidth()), 1.0f / float(s.copyHeight()));
    }
    s.current = &p;
}

}  // namespace

void GlDevice::resetState() {
    State& s = *s_;
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    s.applyViewport();
    use(s, s.programs[kPlain]);
}

void GlDevice::begin(BitmapData* target, int32_t width, int32_t height, bool clear,
                     uint32_t clearArgb) {
    State& s = *s_;
    for (uint64_t id : takeReleasedBitmapIds()) {
        auto it = s.textures.find(id);
        if (it == s.textures.end()) continue;
        s.deleteTexture(it->second);
        s.textures.erase(it);
    }
    s.width = width;
    s.height = height;
    s.target = target;
    // A surface target was prepared by canDrawInto: its texture is current and has its
    // framebuffer.
    s.fbo = target ? s.textures[target->id()].fbo : 0;
    if (target) s.captureUntil = nullptr;
    if (s.captureUntil) s.fbo = s.captureFbo;
    s.clearFrame = clear;
    s.clearArgb = clearArgb;
    s.inFrame = true;
    resetState();
    glDisable(GL_SCISSOR_TEST);
    if (clear) s.clearFrameTo(clearArgb);
}

void GlDevice::placeWindowFrame(const Letterbox& box) {
    s_->box = box;
}

void GlDevice::divertUntil(const OpenGLView* until, int32_t framebuffer) {
    s_->captureUntil = until;
    s_->captureFbo = GLuint(framebuffer);
}

namespace {

// Ends the diversion of a window frame: the rest of it goes to the (cleared) window.
void returnToWindow(GlDevice::State& s) {
    s.captureUntil = nullptr;
    s.fbo = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.applyViewport();
    glDisable(GL_SCISSOR_TEST);
    if (s.clearFrame) s.clearFrameTo(s.clearArgb);
}

}  // namespace

namespace {

void upload(GlDevice::State& s, BitmapData& bd, bool smooth, bool repeat) {
    (void)repeat;
    Tex& t = s.textures[bd.id()];
    bool fresh = t.id == 0;
    if (fresh) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (fresh || t.version != bd.version()) {
        size_t n = size_t(bd.width()) * size_t(bd.height());
        uint8_t* rgba = s.scratchFor(n * 4);
        const uint32_t* px = bd.pixels();
        for (size_t i = 0; i < n; ++i) {
            uint32_t v = px[i];
            uint32_t a = v >> 24;
            uint8_t* o = rgba + i * 4;
            o[0] = uint8_t((((v >> 16) & 0xFF) * a + 127) / 255);
            o[1] = uint8_t((((v >> 8) & 0xFF) * a + 127) / 255);
            o[2] = uint8_t(((v & 0xFF) * a + 127) / 255);
            o[3] = uint8_t(a);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bd.width(), bd.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = bd.version();
        bd.setUploaded();
    }
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

// The min and max equations of GL_EXT_blend_minmax.
constexpr GLenum kMinEquation = 0x8007, kMaxEquation = 0x8008;

// Copies the target's pixels into the texture that the difference program reads (unit 1).
void copyDestination(GlDevice::State& s) {
    glActiveTexture(GL_TEXTURE1);
    if (!s.dst) glGenTextures(1, &s.dst);
    glBindTexture(GL_TEXTURE_2D, s.dst);
    const int32_t w = s.copyWidth(), h = s.copyHeight();
    if (s.dstWidth != w || s.dstHeight != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        s.dstWidth = w;
        s.dstHeight = h;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glActiveTexture(GL_TEXTURE0);
}

// Sets the blending of a batch; without the min and max equations LIGHTEN and DARKEN blend
// normally. DIFFERENCE is combined by its program, so blending only writes its result.
void applyBlend(Blend b, bool minMax) {
    glBlendEquation(GL_FUNC_ADD);
    switch (b) {
        case Blend::Lighten:
            if (!minMax) break;
            glBlendEquation(kMaxEquation);
            glBlendFunc(GL_ONE, GL_ONE);
            return;
        case Blend::Darken:
            if (!minMax) break;
            glBlendEquationSeparate(kMinEquation, kMaxEquation);
            glBlendFunc(GL_ONE, GL_ONE);
            return;
        case Blend::Difference:
            glBlendFunc(GL_ONE, GL_ZERO);
            return;
        default:
            break;
    }
    switch (b) {
        case Blend::Add:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case Blend::Multiply:
            glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Screen:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            break;
        case Blend::Subtract:
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case Blend::Erase:
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Invert:
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        default:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace

namespace {

// The ellipse attributes of the vertex stream, bound to their locations (the programs that do
// not read them ignore them).
void ellipseAttributes() {
    const GLsizei stride = sizeof(Vertex);
    for (GLuint a : {4u, 5u, 6u}) glEnableVertexAttribArray(a);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, ex)));
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, ix)));
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, jx)));
}

}  // namespace

void GlDevice::draw(const FrameData& f) {
    State& s = *s_;
    if (f.batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(Vertex)), f.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(f.indices.size() * sizeof(uint16_t)),
                 f.indices.data(), GL_STREAM_DRAW);
    auto attribs = [&]() {
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glVertexAttribPointer(3, 4, GL_SHORT, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, or_)));
        ellipseAttributes();
    };
    attribs();
    for (const DrawBatch& b : f.batches) {
        if (b.view && b.view == s.captureUntil) returnToWindow(s);
        if (b.scissor.on) {
            glEnable(GL_SCISSOR_TEST);
            int32_t y = s.target ? b.scissor.y : s.height - b.scissor.y - b.scissor.h;
            s.applyScissor(b.scissor.x, y, b.scissor.w, b.scissor.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.view) {
            if (b.view->render) {
                // One rectangle serves every view call, so that a frame with views allocates
                // nothing for them.
                if (!s.viewport) s.viewport = std::make_shared<Rectangle>(0, 0, s.width, s.height);
                s.viewport->x = s.viewport->y = 0;
                s.viewport->width = s.width;
                s.viewport->height = s.height;
                rt::Value arg(s.viewport);
                b.view->render->call(std::span<const rt::Value>(&arg, 1));
            }
            resetState();
            glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
            attribs();
            continue;
        }
        if (b.indexCount == 0) continue;
        if (b.texture && b.texture->width() > 0 && b.texture->height() > 0) {
            upload(s, *b.texture, b.smooth, b.repeat);
        } else {
            glBindTexture(GL_TEXTURE_2D, s.white);
        }
        const int kind = (b.blend == Blend::Difference ? kDifference : kPlain) |
                         (b.radial ? kRadial : kPlain) | (b.ellipse ? kEllipse : kPlain);
        Program& program = s.programs[kind];
        if (!program.id && !linkKind(program, kind, s.error)) continue;
        if (s.current != &program) use(s, program);
        if (b.radial) glUniform1f(program.uFocal, b.focal);
        if (b.blend == Blend::Difference) copyDestination(s);
        glUniform1f(program.uRepeat, b.repeat ? 1.0f : 0.0f);
        if (b.colorMatrix >= 0 && size_t(b.colorMatrix) < f.matrices.size()) {
            const float* m = f.matrices[size_t(b.colorMatrix)].m;
            // Column-major: column j holds the weights of input channel j.
            float mat[16];
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) mat[col * 4 + row] = m[row * 5 + col];
            glUniformMatrix4fv(program.uMatrix, 1, GL_FALSE, mat);
            glUniform4f(program.uMatrixOffset, m[4], m[9], m[14], m[19]);
            glUniform1f(program.uUseMatrix, 1.0f);
        } else {
            glUniform1f(program.uUseMatrix, 0.0f);
        }
        applyBlend(b.blend, s.minMax);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint16_t)));
    }
    glDisable(GL_SCISSOR_TEST);
}

bool GlDevice::drawsEllipses() const {
    State& s = *s_;
    if (!s.ellipseTried && s.programs[kPlain].id) {
        s.ellipseTried = true;
        s.ellipseLinked = linkKind(s.programs[kEllipse], kEllipse, s.error);
    }
    return s.ellipseLinked;
}

void GlDevice::end() {
    State& s = *s_;
    // A diverted frame that never reached its view still shows the window cleared.
    if (s.captureUntil) returnToWindow(s);
    if (BitmapData* t = s.target) {
        // The texture now holds the surface's newest pixels.
        t->markDrawnBy(this);
        s.textures[t->id()].version = t->version();
        s.resident[t->id()] = t;
        // The surface's framebuffer stays bound until something else is drawn: binding the
        // window in between makes the driver finish the queued work at once (a software
        // rasteriser wakes all its threads for it), once more for every surface operation.
    }
    s.target = nullptr;
    s.fbo = 0;
    s.inFrame = false;
}

bool GlDevice::canDrawInto(BitmapData& target) {
    State& s = *s_;
    const int32_t w = target.width(), h = target.height();
    if (s.inFrame || !s.programs[kPlain].id || w <= 0 || h <= 0 || w > s.maxTextureSize ||
        h > s.maxTextureSize)
        return false;
    Tex& t = s.textures[target.id()];
    if (t.id == 0 || t.version != target.version()) upload(s, target, false, false);
    if (t.fbo) return true;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        glDeleteFramebuffers(1, &t.fbo);
        t.fbo = 0;
    }
    return ok;
}

void GlDevice::readBack(const BitmapData& surface, uint32_t* out) {
    State& s = *s_;
    // The entry stays, emptied, for the next time the surface is drawn into: a surface read
    // back every frame allocates no entry anew.
    if (auto r = s.resident.find(surface.id()); r != s.resident.end()) r->second = nullptr;
    auto it = s.textures.find(surface.id());
    if (it == s.textures.end() || !it->second.fbo) return;
    const int32_t w = surface.width(), h = surface.height();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    uint8_t* rgba = s.scratchFor(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // Framebuffer rows run from the surface's top (surfaces are drawn upside down).
    toStraight(rgba, out, w, h, false);
    ++s.readBacks;
}

bool GlDevice::fill(BitmapData& surface, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t argb) {
    State& s = *s_;
    if (s.inFrame) return false;
    auto it = s.textures.find(surface.id());
    if (it == s.textures.end() || !it->second.fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    glViewport(0, 0, surface.width(), surface.height());
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const float a = float(argb >> 24) / 255.0f;
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f * a, float((argb >> 8) & 0xFF) / 255.0f * a,
                 float(argb & 0xFF) / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Stays bound, as after a frame drawn into a surface.
    surface.markDrawnBy(this);
    it->second.version = surface.version();
    s.resident[surface.id()] = &surface;
    return true;
}

void GlDevice::forget(const BitmapData& surface) {
    s_->resident.erase(surface.id());
}

int64_t GlDevice::readBacks() const {
    return s_->readBacks;
}

std::shared_ptr<BitmapData> GlDevice::readPixels(int32_t width, int32_t height) {
    auto out = std::make_shared<BitmapData>(width, height, true, 0);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The window's rows run from the bottom.
    toStraight(rgba.data(), out->pixels(), width, height, true);
    out->markChanged();
    return out;
}

}  // namespace kit
