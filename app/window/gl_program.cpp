/*
 * Turns a vertex and a fragment shader source into a linked GL program and owns it until
 * destruction. Build swaps the new program in as its last step, so a failed build leaves an
 * earlier one in use. A GL context must be current for building and for destroying a program.
 */
#include "app/window/gl_program.h"

#include <vector>

namespace app::window {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 without a log; one zeroed char at least
    // keeps data() a valid string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string detail;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, detail);
    // Skipped after a vertex error, so detail keeps that stage's message.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, detail) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        error = std::string("the ") + name + " shader does not compile: " + detail;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are just marked for deletion here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("the ") + name + " shader does not link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    if (_id) glDeleteProgram(_id);
    _id = program;
    return true;
}

}  // namespace app::window
