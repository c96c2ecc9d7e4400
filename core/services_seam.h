#pragma once
// What the core calls in later subsystems. The core library links none of them: each operation
// is implemented by its final class in its own folder (the hub PublicModules and the ad-mediation
// script MAXScript in services/, SoundManager in world/), which registers itself here; the core
// reaches it only through these interfaces. A service that is not registered is skipped.
#include <functional>
#include <string>

#include "core/game_mode.h"

namespace CoreServices {

// The hub of the advertising services (PublicModules), alive for the whole run.
class IAdsHub {
 public:
  virtual ~IAdsHub() = default;
  // PublicModules.selectedGameMode.
  virtual void SetSelectedGameMode(GameMode mode) = 0;
  virtual void ResetTimeAutoAdsPopup() = 0;
  // Runs callback after wait seconds of game time, on the hub (so it survives scene loads).
  virtual void StartFuncWaitTime(float wait, std::function<void()> callback) = 0;
  virtual void ShowIntertestial(const std::string& uiName) = 0;
  virtual void SetInterAdsShow(bool value) = 0;
  // PublicModules.IS_SHOWED_FIRST_LOADING = true.
  virtual void SetShowedFirstLoading() = 0;
};

// The banner of the ad-mediation script (MAXScript); may be absent.
class IBannerAds {
 public:
  virtual ~IBannerAds() = default;
  virtual void showBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IS_BANNER_ADS_SHOWED() const = 0;
};

// The game-sound mute flag of SoundManager.
class IGameSound {
 public:
  virtual ~IGameSound() = default;
  virtual void GameSoundMuted(bool muted) = 0;
};

// Registration (main thread). Registering null, or unregistering the registered one, clears it.
void RegisterAdsHub(IAdsHub* hub);
void UnregisterAdsHub(IAdsHub* hub);
void RegisterBannerAds(IBannerAds* banner);
void UnregisterBannerAds(IBannerAds* banner);
void RegisterGameSound(IGameSound* sound);
void UnregisterGameSound(IGameSound* sound);

// The registered services, or null.
IAdsHub* AdsHub();
IBannerAds* BannerAds();
IGameSound* GameSound();

// The hub, or null after logging that it is missing (it should live for the whole run).
IAdsHub* RequireAdsHub();

}  // namespace CoreServices
