/*
 * Hides worn accessories for a vehicle and shows them again, restarts a cape's cloth after its
 * object is enabled, holds the left hand on the gun while aiming, and animates a marker projected
 * on the ground. The two accessory actions meet in the placeholders of the StuffHelper they get
 * from the player context: hiding looks at the item worn in each slot, showing switches the slots
 * back on without looking. The cape and the marker are countdowns that one method starts and
 * Update runs down. RegisterAccessoryTypes makes the types known to the type registry.
 */
#include <algorithm>

#include "character/animation_controller.h"
#include "character/cloak_resetter.h"
#include "character/hide_accessorys.h"
#include "character/i_player_context.h"
#include "character/install.h"
#include "character/rts_projector.h"
#include "character/shootin_ik_handler.h"
#include "character/show_accessorys.h"
#include "character/simple_player_context.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"
#include "contracts/game_item_accessory.h"
#include "contracts/i_items_manager.h"
#include "contracts/player_store_profile.h"
#include "contracts/stuff_helper.h"
#include "contracts/i_vehicle_specific.h"
#include "contracts/i_drivable_vehicle.h"

using contracts::IDrivableVehicle;

// The string is the registered name and is independent of the member's name, so renaming the
// member does not rename the field.
void SimplePlayerContext::Bind() {
  engine::RegisterType<SimplePlayerContext>("SimplePlayerContext").Field("StuffHelper", &SimplePlayerContext::StuffHelper);
}

// ---- accessories in vehicles ----

namespace {
// The vehicle the interaction passes first; none for anything else.
IDrivableVehicle* FirstVehicle(const std::vector<std::any>& objects) {
  if (objects.empty()) return nullptr;
  // The pointer form of any_cast gives null on another type instead of throwing. It matches the
  // stored type exactly: a pointer to a derived vehicle class put into the any would not be found.
  if (auto* v = std::any_cast<IDrivableVehicle*>(&objects[0])) return *v;
  return nullptr;
}

StuffHelper* HelperOf(IPlayerContext* context) { return context ? context->GetStuffHelper() : nullptr; }

// The item the current loadout wears in the slot; none when the slot is empty or the item database
// does not know the ID.
GameItem* ItemInSkinSlot(SkinSlot slot) {
  // ID 0 stands for an empty slot and skips the item lookup.
  const int32_t id = PlayerStoreProfile::CurrentLoadout().SkinID(slot);
  return id == 0 ? nullptr : core::Seam<contracts::IItemsManager>::Get().GetItem(id);
}
}  // namespace

void HideAccessorys::Bind() {
  engine::RegisterType<HideAccessorys>("HideAccessorys").Base<BasePlayerAction>().Field("slots", &HideAccessorys::slots);
}

// A slot is hidden only if its item asks for it, the vehicle is not on the item's exception list
// and the vehicle is not a motorbike. Without a vehicle as the first object nothing changes.
void HideAccessorys::Act(const std::vector<std::any>& theObjects) {
  IDrivableVehicle* vehicle = FirstVehicle(theObjects);
  if (!vehicle) return;
  const contracts::IVehicleSpecific* specific = vehicle->GetVehicleSpecific();
  StuffHelper* helper = HelperOf(context);
  for (SkinSlot slot : slots) {
    // The member serves as scratch space for the loop and is cleared at the end. An empty slot and
    // an item that is no accessory both give null here and are skipped.
    accessoryToCheck = dynamic_cast<GameItemAccessory*>(ItemInSkinSlot(slot));
    if (!accessoryToCheck || !accessoryToCheck->HideInVehicles) continue;
    const auto& except = accessoryToCheck->ExceptVehicles;
    // A vehicle without its model settings is in no list.
    if (specific && std::find(except.begin(), except.end(), specific->GetName()) != except.end()) continue;
    if (vehicle->GetVehicleType() == VehicleType::Motorbike) continue;
    // The whole placeholder object is switched off, so everything attached below it disappears
    // with it.
    if (engine::Transform* place = helper ? helper->GetPlaceholder(slot) : nullptr) place->gameObject()->SetActive(false);
  }
  accessoryToCheck = nullptr;
}

void ShowAccessorys::Bind() {
  engine::RegisterType<ShowAccessorys>("ShowAccessorys").Base<BasePlayerAction>().Field("slots", &ShowAccessorys::slots);
}

// Does not ask about the items, so a slot that HideAccessorys switched off comes back even if the
// loadout has changed since. Its own slot list has to cover the slots hidden there.
void ShowAccessorys::Act(const std::vector<std::any>&) {
  StuffHelper* helper = HelperOf(context);
  if (!helper) return;
  for (SkinSlot slot : slots)
    if (engine::Transform* place = helper->GetPlaceholder(slot)) place->gameObject()->SetActive(true);
}

// ---- cape ----

void CloakResetter::Bind() {
  engine::RegisterType<CloakResetter>("CloakResetter")
      .Field("DebugLog", &CloakResetter::DebugLog)
      .Field("cloak", &CloakResetter::cloak)
      .Field("Frames", &CloakResetter::Frames);
}

// A cloth set through the registered field takes precedence over the one on the same object.
void CloakResetter::Start() {
  if (!cloak) cloak = GetComponent<engine::Cloth>();
}

// Switches the cloth off and starts the countdown that Update finishes. Without a cloth the
// countdown is left as it was.
void CloakResetter::OnEnable() {
  if (!cloak) return;
  cloak->set_enabled(false);
  reseted = false;
  framesToWait = Frames;
}

void CloakResetter::Update() {
  if (reseted) return;
  // The test comes before the decrement: with Frames = 3, three updates count down to 0 and the
  // fourth enables the cloth. With 0 the first update does it.
  if (framesToWait <= 0) {
    if (cloak) cloak->set_enabled(true);
    reseted = true;
    if (DebugLog) engine::Log::Info("Cloak reseted", this);
  } else {
    --framesToWait;
  }
}

// ---- left hand on the gun ----

void ShootinIKHandler::Bind() {
  engine::RegisterType<ShootinIKHandler>("ShootinIKHandler")
      .Field("ikWeightHand", &ShootinIKHandler::ikWeightHand)
      .Field("ikWeightElbow", &ShootinIKHandler::ikWeightElbow)
      .Field("DoIKAnimation", &ShootinIKHandler::DoIKAnimation)
      .Field("leftIKHandTarget", &ShootinIKHandler::leftIKHandTarget)
      .Field("leftIKHandHint", &ShootinIKHandler::leftIKHandHint);
}

void ShootinIKHandler::Start() {
  anim = GetComponent<engine::Animator>();
  animationController = GetComponent<::AnimationController>();
}

// The hand target and the elbow hint are independent, so either can be left unset. Both are
// applied only while the movement controller reports aiming.
void ShootinIKHandler::OnAnimatorIK(int) {
  if (!DoIKAnimation || !anim || !animationController || !animationController->IsAming()) return;
  using engine::AvatarIKGoal;
  if (leftIKHandTarget) {
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightHand);
    anim->SetIKPosition(AvatarIKGoal::LeftHand, leftIKHandTarget->position());
    anim->SetIKRotation(AvatarIKGoal::LeftHand, leftIKHandTarget->rotation());
  }
  if (leftIKHandHint) {
    anim->SetIKHintPositionWeight(engine::AvatarIKHint::LeftElbow, ikWeightElbow);
    anim->SetIKHintPosition(engine::AvatarIKHint::LeftElbow, leftIKHandHint->position());
  }
}

// ---- ground marker ----

void RTSProjector::Bind() {
  engine::RegisterType<RTSProjector>("RTSProjector")
      .Field("AnimTimeout", &RTSProjector::AnimTimeout)
      .Field("Distance", &RTSProjector::Distance)
      .Field("FovMax", &RTSProjector::FovMax)
      .Field("FovMin", &RTSProjector::FovMin);
}

void RTSProjector::Awake() {
  // This Awake overrides the base class's one, so the base has to be called for the singleton's
  // own set-up to run.
  SceneSingleton::Awake();
  projector = GetComponent<engine::Projector>();
}

void RTSProjector::Enable() {
  if (projector) projector->set_enabled(true);
}

void RTSProjector::Disable() {
  if (projector) projector->set_enabled(false);
}

// Starts the animation from the beginning, also when one is running. AIController calls it each
// frame for an enemy, which keeps restarting the timeout.
void RTSProjector::Project(engine::Vector3 position, engine::Color color) {
  if (projector && projector->material) projector->material->set_color(color);
  Enable();
  if (projector) projector->fieldOfView = FovMax;
  timeout = AnimTimeout;
  // The projector sits Distance above the marked point.
  transform()->set_position(position + engine::Vector3(0, Distance, 0));
}

void RTSProjector::Update() {
  timeout -= engine::Time::deltaTime();
  if (!projector) return;
  // The second condition keeps a timeout of 0 from becoming a divisor.
  if (timeout > 0 && AnimTimeout > 0) {
    float t = timeout / AnimTimeout;
    // Folding the second half onto the first makes the angle shrink from FovMax to FovMin twice
    // per timeout. With 10 and 30 as limits, t = 0.75 folds to 0.25 and gives 10 + 0.5 * 20 = 20;
    // at t = 0.5 the second sweep starts at 30 again.
    if (t > 0.5f) t -= 0.5f;
    projector->fieldOfView = FovMin + 2 * t * (FovMax - FovMin);
  } else {
    projector->fieldOfView = FovMax;
  }
}

// ---- registration ----

void character::RegisterAccessoryTypes() {
  // The equipment holder is on every character template, also where the shop is not installed.
  StuffHelper::Bind();
  // A new component of this file has to be added to this list as well as getting its own Bind.
  engine::RegisterTypes<SimplePlayerContext, HideAccessorys, ShowAccessorys, CloakResetter, ShootinIKHandler,
                        RTSProjector>();
}
