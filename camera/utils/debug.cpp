/*
 * Null-tolerant operations on scene objects, plus the text side of the camera log. The Log
 * template turns its arguments into strings, Format puts them into the pattern and LogText sends
 * the result to the engine log. The object helpers fetch components from the whole hierarchy and
 * switch them one by one.
 */
#include "camera/utils/debug.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/hierarchy_queries.h"

namespace Game::Character::Utils {

void Debug::Assert(bool condition, std::string_view message) {
  if (!condition) engine::Log::Error("Assert! " + std::string(message));
}

// Works in one pass, so braces inside an inserted argument are not expanded again. With the
// arguments x and y, "a{1}{7}" becomes "ay{7}": index 1 is below the count of 2, index 7 is not
// and stays as written.
std::string Debug::Format(std::string_view format, const std::string* args, size_t count) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view index = format.substr(i + 1, close - i - 1);
        size_t n = 0;
        bool digits = !index.empty();
        for (char c : index) {
          if (c < '0' || c > '9') digits = false;
          else n = n * 10 + static_cast<size_t>(c - '0');
        }
        if (digits && n < count) {
          out += args[n];
          // Moves to the closing brace; the loop's own increment then steps past it.
          i = close;
          continue;
        }
      }
    }
    // Only the one character is copied, so a placeholder after an unmatched brace is still found:
    // "{a{0}" keeps "{a" and expands "{0}".
    out += format[i];
  }
  return out;
}

void Debug::LogText(const std::string& text) { engine::Log::Info(text); }

void Debug::Log(const engine::Object* object) { engine::Log::Info(object ? object->name() : "Null"); }

engine::Vector3 Debug::GetCentroid(const engine::GameObject* object) {
  if (!object) return engine::Vector3::zero();
  auto meshes = object->GetComponentsInChildren<engine::MeshRenderer>();
  if (!meshes.empty()) {
    engine::Vector3 sum;
    for (auto* r : meshes) sum = sum + r->bounds().center();
    // Every renderer weighs the same whatever its size; the empty check above keeps the divisor
    // from being zero.
    return sum / static_cast<float>(meshes.size());
  }
  if (auto* skinned = object->GetComponentInChildren<engine::SkinnedMeshRenderer>()) return skinned->bounds().center();
  return object->transform()->position();
}

void Debug::SetVisible(const engine::GameObject* object, bool status, bool includeInactive) {
  if (!object) return;
  for (auto* r : object->GetComponentsInChildren<engine::MeshRenderer>(includeInactive)) r->set_enabled(status);
  for (auto* r : object->GetComponentsInChildren<engine::SkinnedMeshRenderer>(includeInactive)) r->set_enabled(status);
}

bool Debug::IsActive(const engine::GameObject* object) { return object && object->activeSelf(); }

void Debug::SetActive(engine::GameObject* object, bool status) {
  if (object) object->SetActive(status);
}

void Debug::SetActiveRecursively(engine::GameObject* object, bool status) {
  if (!object) return;
  // The child list is held locally while the calls below change the active states.
  std::vector<engine::Transform*> children = object->transform()->children();
  for (engine::Transform* child : children) SetActiveRecursively(child->gameObject(), status);
  object->SetActive(status);
}

void Debug::EnableCollider(const engine::GameObject* object, bool status) {
  if (!object) return;
  for (auto* c : object->GetComponentsInChildren<engine::Collider>(true)) c->set_enabled(status);
}

void Debug::Destroy(engine::Object* object, bool) {
  if (object) engine::Object::Destroy(object);
}

}  // namespace Game::Character::Utils
