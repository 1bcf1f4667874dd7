/*
 * Compiles a vertex and a fragment shader and links them into a program object that Program owns
 * and deletes. Errors carry the program's name and the driver's log. The GL context must be
 * current for these calls, the destructor included.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace eng::gl {

namespace {

GLuint Compile(GLenum type, const char* src, std::string* log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte keeps the buffer a valid empty string when the driver has no log.
    std::vector<char> buf(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    if (log) *log = buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSrc, const char* fragmentSrc,
                    std::string* error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSrc, &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSrc, &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are just marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    if (error) *error = std::string(name) + " link: " + buf.data();
    glDeleteProgram(p);
    return false;
  }
  // The old program goes only after the new one has linked, so a failed rebuild leaves the
  // previous one usable.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

// Reports the first error and drains the rest, so that a later check is not blamed for them.
bool CheckError(const char* where, std::string* error) {
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return true;
  while (glGetError() != GL_NO_ERROR) {
  }
  if (error) *error = std::string(where) + ": GL error " + std::to_string(static_cast<unsigned>(e));
  return false;
}

}  // namespace eng::gl
