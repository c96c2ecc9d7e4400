/*
 * Fades the objects reported through UpdateObject towards TransparencyMax, and back to their own
 * alpha once the reports stop. A report resets the object's timer; Update ages it and turns the
 * fade around past fadeoutTimerMax. The alpha of a running fade is kept in the renderer's property
 * block, from which GetAlpha reads it back for the next step.
 */
#include "camera/collision/transparency_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"

namespace Game::Character {

namespace {
constexpr std::string_view kColor = "_Color";

engine::Renderer* RendererOf(engine::GameObject* obj) {
  if (!obj) return nullptr;
  auto* r = obj->GetComponent<engine::MeshRenderer>();
  return r && r->sharedMaterial() ? r : nullptr;
}
}  // namespace

void TransparencyManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  RestoreAll();
}

float TransparencyManager::GetAlpha(engine::GameObject* obj) {
  engine::Renderer* r = RendererOf(obj);
  if (!r) return 1;
  if (r->HasPropertyBlock()) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    // The block's colour overrides the material's, so it is asked first.
    if (block.HasProperty(kColor)) return block.GetColor(kColor).a;
  }
  return r->sharedMaterial()->color().a;
}

void TransparencyManager::SetAlpha(engine::GameObject* obj, float alpha) {
  engine::Renderer* r = RendererOf(obj);
  if (!r) return;
  engine::MaterialPropertyBlock block;
  // Starting from the present block keeps its other properties, since SetPropertyBlock replaces
  // the block as a whole.
  r->GetPropertyBlock(block);
  engine::Color c = block.HasProperty(kColor) ? block.GetColor(kColor) : r->sharedMaterial()->color();
  c.a = alpha;
  block.SetColor(kColor, c);
  r->SetPropertyBlock(block);
}

void TransparencyManager::UpdateObject(engine::GameObject* obj) {
  if (!obj) return;
  auto it = std::find_if(objects.begin(), objects.end(), [&](const TransObject& o) { return o.object.get() == obj; });
  // A repeated report restarts the timer but keeps the values saved at the first one.
  if (it != objects.end()) {
    it->fadeIn = true;
    it->fadeoutTimer = 0;
    return;
  }
  TransObject o;
  o.object = obj;
  // Must be read before the first SetAlpha, or a faded alpha would be taken for the object's own.
  o.originalAlpha = GetAlpha(obj);
  if (engine::Renderer* r = RendererOf(obj)) {
    o.hadBlock = r->HasPropertyBlock();
    r->GetPropertyBlock(o.originalBlock);
  }
  objects.push_back(std::move(o));
}

bool TransparencyManager::IsTracked(const engine::GameObject* obj) const {
  return std::any_of(objects.begin(), objects.end(), [&](const TransObject& o) { return o.object.get() == obj; });
}

void TransparencyManager::Restore(TransObject& o) {
  engine::Renderer* r = RendererOf(o.object.get());
  if (!r) return;
  if (o.hadBlock) {
    r->SetPropertyBlock(o.originalBlock);
  } else {
    // An empty block takes the fade's colour away from a renderer that had no block before.
    r->SetPropertyBlock(engine::MaterialPropertyBlock());
  }
}

void TransparencyManager::RestoreAll() {
  for (auto& o : objects) Restore(o);
  objects.clear();
}

void TransparencyManager::Update() {
  float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < objects.size(); ++i) {
    TransObject& o = objects[i];
    if (!o.object) {
      objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    o.fadeoutTimer += dt;
    // At 0.03 seconds a frame without new reports, the timer reaches 0.12 in the fourth Update and
    // the fade turns around.
    if (o.fadeoutTimer > fadeoutTimerMax) o.fadeIn = false;
    float a = GetAlpha(o.object.get());
    if (o.fadeIn) {
      a = engine::Mathf::SmoothDamp(a, TransparencyMax, fadeVelocity, TransparencyFadeIn, dt);
    } else {
      a = engine::Mathf::SmoothDamp(a, o.originalAlpha, fadeVelocity, TransparencyFadeOut, dt);
      if (std::fabs(a - o.originalAlpha) < FadeBackEpsilon) {
        // Back to the renderer's own values; one object leaves per frame.
        Restore(o);
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
    SetAlpha(o.object.get(), a);
  }
}

}  // namespace Game::Character
