#pragma once
// The player's body armour gauge.
#include "character/character_stat.h"
#include "engine/scene/component.h"

class BodyArmorManager : public engine::Behaviour {
 public:
  static void Bind();
  static BodyArmorManager* Instance() { return instance_.get(); }

  CharacterStat BodyArmor{"BodyArmor", 100, 0};

  // Damage (a negative amount) taken by the armour.
  void Change(float amount) { BodyArmor.Change(amount); }

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<BodyArmorManager> instance_;
};
