// Getting into and out of vehicles for the movement controller.
#include "character/vehicle_get_in_out.h"

#include "character/animation_controller.h"
#include "character/player.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace character {

void VehicleGetInOut::HashParameters() {
  auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
  // The values fill Hashes by position, so this order must match the order of its members. Until
  // this has run the hashes are all zero, so it has to come before any animator call here.
  hash_ = {h("GetIn"),    h("GetOut"),    h("StartInCar"), h("JumpOut"), h("ForceGet"), h("DeadInCar"),
           h("CharacterLeftFromVehicle"), h("VehicleType"), h("OnGround")};
}

void VehicleGetInOut::ExitAnimStart() {
  // GetInOutVehicle and StartInCar open the state themselves; a start event that follows them
  // stops here and leaves the player enabled.
  if (isGetinOutState) return;
  if (body_.player) body_.player->set_enabled(false);
  isGetinOutState = true;
}

void VehicleGetInOut::ExitAnimEnd() {
  ::Player* player = body_.player.get();
  // The exit can be ended both by the clip's event and by the delayed call. The first closes the
  // state, and the second then returns here.
  if (!isGetinOutState || !player) return;
  player->set_enabled(true);
  if (body_.coll) body_.coll->set_enabled(true);
  // The weapon is shown and the rotation reset by the player once it has those operations.
  if (!player->IsTransformer) player->transform()->SetParent(nullptr, true);
  isGetinOutState = false;
}

void VehicleGetInOut::SetGetInTrigger(VehicleType vehicleType) {
  engine::Animator* a = body_.MainAnimator.get();
  if (!a) return;
  a->SetTrigger(hash_.GetIn);
  a->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
}

// A clip of 2 seconds gives 0.7 * 2 = 1.4 seconds. The animator isn't checked here, so callers
// must have done it.
float VehicleGetInOut::ExitDelay() const {
  float delay = body_.Dt();
  auto clips = body_.MainAnimator->GetCurrentAnimatorClipInfo(AnimationController::BaseLayer);
  if (!clips.empty() && clips.front().clip) delay = ExitTimeMultipler * clips.front().clip->length();
  return delay;
}

void VehicleGetInOut::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                                      bool jumpInAir) {
  engine::Animator* a = body_.MainAnimator.get();
  if (!a) return;
  a->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a->SetBool(hash_.CharacterLeftFromVehicle, isLeft);
  a->SetBool(hash_.JumpOut, jump);
  if (isGettingIn) {
    a->SetTrigger(hash_.GetIn);
    a->SetBool(hash_.ForceGet, force);
  } else {
    a->SetTrigger(hash_.GetOut);
    // A jump leaves ForceGet at its earlier value, and only a jump in the air clears OnGround.
    if (!jump)
      a->SetBool(hash_.ForceGet, force);
    else if (jumpInAir)
      a->SetBool(hash_.OnGround, false);
  }
  float delay = ExitDelay();
  // The delayed end is scheduled only for leaving with a visible model; getting in doesn't open
  // the state here.
  if (!isGettingIn && body_.CharacterModel && body_.CharacterModel->activeSelf()) {
    isGetinOutState = true;
    ExitAnimEndDelay(delay);
  }
}

void VehicleGetInOut::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
  engine::Animator* a = body_.MainAnimator.get();
  if (!a) return;
  a->SetInteger(hash_.VehicleType, static_cast<int>(vehicleType));
  a->SetBool(hash_.ForceGet, force);
  a->SetBool(hash_.DeadInCar, driverDead);
  a->SetTrigger(hash_.StartInCar);
  isGetinOutState = true;
  ExitAnimEndDelay(ExitDelay());
}

void VehicleGetInOut::ExitAnimEndDelay(float delay) {
  // The pending call holds a bare this, so this object must still exist when the delay runs out.
  body_.Invoke([this] { ExitAnimEnd(); }, delay);
}

void VehicleGetInOut::NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidden) {
  if (hidden) hidden->SetActive(!on);
}

}  // namespace character
