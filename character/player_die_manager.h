#pragma once
// The player's death: darkens the screen over the dead panel, clears enemies around the body,
// chooses where the player comes back (hospital, police station, nearest port) and at what price,
// brings the player back there behind the black screen, types the death message, takes the price
// or waives it after a rewarded video, clears the screen and finally reports the death and its
// cause. Also chooses the damage-specific ragdoll of fatal falls.
#include <functional>
#include <string>
#include <vector>

#include "contracts/damage_type.h"
#include "contracts/i_player_die_manager.h"
#include "core/scene_singleton.h"
#include "core/game_event.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "contracts/suicide_achievment.h"

class Player;
namespace contracts {
class IMenuPanelManager;
}

class PlayerDieManager : public core::SceneSingleton<PlayerDieManager>, public contracts::IPlayerDieManager {
 public:
  static void Bind();
  static constexpr float DeadEventDelay = 2;
  static constexpr float ClearAroundRadius = 160;

  struct UILinks {
    static void Bind();
    engine::Handle<contracts::IMenuPanelManager> MenuManager;
    engine::Handle<engine::Animator> DeadPanel;
    engine::Handle<engine::Image> BlackScreen;
    engine::Handle<engine::Text> DeadMessageText;
  };
  struct RagdolChanger {
    static void Bind();
    DamageType LastHitDamageType = DamageType::Instant;
    engine::Handle<engine::GameObject> ChangedRagdoll;
  };
  struct RessurectInfo {
    engine::Handle<engine::Transform> RessurectTransform;
    int RessurectCost = 0;
    bool WeaponLost = false;
  };

  // The scene's manager, or null.
  static PlayerDieManager* Instance() { return Find(); }

  UILinks Links;
  float BlackScreenLevel = 1;
  float FadeSpeed = 0.1f;
  std::string DeadMessage;
  float TextTypingDelay = 0.2f;
  float WaitingTime = 1;
  bool LostWeaponAfterDead = true;
  int HospitalRessurectCost = 500;
  engine::Handle<engine::Transform> HospitalRessurectPoint;
  int PoliceRessurectCost = 1000;
  engine::Handle<engine::Transform> PoliceRessurectPoint;
  std::vector<engine::Handle<engine::Transform>> Ports;
  bool dieInCar = false;
  std::vector<RagdolChanger> RagdolChangers;
  engine::Event<float> PlayerDiedEvent;
  engine::Event<float> PlayerResurrectEvent;
  bool deadEventTriggered = false;
  RessurectInfo currentRessurectInfo;
  engine::Handle<GameEvent> OnPlayerDieEvent;

  PlayerDieManager() = default;
  PlayerDieManager(const PlayerDieManager& o);

  // The current player (none outside the game scene).
  ::Player* player() const;

  // The ragdoll template of the first changer for that damage type, or none.
  engine::GameObject* GetSpecificRagdoll(DamageType lastDamageType) const override {
    for (const auto& c : RagdolChangers)
      if (c.LastHitDamageType == lastDamageType) return c.ChangedRagdoll.get();
    return nullptr;
  }

  // Once per death: a death while a sequence runs is ignored.
  void OnPlayerDie();
  void ResetPanel();
  // Place and price by the player's last damage and attacker.
  void ChangeRessurectInfo();
  void RessurectPlayer();
  // answer false: the price is taken (as much money as there is); true: it is waived.
  void PayRessurectCost(bool answer);
  // The cause reported for this death (clears dieInCar).
  SuicideAchievment::DethType DeathCause();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DeathRoutine();
};
