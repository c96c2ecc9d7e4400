/*
 * Stores property values by number in one map of variants, which backs both materials and property
 * blocks. A write replaces whatever kind the number held, and a read of another kind falls back to
 * zero or null. Texture offset and scale share one vector in the same map, so changing either is a
 * read, modify and write of both. The shader, keywords and render queue are kept beside the map.
 */
#include "engine/render/material.h"

#include <algorithm>
#include "engine/serialization/type_registry.h"

namespace engine {

// ---- MaterialProperties ----

float MaterialProperties::GetFloat(int id) const {
  auto it = values_.find(id);
  if (it == values_.end()) return 0.0f;
  // get_if gives null for another kind, so reading a vector as a float yields 0 instead of
  // throwing.
  const float* f = std::get_if<float>(&it->second);
  return f ? *f : 0.0f;
}

Vector4 MaterialProperties::GetVector(int id) const {
  auto it = values_.find(id);
  if (it == values_.end()) return {};
  const Vector4* v = std::get_if<Vector4>(&it->second);
  return v ? *v : Vector4();
}

Texture* MaterialProperties::GetTexture(int id) const {
  auto it = values_.find(id);
  if (it == values_.end()) return nullptr;
  const Handle<Texture>* t = std::get_if<Handle<Texture>>(&it->second);
  return t ? t->get() : nullptr;
}

bool MaterialProperties::HasFloat(int id) const {
  auto it = values_.find(id);
  return it != values_.end() && std::holds_alternative<float>(it->second);
}
bool MaterialProperties::HasVector(int id) const {
  auto it = values_.find(id);
  return it != values_.end() && std::holds_alternative<Vector4>(it->second);
}
bool MaterialProperties::HasTexture(int id) const {
  auto it = values_.find(id);
  return it != values_.end() && std::holds_alternative<Handle<Texture>>(it->second);
}

void MaterialProperties::Merge(const MaterialProperties& other) {
  // The incoming kind wins too: a float here becomes a vector if other holds one. Numbers absent
  // from other stay.
  for (auto& [id, v] : other.values_) values_[id] = v;
}

std::vector<int> MaterialProperties::ids() const {
  std::vector<int> out;
  for (auto& kv : values_) out.push_back(kv.first);
  // The hash map's order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// ---- Material ----

Material::Material(Shader* shader) : shader_(shader) {
  if (shader) set_name(shader->name());
}

Material::Material(const Material& o)
    : Object(o), shader_(o.shader_), props_(o.props_), keywords_(o.keywords_), renderQueue_(o.renderQueue_) {}

Vector4 Material::TextureST(std::string_view name) const {
  int id = Shader::PropertyToID(std::string(name) + "_ST");
  // The default of scale 1 and offset 0 leaves texture coordinates unchanged.
  return props_.HasVector(id) ? props_.GetVector(id) : Vector4(1, 1, 0, 0);
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  // Read first so the scale survives: the default (1, 1, 0, 0) with offset (0.5, 0) becomes (1, 1,
  // 0.5, 0).
  Vector4 st = TextureST(name);
  props_.SetVector(Shader::PropertyToID(std::string(name) + "_ST"), {st.x, st.y, offset.x, offset.y});
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  Vector4 st = TextureST(name);
  return {st.z, st.w};
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  Vector4 st = TextureST(name);
  props_.SetVector(Shader::PropertyToID(std::string(name) + "_ST"), {scale.x, scale.y, st.z, st.w});
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  Vector4 st = TextureST(name);
  return {st.x, st.y};
}

int Material::renderQueue() const {
  // Zero counts as an explicit queue; only negative values defer to the shader, or to 2000 without
  // one.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : 2000;
}

void Material::EnableKeyword(std::string_view k) {
  // The check keeps repeated calls from adding duplicates.
  if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}

void Material::DisableKeyword(std::string_view k) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

// The shader, render queue and name stay as they are; existing properties are replaced, not
// merged.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  props_ = other.props_;
  keywords_ = other.keywords_;
}

}  // namespace engine

void engine::Material::Bind() {
  // Both go through accessors because neither is a plain member: the shader is looked up by name
  // and the colour lives in the property map.
  RegisterType<Material>("Material")
      .Property("shader", &Material::shaderName, &Material::set_shaderName)
      .Property("color", &Material::color, &Material::set_color);
}
