/*
 * Gives the presets their shared parts: filter setup, guarded writes to the records, and a search
 * for the world point under a screen position.
 */
#include "camera/input/game_input.h"

#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace Game::Character::Input {

namespace {
// Tags the camera collision treats as ignored and as faded by default: such hits are no ground.
constexpr std::string_view kIgnoreTag = "Player";
constexpr std::string_view kTransparentTag = "CameraTransparent";

bool BlocksView(const engine::Collider& c) {
  if (c.isTrigger()) return false;
  return !c.CompareTag(kIgnoreTag) && !c.CompareTag(kTransparentTag);
}
}  // namespace

void GameInput::Awake() {
  // A preset that overrides Awake without calling this one has no filters, and their getters
  // return null.
  mouseFilter.emplace(10, 0.5f);
  padFilter.emplace(10, 0.6f);
  ResetInputArray = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, InputValue value) {
  // at() throws for a type outside the array.
  Input& record = inputs.at(static_cast<size_t>(type));
  if (!record.Enabled) return;
  record.Value = std::move(value);
  record.Valid = true;
}

bool GameInput::FindWaypointPosition(engine::Vector2 screenPosition, engine::Vector3& position) {
  position = engine::Vector3::zero();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPosition.x, screenPosition.y, 0.0f));
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray);
  if (hits.empty()) return false;
  // The search makes no assumption about the order of the hits; it keeps the closest one that
  // BlocksView accepts.
  float nearest = std::numeric_limits<float>::infinity();
  for (const auto& hit : hits) {
    if (hit.collider && BlocksView(*hit.collider) && hit.distance < nearest) {
      nearest = hit.distance;
      position = hit.point;
    }
  }
  // True means the ray hit something; if BlocksView turned down all hits, position is still the
  // zero vector.
  return true;
}

}  // namespace Game::Character::Input
