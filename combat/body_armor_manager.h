#pragma once
// The player's body armour: a second gauge beside health, worn while its bar shows, refilled
// from the shop stock when it runs out, saved as "BodyArmor".
#include "contracts/character_stat.h"
#include "core/scene_singleton.h"
#include "engine/scene/component.h"

class GameItem;

class BodyArmorManager : public core::SceneSingleton<BodyArmorManager> {
 public:
  static void Bind();
  static constexpr const char* BodyArmorKey = "BodyArmor";
  // The scene's manager, or null.
  static BodyArmorManager* Instance() { return Find(); }

  CharacterStat BodyArmor{"BodyArmor", 100, 0};

  BodyArmorManager() = default;
  // A copy takes the live amount instead of reading the stored one when it is first enabled.
  BodyArmorManager(const BodyArmorManager& o)
      : SceneSingleton(o), BodyArmor(o.BodyArmor), worn_(o.worn_), keepAmountOnce_(true) {}

  // Puts the armour on (shows the bar; costs one from stock when there is one) or takes it off.
  void EnableSlider(bool value);
  // Damage (a negative amount) taken by the armour; when it runs out the next one goes on.
  void Change(float amount);
  // One armour from stock for a worn, damaged gauge.
  void ResurrectBodyArmor();
  // One health kit for the player's health.
  void ResurrectHealth();
  // Whether armour is worn: its bar is shown (no bar: the worn flag kept here).
  bool IsWorn() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static int Stock(GameItem* item);
  static void SetStock(GameItem* item, int value);
  void UseOne();
  bool worn_ = false;
  bool keepAmountOnce_ = false;
};
