// Gliding of the movement controller.
#include "character/glide_stage.h"

#include <algorithm>

#include "character/animation_controller.h"
#include "contracts/i_camera_manager.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

using engine::Vector3;

namespace character {

GlideStage::GlideStage(AnimationController& body, const GlideStage& o)
    : fallToGlideSpeed(o.fallToGlideSpeed),
      MinHeightForGlide(o.MinHeightForGlide),
      superheroAirSpeed(o.superheroAirSpeed),
      superheroFastAirSpeed(o.superheroFastAirSpeed),
      maxGlideAngle(o.maxGlideAngle),
      body_(body) {}

// With a fallToGlideSpeed of 10, a speed of -12 may glide and -8 ends a glide. The speed is tested
// first, so slow falls cost no raycast.
void GlideStage::FollowFall(float verticalSpeed) {
  SetGliding(verticalSpeed < -fallToGlideSpeed && EnoughHeightForGlide());
}

bool GlideStage::EnoughHeightForGlide() {
  // Height matters only for entering; a glide under way is not ended here by nearing the ground.
  if (isGliding_) return true;
  const AnimationController& b = body_;
  // The ray starts 0.1 above the body's position, so with MinHeightForGlide 5 it reaches 4.9 below
  // it.
  auto hits = engine::Physics::RaycastAll(b.transform()->position() + Vector3::up() * 0.1f, Vector3::down(),
                                          MinHeightForGlide, b.advancedSettings.GroundLayerMask);
  std::sort(hits.begin(), hits.end(), rayHitComparer_);
  // Triggers and the body's own colliders don't count as ground.
  for (const auto& h : hits)
    if (h.collider && !h.collider->isTrigger() && !(b.rbody && h.rigidbody == b.rbody.get())) return false;
  return true;
}

void GlideStage::SetGliding(bool on) {
  AnimationController& b = body_;
  if (on) {
    if (!isGliding_) {
      if (auto* cm = core::Seam<contracts::ICameraManager>::Find())
        cm->SetMode(Game::Character::Modes::Type::Fly, false);
      b.flyCameraEnabled = true;
      isGliding_ = true;
    }
    Vector3 flat = b.transform()->forward();
    flat.y = 0;
    // Facing straight up or down leaves no flat direction, and normalizing a near-zero vector is
    // avoided.
    flat = flat.sqrMagnitude() > 1e-10f ? flat.normalized() : Vector3::zero();
    // Facing +z with camMove.z 1 gives 5 + 10 = 15 at the default speeds. The vertical velocity is
    // left as it was.
    Vector3 h = flat * superheroAirSpeed + Vector3(b.input.camMove.x, 0, b.input.camMove.z) * superheroFastAirSpeed;
    b.velocity.x = h.x;
    b.velocity.z = h.z;
  } else if (isGliding_) {
    if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) cm->ResetCameraMode();
    b.flyCameraEnabled = false;
    isGliding_ = false;
  }
}

}  // namespace character
