/*
 * Sorts colliders into classes and turns a list of hits into an allowed camera distance. An
 * algorithm's Process casts, hands its hits to PickNearest, which also reports faded colliders to
 * TransparencyManager, and ends with Clamp.
 */
#include "camera/collision/view_collision.h"

#include <algorithm>

#include "contracts/ignore_collision.h"
#include "camera/collision/transparency_manager.h"
#include "camera/collision/transparent_collision.h"
#include "engine/scene/game_object.h"

namespace Game::Character {

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const engine::Collider* collider,
                                                              std::string_view ignoreTag,
                                                              std::string_view transparentTag) {
  // The order settles mixed cases: a trigger stays a trigger whatever its tags, and an ignore mark
  // wins over a transparent one.
  if (!collider) return CollisionClass::Ignore;
  if (collider->isTrigger()) return CollisionClass::Trigger;
  engine::GameObject* go = collider->gameObject();
  auto* ignore = go->GetComponent<IgnoreCollision>();
  if ((ignore && ignore->IsWorkingForCurrentCamera()) || go->CompareTag(ignoreTag)) return CollisionClass::Ignore;
  if (go->GetComponent<TransparentCollision>() || go->CompareTag(transparentTag))
    return CollisionClass::IgnoreTransparent;
  return CollisionClass::Collision;
}

void ViewCollision::UpdateTransparency(const engine::Collider* collider) {
  if (!collider) return;
  if (TransparencyManager* fading = TransparencyManager::Instance()) fading->UpdateObject(collider->gameObject());
}

float ViewCollision::PickNearest(engine::RaycastHit* hits, int count, float distance, float shorten) const {
  std::sort(hits, hits + count,
            [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  std::string_view ignoreTag = config->StringOrEmpty("IgnoreCollisionTag");
  std::string_view transparentTag = config->StringOrEmpty("TransparentCollisionTag");
  float result = distance;
  bool blocked = false;
  // The loop runs on past the first blocking hit, so faded colliders behind it are reported too.
  for (int i = 0; i < count; ++i) {
    switch (GetCollisionClass(hits[i].collider, ignoreTag, transparentTag)) {
      case CollisionClass::Collision:
        if (!blocked) {
          // A hit at 3 with shorten 0.5 gives 2.5; a very near hit can go below zero, which Clamp
          // lifts to MinDistance.
          result = hits[i].distance - shorten;
          blocked = true;
        }
        break;
      case CollisionClass::IgnoreTransparent:
        UpdateTransparency(hits[i].collider);
        break;
      default:
        break;
    }
  }
  return result;
}

float ViewCollision::Clamp(float result, float distance) const {
  float min = config->GetFloat("MinDistance");
  // The minimum wins even over a shorter wanted distance: MinDistance 1 and distance 0.5 give 1.
  if (result < min) return min;
  return std::min(result, distance);
}

}  // namespace Game::Character
