#pragma once
// The player's dealings with vehicles: the vehicles the player stands next to and the one to
// enter, the get-in and get-out buttons, getting in and out for each vehicle kind, death in a
// vehicle and teleports.
#include <memory>
#include <vector>

#include "character/player_action_trigger_types.h"
#include "core/slow_update_proc.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "contracts/i_drivable_vehicle.h"
#include "contracts/i_player_interactions_manager.h"
#include "core/scene_singleton.h"
#include "contracts/vehicle_type.h"

class Player;
class AnimationController;
namespace character {
struct PlayerVehicleKind;
}
namespace engine {
class Image;
}

// One get-in icon per vehicle kind.
class SpritesForGetInButton {
 public:
  static void Bind();
  engine::Handle<engine::Sprite> Car, Motorbike, Bicycle, Tank, Copter, Mech, Boat, Aircraft;
  engine::Sprite* For(VehicleType type) const;
};

class PlayerInteractionsManager : public core::SceneSingleton<PlayerInteractionsManager>,
                                  public contracts::IPlayerInteractionsManager {
 public:
  static void Bind();
  using DrivableVehicle = contracts::IDrivableVehicle;

  static constexpr float DropFromSpeedCar = 15;
  static constexpr float DropFromSpeedMoto = 7;
  static constexpr float DropFromSpeedFastMoto = 20;
  static constexpr float waitingTimeForVehicleButtons = 5;
  static constexpr float distanceForDisableGetIn = 6;
  static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
  static constexpr float JumpOutFromMotoAnimationLenght = 0.2f;
  static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
  static constexpr float JumpOutFromAircraftAnimationLenght = 1.05f;
  static constexpr int GetInMotorcycleAnimationLength = 2;
  static constexpr float TeleportRetryDistance = 5;

  static PlayerInteractionsManager* Instance();
  // The player's sensor stays in another collider: a drivable vehicle among its parents becomes an
  // obstacle on the way to a car (asObstacle) or a nearest-vehicle candidate. True for a vehicle.
  bool VehicleInSensor(engine::Collider& other, bool asObstacle);

  // The player in the scene; the player manager's current one when unset.
  engine::Handle<::Player> Player;
  engine::Handle<DrivableVehicle> LastDrivableVehicle;
  // The vehicle met last, as the other files see it.
  contracts::IDrivableVehicle* LastVehicle() const;
  float MovePlayerToVehicleSpeed = 10;
  float RotatePlayerToVehicleSpeed = 1;
  bool MovePlayerToVehicle = false;

  engine::Handle<engine::GameObject> GetInVehicleButton;
  SpritesForGetInButton GetInSprites;
  engine::Handle<engine::GameObject> GetOutVehicleButton;
  engine::Handle<engine::Image> m_EnterButtonIcon;
  engine::Handle<engine::GameObject> GetInMetroButton;

  engine::Handle<engine::Transform> skeletonOfCharacter;
  engine::Handle<engine::Transform> characterHips;
  engine::Handle<engine::Transform> skeletonInVehicle;
  engine::Handle<engine::Transform> driverHips;
  float TweakingTic = 0.2f;
  float defoultTic = 0.2f;
  float tweakTimer = 0;
  float tweakTimeOut = 3;

  bool forceEnter = false;
  std::vector<engine::Handle<DrivableVehicle>> vehiclesWithObstacles;
  std::vector<engine::Handle<DrivableVehicle>> nearestVehicles;
  bool outFromCar = false;
  bool currentStateForGetInButton = false;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  bool inVehicle = false;
  bool sitInVehicle = false;

  PlayerInteractionsManager() = default;
  PlayerInteractionsManager(const PlayerInteractionsManager& o);

  ::Player* GetPlayer() const;
  // The contract: the player set here (not the player manager's).
  contracts::IPlayer* CurrentPlayer() override;
  HitEntity* PlayerEntity() override;
  bool InVehicle() override { return inVehicle; }
  ::AnimationController* animationController() const;
  bool IsPlayerInMetro() const;
  bool InteractionsAllowed() const;
  engine::Transform* SkeletonOfCharacter() const { return skeletonOfCharacter.get(); }
  engine::Transform* CharacterHips() const { return characterHips.get(); }
  engine::Transform* SkeletonInVehicle() const { return skeletonInVehicle.get(); }
  engine::Transform* DriverHips() const { return driverHips.get(); }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

  void NewNearestVehicle(DrivableVehicle* vehicle);
  void AddObstacle(DrivableVehicle* vehicle);
  void RemoveObstacles();
  void ClearNearestVehicle();
  void ChooseNearestVehicle();
  void GetIntoVehicle();
  void InteractionWithVehicle();
  void GetOutFromVehicle(bool isRaggdol);
  // The get-out button.
  void GetOutFromVehicleButton() { GetOutFromVehicle(false); }
  bool IsAbleToInteractWithVehicle() const;
  bool IsPossibleGetOut() const;
  bool IsReplaceOnRagdollAfterAnimation() const;
  bool IsDrivingAVehicle() const;
  void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
  void ResetGetInOutButtons();
  void SwitchSpriteOnGetInButton(VehicleType type);
  void SwitchSkeletons(bool on, bool isAnimatorRebind);
  void ResetCharacterHipsPlace();
  static void MoveCharacterToSitPosition(engine::Transform* character, engine::Transform* sample, float tic);
  static void TweakingSkeleton(engine::Transform* character, engine::Transform* sample, float tic);
  void StopTweakingSkeleton();
  void DieInCar() override;
  void InstantEnterVehicle(contracts::IDrivableVehicle* vehicle, bool isTransformer);
  DrivableVehicle* InstantExitVehicle(bool isTransformer);
  bool TeleportPlayerToPosition(engine::Vector3 position, engine::Quaternion rotation);
  bool TeleportPlayerToPosition(engine::Vector3 position);
  bool TeleportPlayerToPosition(engine::Transform* target);
  engine::Vector3 GetPlayerPosition() const;
  bool IsTeleporting() const { return teleporting_; }

 private:
  // Getting in by the kind's entry: walking to the door, or sitting at once.
  void GetIn(const character::PlayerVehicleKind& kind, DrivableVehicle& vehicle, ::Player& player);
  void PullTrigger(PlayerActionTriggerTypes type, DrivableVehicle* vehicle);
  void ReturnCameraToPlayer(bool followPlayer);
  void RadioFor(DrivableVehicle* vehicle, bool on);
  void ShowSitMessage(DrivableVehicle* vehicle);
  void TakeRigs(DrivableVehicle* vehicle);
  bool PlayerInRobotForm() const;
  engine::Routine Teleport(engine::Vector3 position, engine::Quaternion rotation);
  engine::Routine ButtonsLater(bool first, bool vehicleOut);
  engine::Coroutine teleportRoutine_;
  bool teleporting_ = false;
  // The side a motorbike was entered from, taken when getting in starts.
  bool motoFromRight_ = false;
  uint64_t buttonsGeneration_ = 0;
};
