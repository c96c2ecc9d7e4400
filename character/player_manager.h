#pragma once
// The scene's registry of who the player is: the player component, its movement and weapon
// controllers and its ragdoll double. At wake it takes the scene's player as the default player,
// creates the double and runs the player's set-up; SwitchPlayer swaps in another model and
// ResetPlayer brings the default one back.
#include "contracts/i_camera_mode.h"
#include "contracts/i_player_manager.h"
#include "core/scene_singleton.h"
#include "contracts/i_weapon_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class AnimationController;
class HitEntity;
class Player;
class PlayerSetuperHelper;

class PlayerManager : public core::SceneSingleton<PlayerManager>, public contracts::IPlayerManager {
 public:
  static void Bind();
  // The scene's manager, or null.
  static PlayerManager* Instance() { return Find(); }

  // Designer values of the line-of-sight tests.
  int PlayerSignlineMask = -1;
  float PlayerSignlineRadius = 100;

  // The current player's parts.
  engine::Handle<::Player> Player;
  engine::Handle<contracts::IWeaponController> WeaponController;
  engine::Handle<::AnimationController> AnimationController;
  // The current ragdoll double (inactive until a knock-down uses it).
  engine::Handle<engine::GameObject> PlayerRagdoll;

  PlayerManager() = default;
  PlayerManager(const PlayerManager& o);

  // The default player's parts, set once.
  ::Player* DefaulPlayer() const { return defaultPlayer_.get(); }
  contracts::IWeaponController* DefaultWeaponController() const { return defaultWeaponController_.get(); }
  ::AnimationController* DefaulAnimationController() const { return defaultAnimationController_.get(); }
  engine::GameObject* CurrentPlayerInstance() const { return currPlayerInstance_.get(); }
  engine::GameObject* DefaultRagdollInstance() const { return defaultRagdollInstance_.get(); }

  // What enemies should attack: the player's current ragdoll while knocked down, else the player.
  HitEntity* PlayerAsTarget() const override;
  bool IsGettingInOrOut() const override;
  bool PlayerIsDefault() const { return Player && Player.get() == defaultPlayer_.get(); }
  bool IsOriginalPlayer() const { return currPlayerInstance_ && currPlayerInstance_.get() == defaultPlayerInstance_.get(); }
  bool WeaponIsRecharging() const;

  // Line of sight: true when the straight line from the player meets nothing on the mask.
  bool OnPlayerSignline(const engine::Transform& target) const override;
  bool OnPlayerSignline(const HitEntity& target) const { return OnPlayerSignline(target, PlayerSignlineRadius); }
  // Between the shoot points, over at most maxDistance: a target further away counts as in sight
  // when the first maxDistance units are clear.
  bool OnPlayerSignline(const HitEntity& target, float maxDistance) const override;
  HitEntity* CurrentPlayerEntity() override;
  engine::Rigidbody* PlayerRigidbody() override;
  int PlayerObstaclesLayerMask() const override;

  PlayerSetuperHelper* GetDefaultHelper();
  // Swaps the current model for a copy of the template (an item's activation); ResetPlayer brings
  // the default model back (nothing when it is current).
  void SwitchPlayer(engine::GameObject* playerTemplate);
  void ResetPlayer();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetDefualtPlayer();
  void TakePartsFrom(PlayerSetuperHelper* helper);
  engine::GameObject* MakeRagdollDouble(const ::Player* player);

  engine::Handle<::Player> defaultPlayer_;
  engine::Handle<contracts::IWeaponController> defaultWeaponController_;
  engine::Handle<::AnimationController> defaultAnimationController_;
  engine::Handle<engine::GameObject> defaultPlayerInstance_;
  engine::Handle<PlayerSetuperHelper> defaultHelper_;
  engine::Handle<engine::GameObject> defaultRagdollInstance_;
  engine::Handle<contracts::ICameraMode> defaulCameraMode_;
  engine::Handle<engine::GameObject> currPlayerInstance_;
};
