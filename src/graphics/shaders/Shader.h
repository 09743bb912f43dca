#pragma once
// A GL program built from vertex and fragment program texts. Compile and link failures are
// reported as trace lines (unit "Shader"), never thrown: the object then keeps a program that is
// not linked (`linked()` false), and every location looked up in it is -1.

#include <cstdint>
#include <string>
#include <vector>

#include "rt/List.h"
#include "rt/Object.h"

namespace com::vennic::graphics::shaders {

class Shader : public rt::Object {
    RT_CLASS(Shader)
public:
    // One program text to attach: a fragment program when `fragment`, else a vertex program.
    struct Source {
        std::string src;
        bool fragment = false;
    };

    // Compiles the sources in order and links them; stops at the first one that does not compile.
    explicit Shader(const std::vector<Source>& sources);
    // From a script: a list of records with the fields "src" and "fragment".
    explicit Shader(const rt::ListRef& sources);
    ~Shader() override;

    // The GL program (0 without GL).
    int32_t program = 0;

    // Compiles one text as `type` (GL::FRAGMENT_SHADER or GL::VERTEX_SHADER): the shader object,
    // or 0 when it does not compile (its info log is traced).
    virtual int32_t compile(const std::string& source, int32_t type);
    virtual int32_t attribute(const std::string& name);
    virtual int32_t uniform(const std::string& name);
    virtual void bind();

    // The program linked: it can draw.
    bool linked() const { return linked_; }

private:
    void build(const std::vector<Source>& sources);
    bool linked_ = false;
};

using ShaderRef = std::shared_ptr<Shader>;

}  // namespace com::vennic::graphics::shaders
