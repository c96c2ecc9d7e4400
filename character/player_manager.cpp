/*
 * Keeps track of which body is the current player, swaps it for another model and back, and wires
 * up the parts that depend on it. PlayerManager remembers the scene's first player as the default;
 * SwitchPlayer hides that one and spawns a replacement, and ResetPlayer brings it back. Both hand
 * the new body's helper to PlayerSetuper for camera and buttons, then run its PlayerInitializer.
 * The current handles are shared with PlayerInteractionsManager, so they have to change together.
 * DummyPlayer stands apart: it moves its own object straight from input and the camera mode.
 */
#include "character/player_manager.h"

#include "character/player_interactions_manager.h"
#include "contracts/i_drivable_vehicle.h"

#include <algorithm>

#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_controls_panel_manager.h"
#include "contracts/i_input_manager.h"
#include "contracts/i_multi_camera.h"
#include "character/animation_controller.h"
#include "character/dummy_player.h"
#include "character/player.h"
#include "character/player_initializer.h"
#include "character/player_interactions_manager.h"
#include "character/player_setuper.h"
#include "character/player_setuper_helper.h"
#include "character/surface_sensor.h"
#include "contracts/i_ranged_weapon.h"
#include "contracts/i_weapon_controller.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_public_modules.h"

using engine::GameObject;
using engine::Vector3;
using contracts::ICameraManager;

// ---- PlayerManager ----

void PlayerManager::Bind() {
  engine::RegisterType<PlayerManager>("PlayerManager")
      .Field("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask)
      .Field("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius)
      .Field("PlayerRagdoll", &PlayerManager::PlayerRagdoll);
}

// Copies the serialized settings only. The current and default player handles are not carried
// over; they are filled by SetDefualtPlayer.
PlayerManager::PlayerManager(const PlayerManager& o)
    : SceneSingleton(o),
      PlayerSignlineMask(o.PlayerSignlineMask),
      PlayerSignlineRadius(o.PlayerSignlineRadius),
      PlayerRagdoll(o.PlayerRagdoll) {}

void PlayerManager::Awake() {
  SceneSingleton::Awake();
  // Connected before the default player is set up, so components initialized from there can
  // already reach this manager through the seam.
  core::Seam<contracts::IPlayerManager>::Connect(this);
  SetDefualtPlayer();
}

void PlayerManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IPlayerManager>::Disconnect(this);
}

HitEntity* PlayerManager::CurrentPlayerEntity() { return Player.get(); }

engine::Rigidbody* PlayerManager::PlayerRigidbody() {
  ::Player* p = Player.get();
  return p ? p->rigidbody.get() : nullptr;
}

// Without an animation controller the mask is 0, which selects no layer.
int PlayerManager::PlayerObstaclesLayerMask() const {
  const ::AnimationController* ac = AnimationController.get();
  return ac ? ac->climbing.ObstaclesLayerMask : 0;
}

// Makes the inactive copy of the player's ragdoll template that PlayerRagdoll holds. The result is
// null when there is no player or no template, and callers check for that before using it.
GameObject* PlayerManager::MakeRagdollDouble(const ::Player* player) {
  GameObject* ragdollTemplate = player ? player->Ragdoll.get() : nullptr;
  if (!ragdollTemplate) return nullptr;
  GameObject* copy = engine::Instantiate(ragdollTemplate);
  copy->SetActive(false);
  return copy;
}

// Replaces the three current parts in one go and passes the player on to
// PlayerInteractionsManager. A null helper clears them all, so SwitchPlayer and ResetPlayer each
// test Player afterwards and fall back to another source.
void PlayerManager::TakePartsFrom(PlayerSetuperHelper* helper) {
  Player = helper ? helper->PlayerScript : nullptr;
  WeaponController = helper ? helper->WeaponController : nullptr;
  AnimationController = helper ? helper->AnimationController : nullptr;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->Player = Player;
}

// Fills both the current and the default handles from the player found in the scene, so that
// ResetPlayer has something to return to. With no player it logs an error and leaves everything as
// it was.
void PlayerManager::SetDefualtPlayer() {
  ::Player* player = engine::FindObjectOfType<::Player>();
  if (!player) {
    engine::Log::Error("PlayerManager: there is no player in the scene", gameObject());
    return;
  }
  Player = defaultPlayer_ = player;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->Player = player;
  AnimationController = defaultAnimationController_ = player->GetComponent<::AnimationController>();
  WeaponController = defaultWeaponController_ = player->GetComponent<contracts::IWeaponController>();
  defaultPlayerInstance_ = currPlayerInstance_ = player->gameObject();
  // A ragdoll assigned in the scene wins; a double is made only when the field is empty. Either
  // one becomes the default, which SwitchPlayer hides and does not destroy.
  if (!PlayerRagdoll) PlayerRagdoll = MakeRagdollDouble(player);
  defaultRagdollInstance_ = PlayerRagdoll;
  if (GameObject* r = PlayerRagdoll.get()) r->SetActive(false);
  defaultHelper_ = player->GetComponent<PlayerSetuperHelper>();
  // The initializer is taken from the helper when there is one, and looked up on the player only
  // when there is no helper.
  if (PlayerSetuperHelper* h = defaultHelper_.get()) {
    if (PlayerInitializer* init = h->Initializer.get()) init->Initialaize();
  } else if (PlayerInitializer* init = player->GetComponent<PlayerInitializer>()) {
    init->Initialaize();
  }
  // Remembered because SwitchPlayer may replace the start mode; ResetPlayer puts this one back.
  if (ICameraManager* cm = core::Seam<ICameraManager>::Find()) defaulCameraMode_ = cm->StartMode();
}

// Picks the body that should take damage, in order: the driver while in a vehicle, the status
// found on the current ragdoll, then the player itself. If the vehicle handle is empty or is not a
// drivable vehicle, the search goes on to the ragdoll. The vehicle's answer is returned as it is,
// even when null.
HitEntity* PlayerManager::PlayerAsTarget() const {
  ::Player* p = Player.get();
  if (!p) return nullptr;
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  if (pim && pim->inVehicle)
    if (auto* v = dynamic_cast<contracts::IDrivableVehicle*>(pim->LastDrivableVehicle.object()))
      return v->CurrentDriverEntity();
  if (GameObject* rag = p->CurrentRagdoll())
    if (auto* status = rag->GetComponentInChildren<HitEntity>()) return status;
  return p;
}

bool PlayerManager::IsGettingInOrOut() const {
  const ::AnimationController* ac = AnimationController.get();
  return ac && ac->getInOut.IsGettingInOrOut();
}

bool PlayerManager::WeaponIsRecharging() const {
  const contracts::IWeaponController* wc = WeaponController.get();
  // A weapon that is not ranged fails the cast and counts as not recharging.
  auto* ranged = wc ? dynamic_cast<contracts::IRangedWeapon*>(wc->GetCurrentWeapon()) : nullptr;
  return ranged && ranged->Recharging();
}

// True when nothing on PlayerSignlineMask lies between the two transform positions. Without a
// player the answer is false.
bool PlayerManager::OnPlayerSignline(const engine::Transform& target) const {
  const ::Player* p = Player.get();
  if (!p) return false;
  return !engine::Physics::Linecast(p->transform()->position(), target.position(), PlayerSignlineMask);
}

// Casts between the two shoot points instead of the transform origins, and over no more than
// maxDistance. With a target 50 away and maxDistance 20, only the first 20 units are tested, so
// true means that stretch is clear and not that the target is within range.
bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
  const ::Player* p = Player.get();
  if (!p) return false;
  Vector3 from = p->transform()->position() + p->NPCShootVectorOffset();
  Vector3 to = target.transform()->position() + target.NPCShootVectorOffset();
  Vector3 dir = to - from;
  float distance = std::min(dir.magnitude(), maxDistance);
  // Nothing is left to cast when the points coincide or maxDistance is zero or less; that counts
  // as a free line.
  if (distance <= 0) return true;
  return !engine::Physics::Raycast(from, dir.normalized(), distance, PlayerSignlineMask);
}

// Runs the default setup on demand, so a caller may come before this manager's Awake. The result
// can still be null, when the scene has no player or the player carries no helper.
PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
  if (!defaultHelper_) SetDefualtPlayer();
  return defaultHelper_.get();
}

// Puts a new body made from the template in the place of the current one. The call is ignored
// without a template or a current instance. Two switches in a row destroy the first replacement,
// while the default body stays hidden until ResetPlayer.
void PlayerManager::SwitchPlayer(GameObject* playerTemplate) {
  GameObject* old = currPlayerInstance_.get();
  if (!playerTemplate || !old) return;
  // Done while Player still points to the old body; the handle is replaced further down.
  if (::Player* p = Player.get()) p->ResetRagdoll();
  Vector3 pos = old->transform()->position();
  engine::Quaternion rot = old->transform()->rotation();
  // The default instance is only deactivated, because ResetPlayer activates the same object again.
  // A replacement has no further use and is destroyed.
  if (old != defaultPlayerInstance_.get())
    engine::Object::Destroy(old);
  else
    old->SetActive(false);

  GameObject* model = engine::Instantiate(playerTemplate, pos, rot);
  currPlayerInstance_ = model;
  PlayerSetuperHelper* helper = model->GetComponent<PlayerSetuperHelper>();
  TakePartsFrom(helper);
  // A template without a helper still yields a player here. Its weapon and animation controllers
  // stay null, and the queries built on them answer false or 0.
  if (!Player) Player = model->GetComponent<::Player>();

  // The old double goes the same way as the old body: the default one is hidden and kept, one made
  // for a replacement is destroyed. This has to come before PlayerRagdoll is overwritten, or the
  // old copy could no longer be reached from here.
  if (GameObject* rag = PlayerRagdoll.get()) {
    if (rag != defaultRagdollInstance_.get())
      engine::Object::Destroy(rag);
    else
      rag->SetActive(false);
  }
  PlayerRagdoll = MakeRagdollDouble(Player.get());

  PlayerSetuper::SetUpManagers(helper, nullptr);
  PlayerSetuper::SetUpUI(helper, defaultHelper_.get(), nullptr);
  if (helper && helper->Initializer) helper->Initializer->Initialaize();

  if (ICameraManager* cm = core::Seam<ICameraManager>::Find()) {
    // A body without a helper gets the third-person camera. The start mode changes only if its
    // type differs and the camera manager has a mode of the wanted type; the reset follows in
    // either case.
    Game::Character::Modes::Type wanted = helper ? helper->CameraModeType : Game::Character::Modes::Type::ThirdPerson;
    contracts::ICameraMode* start = cm->StartMode();
    if (!start || start->Type() != wanted)
      if (contracts::ICameraMode* m = cm->GetCameraModeByType(wanted)) cm->SetStartMode(m);
    cm->ResetCameraMode();
  }
  core::Seam<contracts::IGameEventManager>::Get().RefreshQwestArrow();
}

// Undoes SwitchPlayer: the default body takes over the replacement's place and heading, and its
// own parts, ragdoll and camera mode come back. Nothing happens while the default body is already
// the current one.
void PlayerManager::ResetPlayer() {
  GameObject* current = currPlayerInstance_.get();
  GameObject* def = defaultPlayerInstance_.get();
  if (!current || !def || current == def) return;
  if (::Player* p = Player.get()) p->ResetRagdoll();
  // The pose is read before the replacement is destroyed.
  def->transform()->set_position(current->transform()->position());
  def->transform()->set_forward(current->transform()->forward());
  engine::Object::Destroy(current);
  currPlayerInstance_ = def;
  def->SetActive(true);
  TakePartsFrom(defaultHelper_.get());
  // Without a default helper, TakePartsFrom has just cleared the parts, so they come from the
  // handles saved in SetDefualtPlayer, and PlayerInteractionsManager is told again.
  if (!Player) {
    Player = defaultPlayer_;
    WeaponController = defaultWeaponController_;
    AnimationController = defaultAnimationController_;
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->Player = Player;
  }
  if (GameObject* rag = PlayerRagdoll.get())
    if (rag != defaultRagdollInstance_.get()) engine::Object::Destroy(rag);
  PlayerRagdoll = defaultRagdollInstance_;
  if (GameObject* rag = PlayerRagdoll.get()) rag->SetActive(false);
  PlayerSetuper::SetUpManagers(defaultHelper_.get(), nullptr);
  PlayerSetuper::SetUpUI(defaultHelper_.get(), defaultHelper_.get(), nullptr);
  if (PlayerSetuperHelper* h = defaultHelper_.get())
    if (h->Initializer) h->Initializer->Initialaize();
  if (ICameraManager* cm = core::Seam<ICameraManager>::Find()) {
    // The saved start mode is set before the reset. If none was saved, the mode left by
    // SwitchPlayer stays the start mode.
    if (defaulCameraMode_) cm->SetStartMode(defaulCameraMode_.get());
    cm->ResetCameraMode();
  }
  core::Seam<contracts::IGameEventManager>::Get().RefreshQwestArrow();
}

// ---- PlayerInitializer ----

void PlayerInitializer::Bind() {
  engine::RegisterType<PlayerInitializer>("PlayerInitializer")
      .Field("PlayerAm", &PlayerInitializer::PlayerAm)
      .Field("PlayerWc", &PlayerInitializer::PlayerWc)
      .Field("PlayerStatus", &PlayerInitializer::PlayerStatus)
      .Field("WaterSensor", &PlayerInitializer::WaterSensor);
}

// Moves the player to the start point of the selected game mode. The first entry that matches the
// mode and has a position wins; with no such entry the player stays where the scene placed it.
void PlayerInitializer::Awake() {
  GameMode selected = core::Seam<contracts::IPublicModules>::Get().SelectedGameMode();
  for (const GameModeData& settings : core::Seam<contracts::IGameEventManager>::Get().GameModeSettings()) {
    if (settings.mode != selected || !settings.playerPosition) continue;
    transform()->set_position(settings.playerPosition->position());
    transform()->set_rotation(settings.playerPosition->rotation());
    // The camera manager, awake earlier in the scene, set its mode up at the player's template
    // position; it starts again from the start point instead of sweeping in from there.
    if (ICameraManager* cm = core::Seam<ICameraManager>::Find())
      if (contracts::ICameraMode* mode = cm->GetCurrentCameraMode()) mode->Init();
    return;
  }
}

// Looks up the parts that were not assigned, then initializes those that exist. PlayerManager
// calls this at the first setup and again on each switch or reset, so the default body goes
// through it more than once.
void PlayerInitializer::Initialaize() {
  if (!PlayerAm) PlayerAm = GetComponent<AnimationController>();
  if (!PlayerWc) PlayerWc = GetComponent<contracts::IWeaponController>();
  if (!PlayerStatus) PlayerStatus = GetComponent<Player>();
  if (!WaterSensor) WaterSensor = GetComponentInChildren<SurfaceSensor>();
  if (AnimationController* ac = PlayerAm.get()) ac->Initialization();
  if (contracts::IWeaponController* wc = PlayerWc.get()) wc->Initialization();
  if (Player* p = PlayerStatus.get()) p->Initialization(true, true);
  if (SurfaceSensor* s = WaterSensor.get()) s->Init();
}

// ---- PlayerSetuperHelper ----

void PlayerSetuperHelper::Bind() {
  engine::RegisterType<PlayerSetuperHelper>("PlayerSetuperHelper")
      .Field("PlayerScript", &PlayerSetuperHelper::PlayerScript)
      .Field("WeaponController", &PlayerSetuperHelper::WeaponController)
      .Field("AnimationController", &PlayerSetuperHelper::AnimationController)
      .Field("Initializer", &PlayerSetuperHelper::Initializer)
      .Field("CameraModeType", &PlayerSetuperHelper::CameraModeType)
      .Field("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName)
      .Field("Rope", &PlayerSetuperHelper::Rope)
      .Field("SuperFly", &PlayerSetuperHelper::SuperFly)
      .Field("SuperKick", &PlayerSetuperHelper::SuperKick)
      .Field("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
}

// References assigned beforehand are kept; only empty ones are filled from the same object.
void PlayerSetuperHelper::Awake() {
  if (!PlayerScript) PlayerScript = GetComponent<Player>();
  if (!WeaponController) WeaponController = GetComponent<contracts::IWeaponController>();
  if (!AnimationController) AnimationController = GetComponent<::AnimationController>();
  if (!Initializer) Initializer = GetComponent<PlayerInitializer>();
}

// ---- PlayerSetuper ----

void PlayerSetuper::SetUpManagers(PlayerSetuperHelper* helper, GameObject* ui) {
  (void)ui;
  // The camera follows the player script's transform, so without that script the camera target is
  // left unchanged.
  if (!helper || !helper->PlayerScript) return;
  if (ICameraManager* cm = core::Seam<ICameraManager>::Find()) cm->SetCameraTarget(helper->PlayerScript->transform());
}

// Shows either the transformation buttons or the vehicle buttons, depending on whether the helper
// lists any transformation panels. An empty list gives the get-in and get-out buttons; one or more
// entries hide both and show the transformation button instead.
void PlayerSetuper::SetUpUI(PlayerSetuperHelper* helper, PlayerSetuperHelper* defaultHelper, GameObject* ui) {
  (void)defaultHelper;
  if (!helper) return;
  // Paths below the canvas, so that hidden buttons are found too.
  if (!ui) ui = GameObject::Find("Canvas");
  // Turns a full path into one relative to the canvas: "Canvas/A/B" is looked up as "A/B". A path
  // with another root, or a missing canvas, gives null and the button is skipped.
  auto below = [ui](const std::string& path) -> GameObject* {
    const std::string root = "Canvas/";
    if (!ui || path.rfind(root, 0) != 0) return nullptr;
    engine::Transform* t = ui->transform()->Find(path.substr(root.size()));
    return t ? t->gameObject() : nullptr;
  };
  const size_t n = helper->TransformationControlsPanels.size();
  if (GameObject* b = below(CharacterControls + "OnGroundControls/Transformation")) b->SetActive(n > 0);
  if (GameObject* b = below(CharacterControls + "OnGroundControls/GetInButton")) b->SetActive(n < 1);
  contracts::IControlsPanelManager* panels = core::Seam<contracts::IControlsPanelManager>::Find();
  if (!panels) return;
  for (ControlsType type : allControlsPanels) {
    engine::Transform* panel = panels->GetControlPanel(type);
    if (!panel) continue;
    bool listed = std::find(helper->TransformationControlsPanels.begin(), helper->TransformationControlsPanels.end(),
                            type) != helper->TransformationControlsPanels.end();
    // With a list of one type, that type's panel shows its transformation button and the other
    // panels hide theirs, while the get-out button is hidden on every panel found.
    if (engine::Transform* t = panel->Find("Transformation")) t->gameObject()->SetActive(n >= 1 && listed);
    if (engine::Transform* t = panel->Find("GetOutButton")) t->gameObject()->SetActive(n < 1);
  }
}

// ---- DummyPlayer ----

void DummyPlayer::Bind() { engine::RegisterType<DummyPlayer>("DummyPlayer"); }

void DummyPlayer::Start() {
  // Movement is relative to the view camera; without one, the camera manager's own transform
  // serves.
  if (ICameraManager* cm = core::Seam<ICameraManager>::Find())
    cam = cm->viewCamera() ? cm->viewCamera()->cameraTransform() : dynamic_cast<engine::Component*>(cm)->transform();
  inputManager = core::Seam<contracts::IInputManager>::Find();
  // Starting with its own position as the target keeps the body still until a waypoint arrives.
  targetPos = transform()->position();
}

// Two ways of moving, chosen by the camera mode: walking to a waypoint in RTS and RPG, and direct
// steering relative to the camera in the other modes. Nothing moves without an input manager or a
// current camera mode.
void DummyPlayer::FixedUpdate() {
  using Game::Character::Input::InputPreset;
  using Type = Game::Character::Modes::Type;
  contracts::IInputManager* im = inputManager.get();
  ICameraManager* cm = core::Seam<ICameraManager>::Find();
  contracts::ICameraMode* m = cm ? cm->GetCurrentCameraMode() : nullptr;
  if (!im || !m) return;
  Type t = m->Type();
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (t == Type::RTS || t == Type::RPG) {
    im->SetInputPreset(t == Type::RTS ? InputPreset::RTS : InputPreset::RPG);
    // The present target is passed as the default, so the walk goes on when no new waypoint is
    // given.
    targetPos = im->GetInput<Vector3>(InputType::WaypointPos, targetPos);
    Vector3 pos = transform()->position();
    Vector3 to = targetPos - pos;
    // Height is dropped, so a waypoint above or below does not tilt the body or count towards the
    // distance. The walk stops within one unit of the target, which also keeps a zero vector out
    // of LookRotation.
    to.y = 0;
    if (to.magnitude() > 1) {
      transform()->set_rotation(engine::Quaternion::LookRotation(to.normalized()));
      // A unit direction times the frame time gives a speed of one unit per second.
      Vector3 next = pos + to.normalized() * engine::Time::deltaTime();
      if (body)
        body->MovePosition(next);
      else
        transform()->set_position(next);
    }
    return;
  }
  im->SetInputPreset(InputPreset::ThirdPerson);
  engine::Vector2 in = im->GetInput<engine::Vector2>(InputType::Move, engine::Vector2::zero());
  engine::Transform* c = cam.get();
  Vector3 forward = c ? c->forward() : Vector3::forward();
  Vector3 right = c ? c->right() : Vector3::right();
  // The camera's pitch is removed before normalizing, so looking down does not slow the forward
  // movement.
  forward.y = 0;
  right.y = 0;
  Vector3 move = forward.normalized() * in.y + right.normalized() * in.x;
  // The factors multiply. Full forward input moves 0.1 units a step, 0.05 with Walk, 0.15 with
  // Sprint and 0.075 with both.
  if (im->GetInput<bool>(InputType::Walk, false)) move = move * 0.5f;
  if (im->GetInput<bool>(InputType::Sprint, false)) move = move * 1.5f;
  Vector3 next = transform()->position() + move * 0.1f;
  if (body)
    body->MovePosition(next);
  else
    transform()->set_position(next);
  // Without input the body keeps its last heading, since a zero vector has no direction to look
  // along.
  if (move.magnitude() > 0.001f) transform()->set_rotation(engine::Quaternion::LookRotation(move.normalized()));
}
