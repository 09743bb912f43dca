#pragma once
// A post-processing pass: a direct-GL display object that draws its own colour texture over the
// viewport through its fragment program, either to the screen or into the framebuffer of the
// pass it is aimed at (`set_to`). The engine keeps its active passes in order in its shader
// layer; each frame the first pass that can draw asks for the scene to be drawn into its texture
// (`capture`), and after a change of window size or full-screen state every pass recreates its
// attachments at the new size (`rebuild`).
//
// A pass whose program did not compile or link is left out: it captures and draws nothing, and a
// pass aimed at it draws where it would have drawn. Without GL (the software device) a pass holds
// no GL objects and no properties, and the first one made in a run traces that screen effects
// need GL.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/shaders/Shader.h"
#include "kit/display/OpenGLView.h"
#include "kit/tween/Easing.h"
#include "rt/List.h"

namespace com::vennic::graphics::shaders {

// A property of a pass: the location of a float uniform in its program and the value uploaded
// on every draw. Tweens animate `value` in place.
class UniformRecord : public rt::Object {
    RT_CLASS(UniformRecord)
public:
    UniformRecord(int32_t id, double value) : id(id), value(value) {}
    int32_t id;
    double value;
};

class PostProcess : public kit::OpenGLView {
    RT_CLASS(PostProcess)
public:
    // With `literal` the text is the fragment program itself; otherwise it names a text asset: a
    // shader description (XML with a "fragment" and an optional "vertex" child) when the name is
    // longer than six characters and ends in ".glslx", else a plain fragment program.
    explicit PostProcess(const std::string& textOrAsset,
                         std::optional<bool> literal = std::nullopt);
    ~PostProcess() override;

    // GL objects (0 when there are none).
    int32_t framebuffer = 0;
    int32_t renderbuffer = 0;
    int32_t texture = 0;
    ShaderRef fullScreenShader;
    int32_t buffer = 0;
    // Where the pass draws: 0 is the screen.
    int32_t renderTo = 0;
    int32_t defaultFramebuffer = 0;
    // The pass's clock in scaled milliseconds, advanced by every draw.
    double time = 0;
    double timeScale = 1.0;
    int32_t vertexSlot = -1;
    int32_t texCoordSlot = -1;
    int32_t imageUniform = -1;
    int32_t resolutionUniform = -1;
    int32_t resolutionUsUniform = -1;
    int32_t timeUniform = -1;
    // The properties set so far, by name.
    std::map<std::string, std::shared_ptr<UniformRecord>> uniforms;

    // The default vertex program: "aVertex" and "aTexCoord" in, "vTexCoord" out.
    static const std::string vertexShader;
    // The full-screen quad: six vertices of (x, y, u, v), two triangles.
    static rt::ListRef get_vertices();
    // What every ready-made fragment program starts with: the float precision on GL ES.
    static const std::string fragmentPrecision;

    // Sets a property: the existing record's value, or a new record when the program uses a
    // uniform of that name (otherwise nothing is stored).
    virtual void setUniform(const std::string& name, double value);
    // The property's value, or -1 when there is none.
    virtual double getUniform(const std::string& name) const;
    // Tweens an existing property's value to `target` over `duration` seconds.
    virtual void tweenUniform(const std::string& name, double target,
                              std::optional<double> duration = std::nullopt,
                              const kit::EasingRef& easing = nullptr);
    // Aims the pass at another pass (null: the screen); returns its argument.
    virtual std::shared_ptr<PostProcess> set_to(const std::shared_ptr<PostProcess>& pass);
    // Puts the pass on top of the engine's root sprite and aims it at `to`.
    virtual void enable(const std::shared_ptr<PostProcess>& to);
    // Recreates the texture and the depth renderbuffer at the pass size.
    virtual void rebuild();
    virtual void createRenderbuffer(int32_t width, int32_t height);
    virtual void createTexture(int32_t width, int32_t height);
    // Asks for the coming frame to be drawn into this pass's texture, from its start up to this
    // pass (which then draws to its target as usual). Does nothing for a pass that cannot draw.
    virtual void capture();

    // The pass can draw: GL objects exist and its program linked.
    virtual bool linked() const;
    // The pass is aimed at no other pass.
    bool drawsToScreen() const { return renderTo == 0 && !to_.lock(); }
    // The pass this one is aimed at (none for the screen).
    std::shared_ptr<PostProcess> get_to() const { return to_.lock(); }
    // The size of the texture and renderbuffer.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The pass size now: the screen resolution in full screen, else the configured stage size
    // times the game scale.
    static void passSize(int32_t& width, int32_t& height);
    // The trace that screen effects need GL is written once per run; this makes it due again.
    static void resetStatics();

private:
    void draw();
    // The framebuffer the pass draws into: that of the pass it is aimed at, skipping passes that
    // cannot draw, or the screen.
    int32_t target() const;
    // The vertex and fragment programs, or nothing (with a trace) when there is no usable text.
    std::optional<std::pair<std::string, std::string>> programTexts(const std::string& textOrAsset,
                                                                    bool literal) const;

    std::weak_ptr<PostProcess> to_;
    int32_t width_ = 0, height_ = 0;
};

using PostProcessRef = std::shared_ptr<PostProcess>;

}  // namespace com::vennic::graphics::shaders
