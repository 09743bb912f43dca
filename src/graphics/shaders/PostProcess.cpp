/*
 * Implements one post-processing pass: an offscreen framebuffer with a colour texture and a depth
 * renderbuffer sized to the game, a full-screen quad, and a program drawn over it. The constructor
 * creates the GL objects and gets the program from literal text, a plain asset or an XML
 * description. setUniform and tweenUniform keep named floats that draw sends each frame. enable
 * places the pass on the engine's root, and set_to chooses whether it draws into another pass's
 * framebuffer, forming a chain, or into the default one. Without GL, construction stops early and
 * the pass never draws.
 */
#include "graphics/shaders/PostProcess.h"

#include <array>
#include <exception>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "io/XmlElement.h"
#include "kit/app/Capabilities.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/backend/GL.h"
#include "kit/display/Stage.h"
#include "kit/render/Renderer.h"
#include "kit/tween/Tweener.h"
#include "rt/ClassInfo.h"
#include "rt/Conv.h"
#include "rt/Trace.h"

namespace com::vennic::graphics::shaders {

using kit::GL;

namespace {

constexpr const char* kUnit = "PostProcess";

// x, y, u, v per vertex; v points up, as the window's rows do.
constexpr std::array<float, 24> kQuad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1,
                                         1,  -1, 1, 0, 1, 1,  1, 1, -1, 1, 0, 1};

// Compared with glGetError after each draw; only this error is traced, and any other is read and
// dropped.
constexpr int32_t kInvalidFramebufferOperation = 1286;

// Shows the no-GL notice once however many passes are made, until resetStatics clears it.
bool glNoticeGiven = false;

// The stage's size in pixels, each value truncated.
void stageSize(int32_t& w, int32_t& h) {
    // Without a stage both sizes are 0, so uResolution and uResolutionUs are sent as (0, 0).
    auto stage = kit::Lib::stage();
    w = stage ? stage->stageWidth() : 0;
    h = stage ? stage->stageHeight() : 0;
}

}  // namespace

// Passes x and y straight through as clip coordinates and forwards the texture coordinate, so the
// quad fills the viewport. Literal programs and plain assets are paired with this; a description
// may replace it.
const std::string PostProcess::vertexShader =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "attribute vec4 aVertex;\n"
    "attribute vec2 aTexCoord;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "vTexCoord = aTexCoord;\n"
    "gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);\n"
    "}\n";

const std::string PostProcess::fragmentPrecision =
    "#ifdef GL_ES\n"
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "#endif\n";

rt::ListRef PostProcess::get_vertices() {
    auto list = rt::List::make();
    for (size_t i = 0; i < kQuad.size(); ++i) list->set(int(i), rt::Value(double(kQuad[i])));
    return list;
}

void PostProcess::resetStatics() {
    glNoticeGiven = false;
}

// Example: an 800 by 600 stage at game scale 1.5 gives 1200 by 900. In full screen the screen
// resolution is used regardless of scale, and with no engine the windowed size applies.
void PostProcess::passSize(int32_t& width, int32_t& height) {
    if (Engine::engine && Engine::engine->isInFullScreen()) {
        width = kit::Capabilities::screenResolutionX();
        height = kit::Capabilities::screenResolutionY();
        return;
    }
    const GameConfig& c = GameConfig::current();
    width = rt::truncToInt(c.stageWidth * c.gameScale);
    height = rt::truncToInt(c.stageHeight * c.gameScale);
}

PostProcess::PostProcess(const std::string& textOrAsset, std::optional<bool> literal) {
    // The callback is set before the GL check, so a pass without GL can still be added to the
    // display list; draw then only advances time.
    render = rt::fn([this](const rt::Value&) { draw(); });
    if (!GL::available()) {
        if (!glNoticeGiven)
            rt::trace(kUnit, 0,
                      "Screen effects need GL; this device draws the scene without them.");
        glNoticeGiven = true;
        return;
    }
    // rebuild runs first because a framebuffer with no attachments is never complete. The status
    // checks only trace; the pass carries on either way.
    framebuffer = GL::createFramebuffer();
    rebuild();
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    const int32_t status = GL::checkFramebufferStatus(GL::FRAMEBUFFER);
    GL::bindFramebuffer(GL::FRAMEBUFFER, 0);
    if (status == GL::FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
        rt::trace(kUnit, 0, "FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    else if (status == GL::FRAMEBUFFER_UNSUPPORTED)
        rt::trace(kUnit, 0, "GL_FRAMEBUFFER_UNSUPPORTED");
    else if (status != GL::FRAMEBUFFER_COMPLETE)
        rt::trace(kUnit, 0, "Check frame buffer: " + std::to_string(status));

    // Six vertices of 16 bytes each are uploaded once; draw reads them with stride 16, with the
    // texture coordinates 8 bytes in.
    buffer = GL::createBuffer();
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::bufferData(GL::ARRAY_BUFFER, kQuad, GL::STATIC_DRAW);
    GL::bindBuffer(GL::ARRAY_BUFFER, 0);

    // With no usable program the pass keeps its framebuffer and buffer but has no shader, so
    // linked stays false and draw skips it.
    auto texts = programTexts(textOrAsset, literal.value_or(false));
    if (!texts) return;
    fullScreenShader = std::make_shared<Shader>(
        std::vector<Shader::Source>{{texts->first, false}, {texts->second, true}});
    // GL ignores uniform writes to location -1, so a program may leave out any of these names.
    imageUniform = fullScreenShader->uniform("uImage0");
    timeUniform = fullScreenShader->uniform("uTime");
    resolutionUniform = fullScreenShader->uniform("uResolution");
    resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
    vertexSlot = fullScreenShader->attribute("aVertex");
    texCoordSlot = fullScreenShader->attribute("aTexCoord");
}

PostProcess::~PostProcess() {
    if (texture) GL::deleteTexture(texture);
    if (renderbuffer) GL::deleteRenderbuffer(renderbuffer);
    if (framebuffer) GL::deleteFramebuffer(framebuffer);
    if (buffer) GL::deleteBuffer(buffer);
}

std::optional<std::pair<std::string, std::string>> PostProcess::programTexts(
    const std::string& textOrAsset, bool literal) const {
    if (literal) {
        if (textOrAsset.empty()) {
            rt::trace(kUnit, 0, "An empty fragment program draws nothing; the effect is left out.");
            return std::nullopt;
        }
        return std::make_pair(vertexShader, textOrAsset);
    }
    const rt::Value asset = kit::Assets::getText(textOrAsset);
    if (!asset.isText()) {
        rt::trace(kUnit, 0,
                  "No shader program asset \"" + textOrAsset + "\"; the effect is left out.");
        return std::nullopt;
    }
    const std::string& text = asset.asText();
    const std::string ext = ".glslx";
    // The name must be longer than the extension: "a.glslx" is a description, while ".glslx" alone
    // is read as a plain program.
    const bool description =
        textOrAsset.size() > ext.size() &&
        textOrAsset.compare(textOrAsset.size() - ext.size(), ext.size(), ext) == 0;
    if (!description) {
        if (text.empty()) {
            rt::trace(kUnit, 0,
                      "The shader program asset \"" + textOrAsset +
                          "\" is empty; the effect is left out.");
            return std::nullopt;
        }
        return std::make_pair(vertexShader, text);
    }
    try {
        io::XmlElement root = io::XmlElement::parse(text, textOrAsset);
        std::optional<std::string> fragment = root.findChild("fragment").text();
        // The vertex text defaults to the pass's own and is replaced only when a vertex element
        // exists. An empty vertex element passes the check below; an empty fragment does not.
        std::optional<std::string> vertex = vertexShader;
        if (io::XmlElement v = root.findChild("vertex")) vertex = v.text();
        if (!fragment || !vertex || fragment->empty()) {
            rt::trace(kUnit, 0,
                      "The shader description \"" + textOrAsset +
                          "\" needs a \"fragment\" element holding the program text (and a "
                          "\"vertex\" element, when present, holding text only); the effect is "
                          "left out.");
            return std::nullopt;
        }
        return std::make_pair(*vertex, *fragment);
    } catch (const std::exception&) {
        rt::trace(kUnit, 0,
                  "The shader description \"" + textOrAsset +
                      "\" is not well-formed XML; the effect is left out.");
        return std::nullopt;
    }
}

// False without GL (no framebuffer), without a program, or when the program failed to link.
bool PostProcess::linked() const {
    return framebuffer && fullScreenShader && fullScreenShader->linked();
}

// The first write of a name looks up its location and stores a shared record; later writes only
// change the value. Names the program lacks, and any write made before a program exists, are
// dropped, so getUniform keeps returning -1 for them.
void PostProcess::setUniform(const std::string& name, double value) {
    if (auto it = uniforms.find(name); it != uniforms.end()) {
        it->second->value = value;
        return;
    }
    if (!fullScreenShader) return;
    const int32_t location = fullScreenShader->uniform(name);
    if (location == -1) return;
    uniforms.emplace(name, std::make_shared<UniformRecord>(location, value));
}

// A uniform set to -1 also returns -1, so that case and the unset case look the same.
double PostProcess::getUniform(const std::string& name) const {
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second->value;
}

// Works only on names already set. The tween animates the stored record's value field, which draw
// reads each frame. The default duration is 1.
void PostProcess::tweenUniform(const std::string& name, double target,
                               std::optional<double> duration, const kit::EasingRef& easing) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) return;
    kit::Tweener::tween(it->second, duration.value_or(1.0), {{"value", target}})->ease(easing);
}

// A null pass aims at the default framebuffer. Returns the pass so calls can chain.
std::shared_ptr<PostProcess> PostProcess::set_to(const std::shared_ptr<PostProcess>& pass) {
    to_ = pass;
    renderTo = pass ? pass->framebuffer : defaultFramebuffer;
    return pass;
}

// Adds the pass as the root's last child, then aims it. With no engine or root it is only aimed.
void PostProcess::enable(const std::shared_ptr<PostProcess>& to) {
    if (Engine::engine && Engine::engine->root) {
        auto& root = *Engine::engine->root;
        root.addChildAt(std::static_pointer_cast<PostProcess>(shared_from_this()),
                        std::max(0, root.numChildren()));
    }
    set_to(to);
}

void PostProcess::rebuild() {
    if (!framebuffer) return;
    // The new attachments go onto whichever framebuffer is bound, so this one is bound first and
    // unbound at the end.
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    if (texture) GL::deleteTexture(texture);
    if (renderbuffer) GL::deleteRenderbuffer(renderbuffer);
    texture = renderbuffer = 0;
    int32_t w = 0, h = 0;
    passSize(w, h);
    createTexture(w, h);
    createRenderbuffer(w, h);
    GL::bindFramebuffer(GL::FRAMEBUFFER, 0);
}

// Allocates a w by h RGB texture with no data, clamped and linearly filtered, attaches it as
// colour 0 of the bound framebuffer, and records the size.
void PostProcess::createTexture(int32_t w, int32_t h) {
    texture = GL::createTexture();
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, w, h, 0, GL::RGB, GL::UNSIGNED_BYTE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, GL::CLAMP_TO_EDGE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, GL::CLAMP_TO_EDGE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, GL::LINEAR);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, GL::LINEAR);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
    width_ = w;
    height_ = h;
}

// Adds a 16-bit depth buffer of the same size to the bound framebuffer; draw clears it together
// with the colour.
void PostProcess::createRenderbuffer(int32_t w, int32_t h) {
    renderbuffer = GL::createRenderbuffer();
    GL::bindRenderbuffer(GL::RENDERBUFFER, renderbuffer);
    GL::renderbufferStorage(GL::RENDERBUFFER, GL::DEPTH_COMPONENT16, w, h);
    GL::framebufferRenderbuffer(GL::FRAMEBUFFER, GL::DEPTH_ATTACHMENT, GL::RENDERBUFFER,
                                renderbuffer);
}

void PostProcess::capture() {
    if (!linked()) return;
    auto self = std::static_pointer_cast<kit::OpenGLView>(weak_from_this().lock());
    if (self) kit::Renderer::captureUntil(self, framebuffer);
}

// Resolves where draw writes: renderTo when there is no live next pass, otherwise the first linked
// pass down the chain, or the default framebuffer when the chain runs out. Example: A to B to C
// with B unlinked gives C's framebuffer.
int32_t PostProcess::target() const {
    auto pass = to_.lock();
    if (!pass) return renderTo;
    // Passes that cannot draw are stepped over (a loop of such passes ends at the screen).
    for (int hops = 0; pass && !pass->linked(); ++hops) {
        if (hops > 64) return defaultFramebuffer;
        pass = pass->to_.lock();
    }
    return pass ? pass->framebuffer : defaultFramebuffer;
}

void PostProcess::draw() {
    // Time advances before the link check, so the clock runs even while the pass cannot draw;
    // timeScale 0 freezes uTime.
    time += timeScale * Engine::elapsedTime;
    if (!linked()) return;
    int32_t w = 0, h = 0;
    // The target is bound before clearing, so the clear empties the next pass's texture or the
    // screen, never this pass's own.
    GL::bindFramebuffer(GL::FRAMEBUFFER, target());
    passSize(w, h);
    GL::viewport(0, 0, w, h);
    // The pass replaces what lies under it, whatever blending the frame left on.
    GL::disable(GL::BLEND);
    GL::clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
    fullScreenShader->bind();
    GL::enableVertexAttribArray(vertexSlot);
    GL::enableVertexAttribArray(texCoordSlot);
    // This pass's texture holds what was drawn into its framebuffer, and it is read through unit
    // 0, which uImage0 is pointed at below.
    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::enable(GL::TEXTURE_2D);
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::vertexAttribPointer(vertexSlot, 2, GL::FLOAT, false, 16, 0);
    GL::vertexAttribPointer(texCoordSlot, 2, GL::FLOAT, false, 16, 8);
    int32_t sw = 0, sh = 0;
    stageSize(sw, sh);
    const double scale = GameConfig::current().gameScale;
    GL::uniform1i(imageUniform, 0);
    GL::uniform1f(timeUniform, time);
    GL::uniform2f(resolutionUniform, sw, sh);
    // The stage size with the game scale removed: a 1200 by 900 stage at scale 1.5 gives 800 by
    // 600.
    GL::uniform2f(resolutionUsUniform, rt::truncToInt(sw / scale), rt::truncToInt(sh / scale));
    // Custom floats are sent every frame, so setUniform and tween changes take effect on the next
    // draw.
    for (const auto& entry : uniforms) GL::uniform1f(entry.second->id, entry.second->value);
    GL::drawArrays(GL::TRIANGLES, 0, 6);
    // State is put back so later drawing does not inherit this pass's program, buffer, texture or
    // attributes.
    GL::bindBuffer(GL::ARRAY_BUFFER, 0);
    GL::disable(GL::TEXTURE_2D);
    GL::bindTexture(GL::TEXTURE_2D, 0);
    GL::disableVertexAttribArray(vertexSlot);
    GL::disableVertexAttribArray(texCoordSlot);
    GL::useProgram(0);
    if (GL::getError() == kInvalidFramebufferOperation)
        rt::trace(kUnit, 0, "INVALID_FRAMEBUFFER_OPERATION!!");
}

// Exposes a uniform's location and value to scripts; the tween in tweenUniform targets the value
// field by name.
RT_DEFINE_CLASS(UniformRecord, "com.vennic.graphics.shaders.UniformRecord", rt::Object) {
    c.field("id", &UniformRecord::id);
    c.field("value", &UniformRecord::value);
}

RT_DEFINE_CLASS(PostProcess, "com.vennic.graphics.shaders.PostProcess", kit::OpenGLView) {
    c.ctor<std::string, std::optional<bool>>();
    c.field("framebuffer", &PostProcess::framebuffer);
    c.field("renderbuffer", &PostProcess::renderbuffer);
    c.field("texture", &PostProcess::texture);
    c.field("fullScreenShader", &PostProcess::fullScreenShader);
    c.field("buffer", &PostProcess::buffer);
    c.field("renderTo", &PostProcess::renderTo);
    c.field("defaultFramebuffer", &PostProcess::defaultFramebuffer);
    c.field("time", &PostProcess::time);
    c.field("timeScale", &PostProcess::timeScale);
    c.field("vertexSlot", &PostProcess::vertexSlot);
    c.field("texCoordSlot", &PostProcess::texCoordSlot);
    c.field("imageUniform", &PostProcess::imageUniform);
    c.field("resolutionUniform", &PostProcess::resolutionUniform);
    c.field("resolutionUsUniform", &PostProcess::resolutionUsUniform);
    c.field("timeUniform", &PostProcess::timeUniform);
    c.method("setUniform", &PostProcess::setUniform);
    c.method("getUniform", &PostProcess::getUniform);
    c.method("tweenUniform", &PostProcess::tweenUniform);
    c.method("set_to", &PostProcess::set_to);
    // A write of `to` by name aims the pass through set_to.
    c.property("to", &PostProcess::get_to, &PostProcess::set_to);
    c.method("enable", &PostProcess::enable);
    c.method("rebuild", &PostProcess::rebuild);
    c.method("createRenderbuffer", &PostProcess::createRenderbuffer);
    c.method("createTexture", &PostProcess::createTexture);
    c.method("capture", &PostProcess::capture);
    c.field("uniforms", &PostProcess::uniforms);
    c.staticMethod("get_vertices", &PostProcess::get_vertices);
    c.staticProperty("vertices", &PostProcess::get_vertices);
    c.staticField("vertexShader", &PostProcess::vertexShader);
}

}  // namespace com::vennic::graphics::shaders
