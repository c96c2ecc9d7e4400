/*
 * Takes the player into and out of vehicles and teleports them. Sensors report vehicles, a slow
 * search picks LastDrivableVehicle and shows the button, and GetIntoVehicle either seats the
 * player at once or sends them walking to a door. InteractionWithVehicle does the actual
 * take-over; Update then glides the body to its entry point and LateUpdate blends the skeleton
 * into the driver's pose. Differences between vehicle types come from PlayerVehicleKind.
 * inVehicle, sitInVehicle, MovePlayerToVehicle and the animation's tweakStart together form the
 * state that decides which step may start, so they must change in the order shown.
 */
#include "character/player_interactions_manager.h"

#include "contracts/i_drivable_vehicle.h"

#include <algorithm>

#include "contracts/controls.h"
#include "character/animation_controller.h"
#include "character/character_sensor.h"
#include "character/combo_manager.h"
#include "character/player.h"
#include "character/player_action_controller.h"
#include "character/player_die_manager.h"
#include "character/player_manager.h"
#include "character/player_vehicle_kinds.h"
#include "character/super_kick.h"
#include "character/transformer.h"
#include "character/water_sensor.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_drivable_bike.h"
#include "contracts/i_dummy_driver.h"
#include "contracts/i_vehicle_controller.h"
#include "contracts/i_vehicle_specific.h"
#include "contracts/i_controls_panel_manager.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_in_game_log_manager.h"
#include "contracts/i_mini_map.h"
#include "contracts/i_public_modules.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/graphic.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using DrivableVehicle = contracts::IDrivableVehicle;

// ---- registration ----

engine::Sprite* SpritesForGetInButton::For(VehicleType type) const {
  switch (type) {
    case VehicleType::Car: return Car.get();
    case VehicleType::Motorbike: return Motorbike.get();
    case VehicleType::Bicycle: return Bicycle.get();
    case VehicleType::Tank: return Tank.get();
    case VehicleType::Copter: return Copter.get();
    case VehicleType::Mech: return Mech.get();
    case VehicleType::Boat: return Boat.get();
    case VehicleType::Aircraft: return Aircraft.get();
    // A type without a picture gives null, which SwitchSpriteOnGetInButton puts on the icon as it
    // is.
    default: return nullptr;
  }
}

void SpritesForGetInButton::Bind() {
  engine::RegisterType<SpritesForGetInButton>("SpritesForGetInButton")
      .Field("Car", &SpritesForGetInButton::Car)
      .Field("Motorbike", &SpritesForGetInButton::Motorbike)
      .Field("Bicycle", &SpritesForGetInButton::Bicycle)
      .Field("Tank", &SpritesForGetInButton::Tank)
      .Field("Copter", &SpritesForGetInButton::Copter)
      .Field("Mech", &SpritesForGetInButton::Mech)
      .Field("Boat", &SpritesForGetInButton::Boat)
      .Field("Aircraft", &SpritesForGetInButton::Aircraft);
}

void PlayerInteractionsManager::Bind() {
  SpritesForGetInButton::Bind();
  // The strings are the names under which fields and methods are registered, so they are kept
  // apart from any renaming of the members. The name GetOutFromVehicle leads to
  // GetOutFromVehicleButton, not to the method that takes the ragdoll flag.
  engine::RegisterType<PlayerInteractionsManager>("PlayerInteractionsManager")
      .Field("Player", &PlayerInteractionsManager::Player)
      .Field("MovePlayerToVehicleSpeed", &PlayerInteractionsManager::MovePlayerToVehicleSpeed)
      .Field("RotatePlayerToVehicleSpeed", &PlayerInteractionsManager::RotatePlayerToVehicleSpeed)
      .Field("GetInVehicleButton", &PlayerInteractionsManager::GetInVehicleButton)
      .Field("GetInSprites", &PlayerInteractionsManager::GetInSprites)
      .Field("GetOutVehicleButton", &PlayerInteractionsManager::GetOutVehicleButton)
      .Field("m_EnterButtonIcon", &PlayerInteractionsManager::m_EnterButtonIcon)
      .Field("GetInMetroButton", &PlayerInteractionsManager::GetInMetroButton)
      .Field("TweakingTic", &PlayerInteractionsManager::TweakingTic)
      .Field("inVehicle", &PlayerInteractionsManager::inVehicle)
      .Field("sitInVehicle", &PlayerInteractionsManager::sitInVehicle)
      .Field("MovePlayerToVehicle", &PlayerInteractionsManager::MovePlayerToVehicle)
      .Field("LastDrivableVehicle", &PlayerInteractionsManager::LastDrivableVehicle)
      .Method("GetIntoVehicle", &PlayerInteractionsManager::GetIntoVehicle)
      .Method("GetOutFromVehicle", &PlayerInteractionsManager::GetOutFromVehicleButton);
}

// A copy takes the references, settings and vehicle state. The candidate and obstacle lists, the
// rig handles, the blend timer and a running teleport stay with the original.
PlayerInteractionsManager::PlayerInteractionsManager(const PlayerInteractionsManager& o)
    : SceneSingleton(o),
      Player(o.Player),
      LastDrivableVehicle(o.LastDrivableVehicle),
      MovePlayerToVehicleSpeed(o.MovePlayerToVehicleSpeed),
      RotatePlayerToVehicleSpeed(o.RotatePlayerToVehicleSpeed),
      MovePlayerToVehicle(o.MovePlayerToVehicle),
      GetInVehicleButton(o.GetInVehicleButton),
      GetInSprites(o.GetInSprites),
      GetOutVehicleButton(o.GetOutVehicleButton),
      m_EnterButtonIcon(o.m_EnterButtonIcon),
      GetInMetroButton(o.GetInMetroButton),
      TweakingTic(o.TweakingTic),
      inVehicle(o.inVehicle),
      sitInVehicle(o.sitInVehicle) {}

// ---- properties ----

PlayerInteractionsManager* PlayerInteractionsManager::Instance() { return Find(); }

// Searches upward from the collider, since a vehicle's colliders may sit on its child objects.
// True means the collider belongs to a vehicle, even if that vehicle was already listed.
bool PlayerInteractionsManager::VehicleInSensor(engine::Collider& other, bool asObstacle) {
  DrivableVehicle* v = other.GetComponentInParent<DrivableVehicle>();
  if (!v) return false;
  if (asObstacle)
    AddObstacle(v);
  else
    NewNearestVehicle(v);
  return true;
}

::Player* PlayerInteractionsManager::GetPlayer() const {
  // The manager's own reference wins, and PlayerManager is the fallback. CurrentPlayer and
  // PlayerEntity use the own reference alone and can be null when this is not.
  if (Player) return Player.get();
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->Player.get() : nullptr;
}

AnimationController* PlayerInteractionsManager::animationController() const {
  // Here the order is the other way round: PlayerManager's controller comes first and the player's
  // own is the fallback.
  if (PlayerManager* pm = PlayerManager::Instance())
    if (pm->AnimationController) return pm->AnimationController.get();
  ::Player* p = GetPlayer();
  return p ? p->animController.get() : nullptr;
}

contracts::IPlayer* PlayerInteractionsManager::CurrentPlayer() { return Player.get(); }

HitEntity* PlayerInteractionsManager::PlayerEntity() { return Player.get(); }

bool PlayerInteractionsManager::IsPlayerInMetro() const { return false; }

// Asked by the vehicle search and again by InteractionWithVehicle, because a massacre task or a
// weapon recharge may begin while the player walks to the door.
bool PlayerInteractionsManager::InteractionsAllowed() const {
  if (contracts::IGameEventManager* q = core::Seam<contracts::IGameEventManager>::Find())
    if (q->MassacreTaskActive()) return false;
  PlayerManager* pm = PlayerManager::Instance();
  return !(pm && pm->WeaponIsRecharging());
}

bool PlayerInteractionsManager::PlayerInRobotForm() const {
  ::Player* p = GetPlayer();
  return p && p->IsTransformer;
}

// ---- life cycle ----

void PlayerInteractionsManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IPlayerInteractionsManager>::Connect(this);
  // A player set beforehand is kept; otherwise PlayerManager's is taken if that manager already
  // exists. If it does not, GetPlayer looks it up on each call.
  if (Player) return;
  if (PlayerManager* pm = PlayerManager::Instance()) Player = pm->Player;
}

void PlayerInteractionsManager::OnDestroy() {
  core::Seam<contracts::IPlayerInteractionsManager>::Disconnect(this);
  SceneSingleton::OnDestroy();
}

void PlayerInteractionsManager::Start() {
  // The search runs from FixedUpdate through this helper and pauses while the player is in a
  // vehicle, so it does not replace the vehicle being driven or bring back the get-in button.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] {
    if (inVehicle) return;
    ChooseNearestVehicle();
  }, 0.1f);
  // The starting value is put aside because LateUpdate overwrites TweakingTic with the current
  // vehicle's.
  defoultTic = TweakingTic;
}

void PlayerInteractionsManager::FixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PlayerInteractionsManager::Update() {
  // InteractionWithVehicle raises this flag. It falls on arrival, on death, or when the vehicle,
  // the player or every usable entry point is gone.
  if (!MovePlayerToVehicle) return;
  DrivableVehicle* v = LastDrivableVehicle.get();
  ::Player* p = GetPlayer();
  if (!v || !p) {
    MovePlayerToVehicle = false;
    return;
  }
  bool moto = v->GetVehicleType() == VehicleType::Motorbike;
  size_t index = 0;
  // Point 3 serves a take-over from a living driver in anything but a motorbike, point 1 a
  // motorbike reached from its right, and point 0 the rest. A vehicle lacking the chosen point
  // falls back to 0.
  if (forceEnter && !moto) index = 3;
  else if (moto && motoFromRight_) index = 1;
  Transform* seat = v->EnterPoint(index);
  if (!seat) seat = v->EnterPoint(0);
  if (!seat) {
    MovePlayerToVehicle = false;
    return;
  }
  Transform* t = p->transform();
  // The fraction is of the distance still left: at a speed of 5 and a frame of 0.02 s the body
  // covers a tenth of it. The clamp keeps a long frame from overshooting the seat.
  float f = engine::Mathf::Clamp(engine::Time::deltaTime() * MovePlayerToVehicleSpeed, 0.0f, 1.0f);
  Vector3 to = Vector3::Lerp(t->position(), seat->position(), f);
  Quaternion turn = Quaternion::Slerp(t->rotation(), seat->rotation(), RotatePlayerToVehicleSpeed);
  // Covering a fraction each frame never quite reaches the seat, so within a squared distance of
  // 0.1, about 0.32 units, the body is put exactly on it.
  bool arrived = (to - seat->position()).sqrMagnitude() < 0.1f;
  if (arrived) {
    to = seat->position();
    turn = seat->rotation();
  }
  t->SetPositionAndRotation(to, turn);
  // The kinematic body goes along, or the animator's root motion would put the body back.
  if (engine::Rigidbody* rb = p->MainRigidbody()) {
    rb->set_position(to);
    rb->set_rotation(turn);
  }
  if (arrived) {
    MovePlayerToVehicle = false;
    // The agent has done its walking by now; left on, it could pull the body away from the seat.
    if (p->agent) p->agent->set_enabled(false);
    // The body is in its seat: getting in has ended.
    if (inVehicle && !sitInVehicle) {
      // The flag is set before the trigger, so a receiver that asks already finds the player
      // seated.
      sitInVehicle = true;
      PullTrigger(PlayerActionTriggerTypes::OnVehicleEnterEnd, v);
    }
  }
}

void PlayerInteractionsManager::LateUpdate() {
  AnimationController* ac = animationController();
  // This runs in LateUpdate so that the pose is written after the frame's animation.
  if (!ac || !ac->getInOut.tweakStart) return;
  ::Player* p = GetPlayer();
  // The animator is switched off during the blend, or it would write its own pose over the bones
  // set below.
  if (ac->MainAnimator) ac->MainAnimator->set_enabled(false);
  // The timer counts up to tweakTimeOut. The first frame beyond it ends the blend and resets the
  // timer, but still applies the pose once more.
  if (tweakTimer <= tweakTimeOut) {
    tweakTimer += engine::Time::deltaTime();
  } else {
    ac->getInOut.tweakStart = false;
    tweakTimer = 0;
  }
  if (DrivableVehicle* v = LastDrivableVehicle.get()) TweakingTic = v->SitPositionLerpTic();
  // The hips are moved first and the bones turned after that, since turning a parent carries its
  // children along.
  MoveCharacterToSitPosition(characterHips.get(), driverHips.get(), TweakingTic);
  TweakingSkeleton(characterHips.get(), driverHips.get(), TweakingTic);
  (void)p;
}

// ---- candidates ----

void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle* vehicle) {
  if (!vehicle) return;
  ::Player* p = GetPlayer();
  // While the player walks to a chosen vehicle, others that come near are things to walk around,
  // not new choices.
  if (p && p->MoveToCar) {
    AddObstacle(vehicle);
    return;
  }
  for (auto& h : nearestVehicles)
    if (h.get() == vehicle) return;
  nearestVehicles.emplace_back(vehicle);
}

void PlayerInteractionsManager::AddObstacle(DrivableVehicle* vehicle) {
  // Only vehicles whose AddObstacle returned true are listed, so RemoveObstacles undoes just what
  // was done from here.
  if (vehicle && vehicle->AddObstacle()) vehiclesWithObstacles.emplace_back(vehicle);
}

void PlayerInteractionsManager::RemoveObstacles() {
  for (auto& h : vehiclesWithObstacles)
    if (DrivableVehicle* v = h.get()) v->RemoveObstacle();
  vehiclesWithObstacles.clear();
}

void PlayerInteractionsManager::ClearNearestVehicle() { nearestVehicles.clear(); }

void PlayerInteractionsManager::ChooseNearestVehicle() {
  // Handles of destroyed vehicles go first, because the code below uses the entries without
  // testing them.
  nearestVehicles.erase(std::remove_if(nearestVehicles.begin(), nearestVehicles.end(),
                                       [](const engine::Handle<DrivableVehicle>& h) { return !h; }),
                        nearestVehicles.end());
  ::Player* p = GetPlayer();
  if (nearestVehicles.empty() || !InteractionsAllowed() || !p) {
    SwitchInOutVehicleButtons(false, false, false);
    return;
  }
  Vector3 pos = p->transform()->position();
  auto distance = [&](DrivableVehicle* v) { return (v->VehicleTransform()->position() - pos).magnitude(); };
  if (nearestVehicles.size() == 1 && nearestVehicles[0]->IsAbleToEnter()) {
    DrivableVehicle* v = nearestVehicles[0].get();
    if (distance(v) < distanceForDisableGetIn) {
      LastDrivableVehicle = v;
      SwitchInOutVehicleButtons(true, false, false);
    } else {
      // A lone vehicle at or beyond distanceForDisableGetIn is forgotten, so it has to be reported
      // by a sensor again before it can be offered.
      nearestVehicles.clear();
      SwitchInOutVehicleButtons(false, false, false);
    }
    return;
  }
  // The target stays fixed during the walk; changing LastDrivableVehicle here would send the
  // take-over to another vehicle than the one walked to.
  if (p->MoveToCar) return;
  float d0 = distance(nearestVehicles[0].get());
  // Distant vehicles are gathered first and erased after the loop, as erasing inside it would
  // invalidate its iterators.
  std::vector<DrivableVehicle*> toRemove;
  for (auto& h : nearestVehicles) {
    DrivableVehicle* v = h.get();
    float d = distance(v);
    if (d >= distanceForDisableGetIn) toRemove.push_back(v);
    if (d <= d0 && v->IsAbleToEnter()) {
      LastDrivableVehicle = v;
      SwitchInOutVehicleButtons(true, false, false);
    }
  }
  for (DrivableVehicle* v : toRemove)
    nearestVehicles.erase(std::remove_if(nearestVehicles.begin(), nearestVehicles.end(),
                                         [v](const engine::Handle<DrivableVehicle>& h) { return h.get() == v; }),
                          nearestVehicles.end());
}

// ---- buttons ----

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
  // In robot form the buttons are left exactly as they are.
  if (PlayerInRobotForm()) return;
  if (!GetInVehicleButton || !GetOutVehicleButton) {
    engine::Log::Warning("GetOutButton or GetInButton is not set");
    return;
  }
  // Stored before any waiting, because ButtonsLater reads this field when its wait ends.
  currentStateForGetInButton = vehicleIn;
  if (DrivableVehicle* v = LastDrivableVehicle.get()) SwitchSpriteOnGetInButton(v->GetVehicleType());
  // After an exit outFromCar delays even calls that did not ask to wait, such as those of the
  // search. This lasts until a routine started with true clears it.
  if (wait || outFromCar) {
    ++buttonsGeneration_;
    StartCoroutine(ButtonsLater(false, vehicleOut));
    StartCoroutine(ButtonsLater(true, vehicleOut));
    return;
  }
  GetInVehicleButton->SetActive(vehicleIn);
  GetOutVehicleButton->SetActive(vehicleOut);
}

engine::Routine PlayerInteractionsManager::ButtonsLater(bool second, bool vehicleOut) {
  // After the wait the get-in button follows the newest request from the field, while the get-out
  // button follows the argument given at the start. Both are tested again, as they may have been
  // destroyed meanwhile.
  co_await engine::WaitForSeconds(waitingTimeForVehicleButtons);
  if (GetInVehicleButton) GetInVehicleButton->SetActive(currentStateForGetInButton);
  if (GetOutVehicleButton) GetOutVehicleButton->SetActive(vehicleOut);
  if (second) outFromCar = false;
}

// Brings flags, buttons and triggers to the state after an exit without moving the player or
// telling the vehicle. Each flag drops before its trigger, in the same order as a real exit.
void PlayerInteractionsManager::ResetGetInOutButtons() {
  SwitchInOutVehicleButtons(true, false, true);
  inVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitStart, LastDrivableVehicle.get());
  sitInVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitEnd, LastDrivableVehicle.get());
}

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType type) {
  if (engine::Image* icon = m_EnterButtonIcon.get()) icon->sprite = GetInSprites.For(type);
}

// ---- getting in ----

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
  DrivableVehicle* v = LastDrivableVehicle.get();
  return v && v->IsAbleToEnter();
}

bool PlayerInteractionsManager::IsPossibleGetOut() const {
  AnimationController* ac = animationController();
  // Getting out is refused while the body still glides to the seat or the skeleton is still
  // blending; DieInCar has to end both before it can use this path.
  return LastDrivableVehicle && !(ac && ac->getInOut.tweakStart) && inVehicle && !MovePlayerToVehicle;
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
  DrivableVehicle* v = LastDrivableVehicle.get();
  return v && v->GetVehicleType() == VehicleType::Motorbike;
}

bool PlayerInteractionsManager::IsDrivingAVehicle() const {
  DrivableVehicle* v = LastDrivableVehicle.get();
  // The vehicle counts as driven when it has a controller, whatever inVehicle says.
  return v && v->GetController();
}

void PlayerInteractionsManager::GetIntoVehicle() {
  DrivableVehicle* v = LastDrivableVehicle.get();
  ::Player* p = GetPlayer();
  AnimationController* ac = animationController();
  // Refuses a second start while an entry is running: tweakStart covers the blend, inVehicle the
  // ride and MovePlayerToVehicle the glide.
  if (!v || !p || (ac && ac->getInOut.tweakStart) || inVehicle || MovePlayerToVehicle || !v->IsAbleToEnter()) return;
  if (SuperKick::isInKickState) return;
  if (ac && !ac->AnimOnGround) return;
  if (!p->isActiveAndEnabled()) return;
  contracts::IPublicModules* hub = core::Seam<contracts::IPublicModules>::Find();
  if (hub) hub->SetCurrentPlayerState(v->GetVehicleType());
  const character::PlayerVehicleKind* kind = character::PlayerVehicleKind::For(v->GetVehicleType());
  // A type without a kind entry cannot be entered at all, and some kinds are refused while they
  // stand in water.
  if (!kind || (kind->refusedInWater && v->InWater())) return;
  GetIn(*kind, *v, *p);
  // The chosen vehicle becomes an obstacle too, so that the walk leads around it to the door.
  // InteractionWithVehicle lifts the obstacles again.
  if (kind->walksToDoor) AddObstacle(v);
  if (hub) hub->ShowIntertestial("GetIntoVehicle");
}

void PlayerInteractionsManager::GetIn(const character::PlayerVehicleKind& kind, DrivableVehicle& v, ::Player& p) {
  // Kinds without a walk hide the player's model and are taken over at once. The others only get
  // the vehicle and the player ready here, and the take-over waits.
  if (!kind.walksToDoor) {
    if (p.rootModel) p.rootModel->SetActive(false);
    InteractionWithVehicle();
    return;
  }
  if (kind.prepare) kind.prepare(v);
  if (kind.levelsRoll) {
    // Only the roll is removed: angles of (10, 90, 25) become (10, 90, 0), so the door stands
    // upright while heading and pitch stay.
    Vector3 e = v.VehicleTransform()->eulerAngles();
    v.VehicleTransform()->set_eulerAngles(Vector3(e.x, e.y, 0));
  }
  if (kind.freezesRoll)
    if (engine::Rigidbody* rb = v.MainRigidbody()) {
      // The flag is added to the constraints already set, so other frozen axes remain frozen.
      rb->set_constraints(rb->constraints() | engine::RigidbodyConstraints_FreezeRotationZ);
      if (kind.stopsBody) rb->set_velocity(Vector3::zero());
    }
  p.MoveToCar = true;
  // Door 1 is used only when the kind has a door on each side and the player is not on the left;
  // otherwise it is door 0.
  p.CarToMove = v.EnterPoint(kind.doorBySide && !v.PointOnTheLeft(p.transform()->position()) ? 1 : 0);
  if (kind.takesCharacterRig) skeletonOfCharacter = p.metarig;
  if (kind.resetsTweakTimeout) tweakTimeOut = 3;
}

void PlayerInteractionsManager::TakeRigs(DrivableVehicle* v) {
  ::Player* p = GetPlayer();
  // Each handle is assigned even when nothing is found, so no bone of the previous vehicle stays
  // behind. The blend methods return on a null bone.
  skeletonOfCharacter = p ? p->metarig.get() : nullptr;
  characterHips = skeletonOfCharacter ? skeletonOfCharacter->Find("hips") : nullptr;
  Transform* seatRig = nullptr;
  // A bike hands over its rig directly; other vehicles keep it as "metarig" under the player
  // skeleton of their specific part.
  if (auto* bike = dynamic_cast<contracts::IDrivableBike*>(v)) {
    seatRig = bike->GetRig();
  } else if (contracts::IVehicleSpecific* specific = v->GetVehicleSpecific()) {
    if (Transform* s = specific->GetPlayerSkeleton()) seatRig = s->Find("metarig");
  }
  skeletonInVehicle = seatRig;
  driverHips = seatRig ? seatRig->Find("hips") : nullptr;
}

void PlayerInteractionsManager::InteractionWithVehicle() {
  if (!InteractionsAllowed()) return;
  DrivableVehicle* v = LastDrivableVehicle.get();
  ::Player* p = GetPlayer();
  if (!v || !p) return;
  RemoveObstacles();
  contracts::IDummyDriver* npc = v->SeatedDummyDriver().get();
  // True only for a living driver in the seat. It is set this early because the entry point, the
  // player's entry and the driver's removal all depend on it.
  forceEnter = npc && !npc->IsDriverDead() && npc->HasDriver();
  RadioFor(v, true);
  // The side is measured before the glide starts, since the player's position then moves toward
  // the seat and no longer tells where they came from.
  motoFromRight_ = !v->PointOnTheLeft(p->transform()->position());
  MovePlayerToVehicle = true;
  v->Drive(p);
  TakeRigs(v);
  // As a child of the vehicle the player is carried along if it moves during the glide; true keeps
  // the world position, so nothing jumps.
  p->transform()->SetParent(v->VehicleTransform(), true);
  p->GetInOutVehicle(true, forceEnter, v, false);
  if (auto* c = v->GetController()) c->AnimateDriver(v);
  bool moto = v->GetVehicleType() == VehicleType::Motorbike;
  p->ProceedDriverStatus(v, true, moto && npc ? 2.0f : 0.0f);
  // With the list empty, vehicles seen before the ride are not offered after it unless they are
  // reported again.
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, true, true);
  if (npc && npc->HasDriver()) npc->InitOutOfVehicle(forceEnter, p, moto);
  ShowSitMessage(v);
  // Set before the trigger and before the quest arrow is refreshed. From here Update's arrival can
  // finish the entry and set sitInVehicle.
  inVehicle = true;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleEnterStart, v);
  if (auto* q = core::Seam<contracts::IGameEventManager>::Find()) q->RefreshQwestArrow();
}

// ---- getting out ----

void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
  if (!IsPossibleGetOut()) return;
  DrivableVehicle* v = LastDrivableVehicle.get();
  ::Player* p = GetPlayer();
  if (!p) return;
  engine::Rigidbody* rb = v->MainRigidbody();
  // The speed is read before anything is detached or stopped, because the kind's exit receives it.
  float speed = rb ? rb->velocity().magnitude() : 0;
  Transform* pt = p->transform();
  // Drops the tilt taken over from the vehicle: (30, 120, 10) becomes (0, 120, 0), so the player
  // stands upright facing the same way.
  auto keepYaw = [pt] { pt->set_rotation(Quaternion::Euler(0, pt->eulerAngles().y, 0)); };
  // Deep in water the kind's own exit is skipped: the player is detached at once, the hips go back
  // to their rig and the body is shown again.
  if (v->IsDeepInWater()) {
    pt->SetParent(nullptr, true);
    ResetCharacterHipsPlace();
    if (p->rootModel) p->rootModel->SetActive(true);
    p->ShowOwnBody(true);
    if (!p->Dead) p->GetInOutVehicle(false, false, v, true);
    keepYaw();
  } else {
    if (const character::PlayerVehicleKind* kind = character::PlayerVehicleKind::For(v->GetVehicleType()))
      if (kind->getOut) kind->getOut({*this, *p, *v, rb, speed, isRaggdol});
  }
  RadioFor(v, false);
  // On a ragdoll exit the camera target is left alone; the mode, the controls and the map are
  // reset either way.
  ReturnCameraToPlayer(!isRaggdol);
  v->GetOut();
  p->ProceedDriverStatus(v, false, 0);
  if (v->IsAbleToEnter()) SwitchInOutVehicleButtons(true, false, true);
  // Holds later button changes back until the delayed routine has run, so the search cannot flip
  // the buttons during the exit.
  outFromCar = true;
  inVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitStart, v);
  if (auto* q = core::Seam<contracts::IGameEventManager>::Find()) q->RefreshQwestArrow();
  sitInVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitEnd, v);
  if (contracts::IPublicModules* hub = core::Seam<contracts::IPublicModules>::Find()) {
    hub->ShowIntertestial("GetOutFromVehicle");
    hub->SetCurrentPlayerState(VehicleType::None);
  }
}

void PlayerInteractionsManager::ReturnCameraToPlayer(bool followPlayer) {
  ::Player* p = GetPlayer();
  if (contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find()) {
    cm->ResetCameraMode();
    // The mode is fetched after the reset, so "Default" reaches the mode that is now current.
    if (auto* m = cm->GetCurrentCameraMode()) m->SetCameraConfigMode("Default");
    if (followPlayer && p) cm->SetCameraTarget(p->transform());
  }
  if (core::Seam<contracts::IControlsPanelManager>::connected()) Controls::SetControlsByType(ControlsType::Character);
  if (contracts::IMiniMap* map = core::Seam<contracts::IMiniMap>::Find()) map->ResetTarget();
}

// ---- skeleton hand-over ----

void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
  Transform* rig = skeletonOfCharacter.get();
  ::Player* p = GetPlayer();
  if (!rig || !p) return;
  if (on) {
    // The rig goes beside the seat's rig, under the same parent, and keeps its world pose.
    if (Transform* seat = skeletonInVehicle.get()) rig->SetParent(seat->parent(), true);
    if (auto* bike = dynamic_cast<contracts::IDrivableBike*>(LastDrivableVehicle.get()))
      if (engine::Animator* a = bike->GetAnimator(); isAnimatorRebind && a) a->Rebind();
  } else {
    Transform* model = p->rootModel ? p->rootModel->transform() : p->transform();
    rig->SetParent(model, true);
    if (AnimationController* ac = animationController())
      if (isAnimatorRebind && ac->MainAnimator) ac->MainAnimator->Rebind();
    // The zero pose is set last, after the new parent and the rebind, so the rig ends exactly at
    // the model's origin.
    rig->SetLocalPositionAndRotation(Vector3::zero(), Quaternion::identity());
  }
}

void PlayerInteractionsManager::ResetCharacterHipsPlace() {
  // The blend hung the hips under the seat's parent. Unless they return to the rig, they would
  // stay with the vehicle when the player is detached.
  if (Transform* hips = characterHips.get())
    if (Transform* rig = skeletonOfCharacter.get()) hips->SetParent(rig, true);
}

void PlayerInteractionsManager::MoveCharacterToSitPosition(Transform* character, Transform* sample, float tic) {
  if (!character || !sample) return;
  character->SetParent(sample->parent(), true);
  // Called every frame, a tic below 1 takes the same share of what is left: 0.25 brings a gap of 2
  // to 1.5 and then to 1.125. From 1 upward the hips jump straight to the sample.
  if (tic < 1) {
    character->set_position(Vector3::Lerp(character->position(), sample->position(), tic));
    character->set_rotation(Quaternion::Slerp(character->rotation(), sample->rotation(), tic));
  } else {
    character->SetPositionAndRotation(sample->position(), sample->rotation());
  }
}

void PlayerInteractionsManager::TweakingSkeleton(Transform* character, Transform* sample, float tic) {
  if (!character || !sample) return;
  character->set_rotation(tic < 1 ? Quaternion::Slerp(character->rotation(), sample->rotation(), tic)
                                  : sample->rotation());
  // Bones are matched by name, level by level, and only turned, so the character keeps its own
  // proportions. A bone without a match is left alone together with its children.
  for (Transform* child : character->children())
    if (Transform* match = sample->Find(child->gameObject()->name())) TweakingSkeleton(child, match, tic);
}

void PlayerInteractionsManager::StopTweakingSkeleton() {
  if (AnimationController* ac = animationController()) ac->getInOut.tweakStart = false;
}

// ---- death ----

void PlayerInteractionsManager::DieInCar() {
  ::Player* p = GetPlayer();
  DrivableVehicle* v = LastDrivableVehicle.get();
  if (PlayerDieManager* dm = PlayerDieManager::Instance()) {
    // Set before OnPlayerDie, so that call can tell a death in a vehicle from one on foot.
    dm->dieInCar = true;
    dm->OnPlayerDie();
  }
  if (contracts::ICameraManager* cm = core::Seam<contracts::ICameraManager>::Find())
    if (cm->GetCameraModeByType(Game::Character::Modes::Type::Dead))
      cm->SetMode(Game::Character::Modes::Type::Dead, false);
  // Both the glide and the blend have to end here; otherwise IsPossibleGetOut would refuse the
  // exit below and the dead player would stay in the seat.
  MovePlayerToVehicle = false;
  StopTweakingSkeleton();
  // A robot-form player leaves by the instant exit, and the kind's death handling is not used.
  if (PlayerInRobotForm()) {
    InstantExitVehicle(false);
    return;
  }
  if (!v || !p) return;
  GetOutFromVehicle(true);
  if (const character::PlayerVehicleKind* kind = character::PlayerVehicleKind::For(v->GetVehicleType()))
    if (kind->dieIn) kind->dieIn({*this, *p, *v, v->MainRigidbody(), 0, true});
}

// ---- instant entry and exit ----

contracts::IDrivableVehicle* PlayerInteractionsManager::LastVehicle() const { return LastDrivableVehicle.get(); }

// Seats the player without walk, glide or entry trigger end: MovePlayerToVehicle is not raised
// here, so Update does nothing for this entry.
void PlayerInteractionsManager::InstantEnterVehicle(contracts::IDrivableVehicle* vehicle, bool isTransformer) {
  auto* v = dynamic_cast<DrivableVehicle*>(vehicle);
  ::Player* p = GetPlayer();
  if (!v || !p) return;
  LastDrivableVehicle = v;
  RadioFor(v, true);
  TakeRigs(v);
  v->Drive(p);
  // A transformer is not hung under the vehicle. Anyone else goes under the seat's rig, or under
  // the vehicle itself when no rig was found.
  if (!isTransformer) {
    Transform* seat = skeletonInVehicle ? skeletonInVehicle.get() : v->VehicleTransform();
    p->transform()->SetParent(seat, true);
    if (Transform* hips = characterHips.get()) hips->SetParent(seat, true);
  }
  p->GetInOutVehicle(true, forceEnter, v, false);
  p->ProceedDriverStatus(v, true, 0);
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, true, true);
  ShowSitMessage(v);
  inVehicle = true;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleEnterStart, v);
  if (auto* q = core::Seam<contracts::IGameEventManager>::Find()) q->RefreshQwestArrow();
}

DrivableVehicle* PlayerInteractionsManager::InstantExitVehicle(bool) {
  ::Player* p = GetPlayer();
  if (!p) return nullptr;
  Transform* parent = p->transform()->parent();
  // The vehicle above the player in the hierarchy counts first, inactive ones included, and the
  // remembered one is the fallback. Unlike GetOutFromVehicle, this does not ask IsPossibleGetOut,
  // so it also works in the middle of an entry.
  DrivableVehicle* v = parent ? parent->GetComponentInParent<DrivableVehicle>(true) : nullptr;
  if (!v) v = LastDrivableVehicle.get();
  if (!v) return nullptr;
  LastDrivableVehicle = v;
  if (auto* c = v->GetController()) c->StopVehicle(true);
  // Hips first, then the player, then the rig: each part leaves the vehicle's hierarchy before the
  // player's exit begins.
  ResetCharacterHipsPlace();
  p->transform()->SetParent(nullptr, true);
  SwitchSkeletons(false, true);
  p->GetInOutVehicle(false, false, v, false);
  p->ResetRotation();
  RadioFor(v, false);
  ReturnCameraToPlayer(true);
  v->GetOut();
  p->ProceedDriverStatus(v, false, 0);
  outFromCar = true;
  inVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitStart, v);
  if (auto* q = core::Seam<contracts::IGameEventManager>::Find()) q->RefreshQwestArrow();
  sitInVehicle = false;
  PullTrigger(PlayerActionTriggerTypes::OnVehicleExitEnd, v);
  return v;
}

// ---- teleport ----

bool PlayerInteractionsManager::TeleportPlayerToPosition(Vector3 position, Quaternion rotation) {
  if (!GetPlayer()) return false;
  // A newer request replaces a running one, so two routines do not fight over the position. True
  // means the teleport has started, not that the player has arrived.
  if (teleportRoutine_) StopCoroutine(teleportRoutine_);
  teleporting_ = true;
  teleportRoutine_ = StartCoroutine(Teleport(position, rotation));
  return true;
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(Vector3 position) {
  return TeleportPlayerToPosition(position, Quaternion::identity());
}

bool PlayerInteractionsManager::TeleportPlayerToPosition(Transform* target) {
  if (!target) return false;
  return TeleportPlayerToPosition(target->position(), target->rotation());
}

engine::Routine PlayerInteractionsManager::Teleport(Vector3 position, Quaternion rotation) {
  ::Player* p = GetPlayer();
  if (!p) {
    teleporting_ = false;
    co_return;
  }
  if (inVehicle) InstantExitVehicle(false);
  for (;;) {
    PlayerManager* pm = PlayerManager::Instance();
    // Moving during an entry, an exit or a ragdoll would be undone by it, so the routine checks
    // every quarter second until these are over.
    bool busy = (pm && pm->IsGettingInOrOut()) || p->CurrentRagdoll();
    if (!busy) break;
    co_await engine::WaitForSeconds(0.25f);
  }
  for (;;) {
    p->gameObject()->SetActive(false);
    p->transform()->SetPositionAndRotation(position, rotation);
    co_await engine::NextFrame();
    // A frame later the place is checked, and if something moved the player farther than
    // TeleportRetryDistance the move is repeated. The object stays inactive until it holds.
    if ((p->transform()->position() - position).magnitude() <= TeleportRetryDistance) break;
  }
  p->gameObject()->SetActive(true);
  teleporting_ = false;
  teleportRoutine_ = {};
}

Vector3 PlayerInteractionsManager::GetPlayerPosition() const {
  ::Player* p = GetPlayer();
  // The vehicle speaks for a seated player, then the ragdoll's hips for a fallen one, then the
  // player's own transform. Without any of them the answer is the origin.
  if (inVehicle && LastDrivableVehicle) return LastDrivableVehicle->VehicleTransform()->position();
  if (p) {
    if (engine::GameObject* rag = p->CurrentRagdoll()) {
      if (Transform* hips = rag->transform()->Find("metarig/hips")) return hips->position();
      return rag->transform()->position();
    }
    return p->transform()->position();
  }
  return Vector3::zero();
}

// ---- helpers ----

void PlayerInteractionsManager::PullTrigger(PlayerActionTriggerTypes type, DrivableVehicle* vehicle) {
  ::Player* p = GetPlayer();
  if (!p) return;
  if (auto* actions = p->GetComponent<PlayerActionController>())
    actions->PullActionTrigger(type, {std::any(vehicle)});
}

void PlayerInteractionsManager::RadioFor(DrivableVehicle* vehicle, bool on) {
  // The radio belongs to the city's sound; only models that have one would switch it.
  (void)vehicle;
  (void)on;
}

void PlayerInteractionsManager::ShowSitMessage(DrivableVehicle* v) {
  if (contracts::IInGameLogManager* log = core::Seam<contracts::IInGameLogManager>::Find()) {
    contracts::IVehicleSpecific* specific = v->GetVehicleSpecific();
    VehicleList name = specific ? specific->GetName() : VehicleList::None;
    log->RegisterNewMessage(MessageType::SitInCar, std::string(engine::EnumName(name)));
  }
  // The map follows the vehicle from here until ReturnCameraToPlayer resets its target.
  if (contracts::IMiniMap* map = core::Seam<contracts::IMiniMap>::Find()) map->SetTarget(v->VehicleTransform()->gameObject());
}
