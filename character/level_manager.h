#pragma once
// The player's level from experience: each threshold passed gives a level and an upgrade point;
// the experience beyond it is carried into the next level.
#include "contracts/i_level_manager.h"
#include "core/scene_singleton.h"
#include "engine/base/event.h"

class LevelManager : public core::SceneSingleton<LevelManager>, public contracts::ILevelManager {
 public:
  static LevelManager* Instance() { return Find(); }

  int ExpForFirstLevel = 1000;
  float PercenOfExpForNextLevel = 0.1f;
  // The experience needed to leave the current level.
  int ExpForNextLevel = 0;
  engine::Event<> OnLevelUpAction;

  // Adds experience (with the VIP bonus when asked) and takes every level it reaches.
  void AddExperience(int exp, bool useVIPmult) override;
  // Upgrade points + 1, level + 1, the level event to the quest engine, OnLevelUpAction.
  void LevelUp();
  // exp for level 0; otherwise lvl times x -> truncate(x * percent + x) in single precision.
  int CalculateExpForLvl(int lvl, int exp) const;

  LevelManager() = default;
  LevelManager(const LevelManager& o)
      : SceneSingleton(o), ExpForFirstLevel(o.ExpForFirstLevel), PercenOfExpForNextLevel(o.PercenOfExpForNextLevel) {}

  void Awake() override;
  void OnDestroy() override;
};
