// The player's own steps of getting into and out of vehicles, and its driver status.
#include "character/animation_controller.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_vehicle_specific.h"
#include "contracts/driver_status.h"
#include "core/pool_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

using engine::Quaternion;
using engine::Vector3;
using contracts::IDrivableVehicle;

namespace {
// The vehicle must be a non-null engine component, as the cast result is used directly.
engine::Transform* VehicleTransform(IDrivableVehicle* vehicle) {
  return dynamic_cast<engine::Component*>(vehicle)->transform();
}

void FollowWithCamera(engine::Transform* t) {
  if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) cm->SetCameraTarget(t);
}
}  // namespace

// Switches the player between walking and riding: the shared parts are toggled first, then entry
// or exit runs either with an animation or at once. A crash rules out the exit animation, and
// force matters just for the animated entry.
void Player::GetInOutVehicle(bool isIn, bool force, IDrivableVehicle* vehicle, bool crash) {
  if (!vehicle) return;
  AnimationController* ac = animController.get();
  if (ac) ac->set_enabled(!isIn);
  if (engine::Collider* c = collider ? collider.get() : GetComponent<engine::Collider>()) c->set_enabled(!isIn);
  if (!IsTransformer)
    if (engine::Rigidbody* rb = MainRigidbody()) {
      // The speed is cleared before the body turns kinematic, so none is carried into the ride.
      if (isIn) rb->set_velocity(Vector3::zero());
      rb->set_isKinematic(isIn);
    }
  ShowOwnBody(!isIn);
  contracts::IWeaponController* wc = WeaponController();
  if (isIn) {
    // The player component stays off during the ride; ForcedOutOfTheVehicle and JumpOutRoutine
    // turn it on again.
    set_enabled(false);
    // On the way out the weapon comes back here if the vehicle has no exit animation or has
    // crashed. Otherwise just the animator is switched on, ready for the exit animation.
    if (wc) wc->HideWeapon();
  } else if (!(vehicle->HasExitAnimation() && !crash)) {
    if (ac && ac->MainAnimator) ac->MainAnimator->set_enabled(true);
    if (wc) wc->ShowWeapon();
  } else if (ac && ac->MainAnimator) {
    ac->MainAnimator->set_enabled(true);
  }
  Vector3 offset;
  if (isIn) {
    // Once the timer has reached its timeout the player is put inside without the animation, and
    // the timer starts over for the next approach.
    if (MoveToCarTimer >= MoveToCarTimeout || !vehicle->HasEnterAnimation()) {
      EnterToVehicleInstantly(vehicle);
      MoveToCarTimer = 0;
    } else {
      vehicle->SetAnimateGetInOut(true);
      bool side = vehicle->PointOnTheLeft(transform()->position() + offset);
      if (ac) ac->getInOut.GetInOutVehicle(vehicle->GetVehicleType(), true, force, side, false, false);
    }
  } else {
    bool blocked = vehicle->IsDoorBlockedOffset(BlockedLayerMask, transform(), offset, false);
    // A blocked door, a crash or a missing animation each suffice to put the player outside at
    // once.
    if (blocked || crash || !vehicle->HasExitAnimation()) {
      ForcedOutOfTheVehicle(offset, vehicle);
      vehicle->ResetDriver();
    } else {
      vehicle->SetAnimateGetInOut(true);
      bool side = vehicle->PointOnTheLeft(VehicleTransform(vehicle)->position() + offset);
      // The player has to stand at the exit point of the chosen side before the animation starts
      // there. A transformer keeps its own position.
      if (!IsTransformer) transform()->set_position(vehicle->GetExitPosition(side));
      if (ac) ac->getInOut.GetInOutVehicle(vehicle->GetVehicleType(), false, false, side, false, false);
      vehicle->ResetDriver();
    }
  }
  if (wc) wc->CheckReloadOnWakeUp();
  // Raised last, so on exit the listeners find the driver already reset. With an animated entry or
  // exit, the animation has just been started at this point.
  if (!PlayerGetInOutVehicleEvent.empty()) PlayerGetInOutVehicleEvent.Invoke(isIn);
}

// Hiding records the renderers it switches off, and showing restores exactly those: with five
// renderers and one already off, four are recorded and four come back. Hiding twice adds nothing
// new, and showing with an empty record does nothing.
void Player::ShowOwnBody(bool show) {
  if (show) {
    for (auto& r : hiddenBody_)
      if (r) r->set_enabled(true);
    hiddenBody_.clear();
    return;
  }
  // Only those drawn now: one switched off for another reason stays off on the way out.
  for (engine::Renderer* r : GetComponents<engine::Renderer>())
    if (r->enabled()) {
      r->set_enabled(false);
      hiddenBody_.emplace_back(r);
    }
}

// Ends the get-in animation state and seats the player directly. The player goes to the first
// enter point with no rotation, or stays in place if the vehicle has none.
void Player::EnterToVehicleInstantly(IDrivableVehicle* vehicle) {
  vehicle->SetAnimateGetInOut(false);
  AnimationController* ac = animController.get();
  if (ac && ac->MainAnimator) ac->MainAnimator->set_enabled(false);
  if (!IsTransformer) {
    if (engine::Transform* door = vehicle->EnterPoint(0))
      transform()->SetPositionAndRotation(door->position(), Quaternion::identity());
  }
  // A vehicle that controls the player's animations itself skips the trigger and the matching of
  // the character's skeleton to the driver's.
  if (!vehicle->IsControlsPlayerAnimations()) {
    if (ac) ac->getInOut.SetGetInTrigger(vehicle->GetVehicleType());
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) {
      PlayerInteractionsManager::MoveCharacterToSitPosition(pim->CharacterHips(), pim->DriverHips(), 1);
      PlayerInteractionsManager::TweakingSkeleton(pim->CharacterHips(), pim->DriverHips(), 1);
    }
  }
}

// Detaches the player before placing it, so it no longer moves with the vehicle. The animator is
// rebound to drop the riding pose.
void Player::ForcedOutOfTheVehicle(Vector3 offset, IDrivableVehicle* vehicle) {
  transform()->SetParent(nullptr, true);
  AnimationController* ac = animController.get();
  if (ac && ac->MainAnimator) ac->MainAnimator->Rebind();
  vehicle->SetAnimateGetInOut(false);
  set_enabled(true);
  transform()->set_position(VehicleTransform(vehicle)->position() + offset);
  if (ac) {
    // Start and end are called back to back, so the exit's bookkeeping is completed although no
    // animation plays.
    ac->ExitAnimStart();
    ac->ExitAnimEnd();
  }
}

// Starts the leap from a vehicle and frees the driver's seat without waiting for it to end. The
// flag raised here is lowered at the end of the routine. Transformers don't jump out.
void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool,
                                bool jumpInAir, bool revertYRotateOnFinish, IDrivableVehicle* vehicle) {
  if (IsTransformer || !vehicle) return;
  jumpingOut_ = true;
  StartCoroutine(JumpOutRoutine(canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish,
                                engine::Handle<IDrivableVehicle>(vehicle)));
  vehicle->ResetDriver();
}

// Takes the vehicle as a handle because it can be destroyed during the waits, so it is tested
// again before later uses.
engine::Routine Player::JumpOutRoutine(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                       bool jumpInAir, bool revertYRotateOnFinish,
                                       engine::Handle<IDrivableVehicle> vehicle) {
  AnimationController* ac = animController.get();
  VehicleType type = vehicle ? vehicle->GetVehicleType() : VehicleType::Car;
  // The body hidden on entry must be visible while the leap plays.
  ShowOwnBody(true);
  if (ac) {
    ac->getInOut.tweakStart = false;
    ac->set_enabled(true);
    ac->ExitAnimStart();
    if (ac->MainAnimator) ac->MainAnimator->set_enabled(true);
    ac->getInOut.GetInOutVehicle(type, false, false, true, true, jumpInAir);
  }
  co_await engine::WaitForFixedUpdate();
  if (vehicle && !Dead)
    if (engine::Transform* out = vehicle->JumpOutPoint()) transform()->set_position(out->position());
  FollowWithCamera(transform());
  co_await engine::WaitForSeconds(animationTimeLength);
  transform()->SetParent(nullptr, true);
  // Collider and physics stay as the entry left them until the animation time has passed, and then
  // return together with the player component.
  if (engine::Collider* c = collider ? collider.get() : GetComponent<engine::Collider>()) c->set_enabled(true);
  if (engine::Rigidbody* rb = MainRigidbody()) rb->set_isKinematic(false);
  set_enabled(true);
  if (ac) ac->ExitAnimEnd();
  if (isReplaceOnRagdoll) {
    engine::GameObject* rag = nullptr;
    // Fills rag with the double; if it stays null, the camera remains on the player.
    ReplaceOnRagdoll(canWakeUp, rag, false);
    if (rag) {
      engine::Transform* hips = rag->transform()->Find("metarig/hips");
      if (!hips) hips = rag->transform();
      FollowWithCamera(hips);
      if (auto* body = hips->GetComponent<engine::Rigidbody>()) {
        Vector3 v = vehicle && vehicle->MainRigidbody() ? vehicle->MainRigidbody()->velocity() : Vector3::zero();
        // The ragdoll is thrown along with the vehicle: at 10 units per second forward it gains 30
        // forward and 0.2 up, whatever its mass. If the vehicle or its body is gone, just the
        // small lift remains.
        body->AddForce(v * 3 + Vector3::up() * 0.2f, engine::ForceMode::VelocityChange);
      }
    }
  }
  if (revertYRotateOnFinish) {
    transform()->set_forward(-transform()->forward());
    if (auto* cm = core::Seam<contracts::ICameraManager>::Find())
      if (auto* m = cm->GetCurrentCameraMode()) (void)m;
  }
  ResetRotation();
  jumpingOut_ = false;
}

// Getting in attaches a status object that takes damage on the vehicle's behalf as its driver;
// getting out gives it back. Getting out with none attached does nothing.
void Player::ProceedDriverStatus(IDrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime) {
  if (!vehicle) return;
  if (!isGettingIn) {
    engine::GameObject* go = initiatedDriverStatusGO.get();
    if (!go) return;
    PoolManager* pool = PoolManager::instance();
    if (!pool || !pool->ReturnToPool(go)) {
      // Not pooled: unhook and drop it.
      if (auto* status = go->GetComponent<::DriverStatus>())
        vehicle->ReleaseDriver(status);
      engine::Object::Destroy(go);
    }
    initiatedDriverStatusGO = nullptr;
    InitiatedDriverStatus = nullptr;
    return;
  }
  engine::GameObject* go = nullptr;
  PoolManager* pool = PoolManager::instance();
  if (DriverStatusPrefab && pool) go = pool->GetFromPool(DriverStatusPrefab.get());
  // Without a prefab, a pool or a pooled object to hand, a bare object takes its place.
  if (!go) {
    go = engine::GameObject::Create("PlayerDriverStatus");
    go->AddComponent<::DriverStatus>();
  }
  auto* status = go->GetComponent<::DriverStatus>();
  if (!status) status = go->AddComponent<::DriverStatus>();
  // The callbacks hold handles, since vehicle and status can be destroyed independently of each
  // other.
  engine::Handle<IDrivableVehicle> vh(vehicle);
  engine::Handle<::DriverStatus> sh(status);
  auto hook = status->DamageEvent.Add([vh](float damage, HitEntity* owner) {
    if (IDrivableVehicle* v = vh.get()) v->OnDriverStatusDamageEvent(damage, owner);
  });
  // A pooled status is used again, so its damage hook must come off; otherwise later damage would
  // still reach the earlier vehicle.
  if (pool)
    pool->AddBeforeReturnEvent(go, [vh, sh, hook](engine::GameObject*) mutable {
      if (::DriverStatus* s = sh.get()) s->DamageEvent.Remove(hook);
      if (IDrivableVehicle* v = vh.get()) v->ReleaseDriver(sh.get());
    });
  // Parented first, because the position and rotation set next are relative to the vehicle.
  go->transform()->SetParent(VehicleTransform(vehicle), false);
  if (contracts::IVehicleSpecific* specific = vehicle->GetVehicleSpecific())
    go->transform()->SetLocalPositionAndRotation(specific->GetPlayerDriverStatusPosition(),
                                                 Quaternion::Euler(specific->GetPlayerDriverStatusRotation()));
  else
    go->transform()->SetLocalPositionAndRotation(Vector3::zero(), Quaternion::identity());
  status->Init(gameObject(), vehicle->DriverIsVulnerable());
  vehicle->SetCurrentDriver(status);
  InitiatedDriverStatus = status;
  initiatedDriverStatusGO = go;
  // A delay of 1.5 hides the status now and shows it 1.5 seconds later, if it still exists; zero
  // or less leaves it as it is.
  if (delayedActivateTime > 0) {
    go->SetActive(false);
    engine::Handle<engine::GameObject> gh(go);
    Invoke([gh] {
      if (engine::GameObject* g = gh.get()) g->SetActive(true);
    }, delayedActivateTime);
  }
}
