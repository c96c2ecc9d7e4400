/*
 * Holds one plain pointer per service; nothing here owns the objects, so each must unregister
 * before it is destroyed.
 */
#include "core/services_seam.h"

#include "engine/base/log.h"

namespace CoreServices {
namespace {
IAdsHub* hub_ = nullptr;
IBannerAds* banner_ = nullptr;
IGameSound* sound_ = nullptr;
}  // namespace

void RegisterAdsHub(IAdsHub* hub) { hub_ = hub; }
void UnregisterAdsHub(IAdsHub* hub) {
  // The comparison keeps an old hub's late unregistering from clearing its replacement.
  if (hub_ == hub) hub_ = nullptr;
}
void RegisterBannerAds(IBannerAds* banner) { banner_ = banner; }
void UnregisterBannerAds(IBannerAds* banner) {
  if (banner_ == banner) banner_ = nullptr;
}
void RegisterGameSound(IGameSound* sound) { sound_ = sound; }
void UnregisterGameSound(IGameSound* sound) {
  if (sound_ == sound) sound_ = nullptr;
}

IAdsHub* AdsHub() { return hub_; }
IBannerAds* BannerAds() { return banner_; }
IGameSound* GameSound() { return sound_; }

IAdsHub* RequireAdsHub() {
  // Logs on each call while the hub is missing; callers must still check for null.
  if (!hub_) engine::Log::Warning("PublicModules is not initialized");
  return hub_;
}

}  // namespace CoreServices
