#pragma once
// The player's level from experience: each threshold passed gives a level and an upgrade point;
// the experience beyond it is carried into the next level.
#include "engine/base/event.h"
#include "engine/scene/component.h"

class LevelManager : public engine::Behaviour {
 public:
  static LevelManager* Instance() { return instance_.get(); }

  int ExpForFirstLevel = 1000;
  float PercenOfExpForNextLevel = 0.1f;
  // The experience needed to leave the current level.
  int ExpForNextLevel = 0;
  engine::Event<> OnLevelUpAction;

  // Adds experience (with the VIP bonus when asked) and takes every level it reaches.
  void AddExperience(int exp, bool useVIPmult);
  // Upgrade points + 1, level + 1, the level event to the quest engine, OnLevelUpAction.
  void LevelUp();
  // exp for level 0; otherwise lvl times x -> truncate(x * percent + x) in single precision.
  int CalculateExpForLvl(int lvl, int exp) const;

  LevelManager() = default;
  LevelManager(const LevelManager& o)
      : engine::Behaviour(o), ExpForFirstLevel(o.ExpForFirstLevel), PercenOfExpForNextLevel(o.PercenOfExpForNextLevel) {}

  void Awake() override;
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<LevelManager> instance_;
};
