/*
 * Keeps a table of shaders by name and a two-way table between property names and numbers. Both
 * fill on first request and never shrink, so pointers and numbers handed out stay good. The global
 * detail limit lives in the render module instead.
 */
#include "engine/render/shader.h"

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_module.h"

namespace engine {
namespace {

struct ShaderTable {
  std::unordered_map<std::string, std::unique_ptr<Shader>> byName;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
ShaderTable& Table() {
  static ShaderTable t;
  return t;
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& t = Table();
  auto it = t.byName.find(std::string(name));
  if (it != t.byName.end()) return it->second.get();
  auto s = std::make_unique<Shader>();
  s->set_name(std::string(name));
  Shader* raw = s.get();
  t.byName.emplace(std::string(name), std::move(s));
  return raw;
}

int Shader::PropertyToID(std::string_view name) {
  auto& t = Table();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // The number is the name's index in names: the first name gets 0, the next 1. Both containers
  // must grow together, or PropertyName would answer wrongly.
  int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  auto& t = Table();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : none;
}

int Shader::globalMaximumLOD() { return RenderModule::Get().globalMaximumLOD; }
void Shader::set_globalMaximumLOD(int lod) { RenderModule::Get().globalMaximumLOD = lod; }

// The search is case-sensitive: "Unlit/Transparent" gives 3000, "unlit/transparent" 2000.
int Shader::renderQueue() const { return name().find("Transparent") != std::string::npos ? 3000 : 2000; }

}  // namespace engine
