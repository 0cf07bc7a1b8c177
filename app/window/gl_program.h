// OpenGL ES 3.0 entry points and a small shader-program holder for the window's renderers.
#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace app::window {

// A linked GLSL ES 3.00 program; empty (id 0) when compiling or linking failed.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's message in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    GLuint id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

}  // namespace app::window
