/*
 * Drives the speed lines from the player's rigidbody and steps through a list of switchable camera
 * objects. Each Update reads the squared speed and passes it to UpdateLines, which hides the lines
 * or places them; Start must have squared the two thresholds first. CameraSwitch is independent of
 * this and shares no state with it.
 */
#include "camera/effects/speed_effect.h"

#include <algorithm>

#include "camera/effects/camera_switch.h"
#include "contracts/i_player_manager.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"

namespace Game::Character::CameraEffects {

void SpeedEffect::Start() {
  // Squared once here so that the per-frame comparison needs no square root.
  velForMaxEffectSqr = velocityForMaxEffect * velocityForMaxEffect;
  velForEnableEffectSqr = velocityForEnableEffect * velocityForEnableEffect;
}

void SpeedEffect::Show(bool on) {
  // Compares first, so an unchanged state causes no further activation calls.
  if (m_RootLines && m_RootLines->activeSelf() != on) m_RootLines->SetActive(on);
  if (m_SpeedEffectCamera && m_SpeedEffectCamera->enabled() != on) m_SpeedEffectCamera->set_enabled(on);
}

void SpeedEffect::Update() {
  contracts::IPlayerManager* players = core::Seam<contracts::IPlayerManager>::Find();
  engine::Rigidbody* body = players ? players->PlayerRigidbody() : nullptr;
  if (!body || !body->gameObject()->activeInHierarchy()) {
    // Without an active player body the stored speed is zeroed too, so no old value stays
    // readable.
    currentPlayerVelSqr = 0;
    Show(false);
    return;
  }
  UpdateLines(body->velocity().sqrMagnitude());
}

void SpeedEffect::UpdateLines(float playerVelSqr) {
  currentPlayerVelSqr = playerVelSqr;
  if (currentPlayerVelSqr <= velForEnableEffectSqr) {
    Show(false);
    return;
  }
  Show(true);
  // The threshold for the full effect must not be below the enabling one, as std::clamp needs
  // ordered bounds. The blend is linear in squared speed: with limits 5 and 20, speed 10 gives
  // (100 - 25) / 375 = 0.2, and z goes from -8 to -7.2.
  float c = std::clamp(currentPlayerVelSqr, velForEnableEffectSqr, velForMaxEffectSqr);
  float span = velForMaxEffectSqr - velForEnableEffectSqr;
  float t = engine::Mathf::Clamp01(span > 0 ? (c - velForEnableEffectSqr) / span : 1.0f);
  if (m_RootLines) {
    engine::Transform* root = m_RootLines->transform();
    engine::Vector3 p = root->localPosition();
    p.z = minZPos + (maxZPos - minZPos) * t;
    root->set_localPosition(p);
    // Set as an absolute rotation, so the random roll does not build up over frames.
    root->set_localRotation(engine::Quaternion::Euler(0, 0, engine::Random::Range(-deltaRot, deltaRot)));
  }
  for (auto& line : lines) {
    if (!line) continue;
    engine::Vector3 p = line->localPosition();
    // Jitters around the fixed lineLocalZPos rather than the last position, so the lines cannot
    // drift away.
    p.z = lineLocalZPos + engine::Random::Range(-deltaZ, deltaZ);
    line->set_localPosition(p);
  }
}

// Camera switcher

void CameraSwitch::ShowName() {
  if (!text) return;
  int n = static_cast<int>(objects.size());
  if (currentActiveObject >= 0 && currentActiveObject < n && objects[static_cast<size_t>(currentActiveObject)])
    text->set_text(objects[static_cast<size_t>(currentActiveObject)]->name());
}

void CameraSwitch::OnEnable() { ShowName(); }

void CameraSwitch::NextCamera() {
  if (objects.empty()) return;
  int n = static_cast<int>(objects.size());
  // Wraps past the end and also starts at 0 from a negative index; three objects go 0, 1, 2, 0. An
  // empty slot still takes its turn, with no object active.
  currentActiveObject = currentActiveObject + 1 >= n || currentActiveObject < 0 ? 0 : currentActiveObject + 1;
  for (int i = 0; i < n; ++i)
    if (auto& o = objects[static_cast<size_t>(i)]) o->SetActive(i == currentActiveObject);
  ShowName();
}

}  // namespace Game::Character::CameraEffects
