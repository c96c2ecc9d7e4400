#pragma once
// A linked GLSL 330 core program with its uniform locations looked up by name once.
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; attribute i is bound to attributes[i]. False with the compiler's log.
  bool Build(const char* vertex, const char* fragment, const std::vector<const char*>& attributes, std::string* error);
  void Use() const;
  int Uniform(const char* name);
  unsigned id() const { return id_; }
  void Release();

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine::desktop
