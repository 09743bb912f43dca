/*
 * Compiles program texts into a GL program and links it, reporting each failure as trace lines
 * under the unit "Shader" instead of throwing. Both constructors end in build; the script
 * constructor first turns its list into Sources, skipping and tracing entries that are not
 * records. linked_ is set only after a successful link. attribute, uniform and bind all check it,
 * so a failed program gives -1 for every location and binds program 0.
 */
#include "graphics/shaders/Shader.h"

#include "kit/backend/GL.h"
#include "rt/ClassInfo.h"
#include "rt/Conv.h"
#include "rt/List.h"
#include "rt/Map.h"
#include "rt/Trace.h"

namespace com::vennic::graphics::shaders {

using kit::GL;

namespace {

constexpr const char* kUnit = "Shader";

std::vector<Shader::Source> sourcesOf(const rt::ListRef& list) {
    std::vector<Shader::Source> out;
    if (!list) return out;
    for (int i = 0; i < list->size(); ++i) {
        auto record = list->get(i).as<rt::StrMap>();
        if (!record) {
            rt::trace(kUnit, 0, "A program source is not a record with \"src\" and \"fragment\"");
            continue;
        }
        out.push_back({rt::ConvOf<std::string>::from(record->get("src")),
                       rt::ConvOf<bool>::from(record->get("fragment"))});
    }
    return out;
}

// An info log as one trace message: GL ends it with a line break.
std::string oneLine(std::string log) {
    // Trailing line breaks and spaces are stripped, so a log of "error\n" becomes "error".
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' '))
        log.pop_back();
    return log;
}

}  // namespace

Shader::Shader(const std::vector<Source>& sources) {
    build(sources);
}

Shader::Shader(const rt::ListRef& sources) {
    build(sourcesOf(sources));
}

Shader::~Shader() {
    if (program) GL::deleteProgram(program);
}

void Shader::build(const std::vector<Source>& sources) {
    program = GL::createProgram();
    if (!program) return;  // no GL: nothing to build
    for (const Source& s : sources) {
        int32_t shader = compile(s.src, s.fragment ? GL::FRAGMENT_SHADER : GL::VERTEX_SHADER);
        // A text that does not compile ends the build without linking, so linked_ stays false;
        // shaders attached before it stay with the program, which the destructor deletes.
        if (!shader) return;
        GL::attachShader(program, shader);
        GL::deleteShader(shader);  // it stays part of the program
    }
    GL::linkProgram(program);
    // On a failed link the info log, the validate status and the GL error code are traced as three
    // lines, and linked_ stays false.
    if (GL::getProgramParameter(program, GL::LINK_STATUS) == 0) {
        rt::trace(kUnit, 0, oneLine(GL::getProgramInfoLog(program)));
        rt::trace(kUnit, 0,
                  "VALIDATE_STATUS: " +
                      std::to_string(GL::getProgramParameter(program, GL::VALIDATE_STATUS)));
        rt::trace(kUnit, 0, "ERROR: " + std::to_string(GL::getError()));
        return;
    }
    linked_ = true;
}

int32_t Shader::compile(const std::string& source, int32_t type) {
    int32_t shader = GL::createShader(type);
    if (!shader) return 0;
    GL::shaderSource(shader, source);
    GL::compileShader(shader);
    if (GL::getShaderParameter(shader, GL::COMPILE_STATUS) == 0) {
        rt::trace(kUnit, 0, oneLine(GL::getShaderInfoLog(shader)));
        GL::deleteShader(shader);
        return 0;
    }
    return shader;
}

int32_t Shader::attribute(const std::string& name) {
    // -1 is also GL's result for a name it cannot find, so callers treat an unlinked program like
    // a missing name.
    return linked_ ? GL::getAttribLocation(program, name) : -1;
}

int32_t Shader::uniform(const std::string& name) {
    return linked_ ? GL::getUniformLocation(program, name) : -1;
}

void Shader::bind() {
    // When linking failed, binding 0 leaves no program in use.
    GL::useProgram(linked_ ? program : 0);
}

RT_DEFINE_CLASS(Shader, "com.vennic.graphics.shaders.Shader", rt::Object) {
    c.ctor<rt::ListRef>();
    c.field("program", &Shader::program);
    c.method("compile", &Shader::compile);
    c.method("attribute", &Shader::attribute);
    c.method("uniform", &Shader::uniform);
    c.method("bind", &Shader::bind);
}

}  // namespace com::vennic::graphics::shaders
