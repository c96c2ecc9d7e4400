/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations. Build drops the previous program first, so after a failure id_ is 0 and the object
 * holds nothing. A GL context must be current for building, use and lookups.
 */
#include "engine/desktop/shader_program.h"

#include "engine/desktop/gl_api.h"

namespace engine::desktop {
namespace {

GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  // The pointer test covers destruction when the GL functions were never loaded.
  if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
  id_ = 0;
  uniforms_.clear();
}

bool ShaderProgram::Build(const char* vertex, const char* fragment, const std::vector<const char*>& attributes,
                          std::string* error) {
  Release();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  // Entry i names the attribute at location i; an empty name leaves the place to a matrix before it.
  for (size_t i = 0; i < attributes.size(); ++i)
    if (*attributes[i]) gl::BindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
  // Attribute bindings take effect at link time, so they must be made before this call.
  gl::LinkProgram(p);
  // The shaders are still attached, so GL only marks them here and frees them with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    gl::DeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

void ShaderProgram::Use() const { gl::UseProgram(id_); }

int ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = gl::GetUniformLocation(id_, name);
  // A missing name is cached too, as -1, which glUniform calls ignore.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace engine::desktop
