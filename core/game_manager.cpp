/*
 * Keeps one GameManager reachable and sets up ads when it starts. Instance falls back to a search,
 * so it can find a manager whose Awake has not run yet.
 */
#include "core/game_manager.h"

#include "core/seams.h"
#include "engine/serialization/type_registry.h"

GameManager* GameManager::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<GameManager>();
  return instance_.get();
}

void GameManager::Awake() {
  if (!instance_) instance_ = this;
}

void GameManager::Start() {
  core::Seam<core::IAdsHub>::Get().SetInterAdsShow(true);
  core::Seam<core::IBannerAds>::Get().showBanner();
}

void GameManager::OnDestroy() {
  // A second manager being destroyed must not clear the first one's registration.
  if (instance_.get() == this) instance_ = nullptr;
}

void GameManager::Bind() {
  engine::RegisterType<GameManager>("GameManager")
      .Field("IsTransformersGame", &GameManager::IsTransformersGame)
      .Field("TransformationTypes", &GameManager::TransformationTypes);
}
