#include "core/game_manager.h"

#include "core/services_seam.h"

GameManager* GameManager::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<GameManager>();
  return instance_.get();
}

void GameManager::Awake() {
  if (!instance_) instance_ = this;
}

void GameManager::Start() {
  if (auto* hub = CoreServices::RequireAdsHub()) hub->SetInterAdsShow(true);
  if (auto* banner = CoreServices::BannerAds()) banner->showBanner();
}

void GameManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}
