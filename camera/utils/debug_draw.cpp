/*
 * Sphere forwards to the scene's instance, whose Show takes an entry from a fixed pool. Awake must
 * have built the pool first, since entries without an object are passed over. A negative timer
 * marks a free entry, and Update counts the others down and hides them when they turn negative.
 */
#include "camera/utils/debug_draw.h"

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

namespace Game::Character::Utils {

void DebugDraw::Sphere(engine::Vector3 position, float scale, engine::Color colour, int frames) {
  if (DebugDraw* draw = Find()) draw->Show(position, scale, colour, frames);
}

void DebugDraw::Awake() {
  SceneSingleton::Awake();
  engine::GameObject* root = engine::GameObject::Create("Spheres");
  root->transform()->SetParent(transform(), false);
  debugRoot = root;
  for (auto& entry : dbgObjects) {
    engine::GameObject* sphere = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
    // The primitive's collider is removed at once, so the marker does not stay in the scene as
    // something physics can hit.
    if (auto* collider = sphere->GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    sphere->transform()->SetParent(root->transform(), false);
    sphere->SetActive(false);
    entry.object = sphere;
  }
}

void DebugDraw::Show(engine::Vector3 position, float scale, engine::Color colour, int frames) {
  Entry* pick = nullptr;
  for (auto& entry : dbgObjects) {
    if (!entry.object) continue;
    // A free entry ends the search; otherwise the loop goes on to find the smallest timer. With
    // all busy at 5, 2 and 9, the entry at 2 is taken over.
    if (entry.timer < 0) {
      pick = &entry;
      break;
    }
    if (!pick || entry.timer < pick->timer) pick = &entry;
  }
  if (!pick) return;
  engine::GameObject* sphere = pick->object.get();
  sphere->transform()->set_position(position);
  sphere->transform()->set_localScale(engine::Vector3(scale, scale, scale));
  if (auto* renderer = sphere->GetComponent<engine::MeshRenderer>())
    if (auto* material = renderer->material()) material->set_color(colour);
  sphere->SetActive(true);
  pick->timer = frames;
}

void DebugDraw::Update() {
  // Only the root is switched, so the timers below keep running while the spheres are hidden.
  if (engine::GameObject* root = debugRoot.get(); root && root->activeSelf() != Enabled) root->SetActive(Enabled);
  for (auto& entry : dbgObjects) {
    if (entry.timer < 0) continue;
    // A timer of 2 goes to 1, 0 and then -1, so the third Update hides the sphere.
    if (--entry.timer < 0 && entry.object) entry.object->SetActive(false);
  }
}

}  // namespace Game::Character::Utils
