#pragma once
// OpenGL ES 3.0 shader programs with their uniform locations looked up once.
#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Build(const char* name, const char* vertexSrc, const char* fragmentSrc, std::string* error);
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// Checks glGetError, with the place named in the message; true when there was none.
bool CheckError(const char* where, std::string* error);

}  // namespace eng::gl
