#pragma once
// The ad-mediation script: the bottom banner and interstitial requests. So far it keeps the
// banner state and counts the requests; the mediation itself comes with the services.
#include <string>
#include <vector>

#include "core/scene_singleton.h"
#include "core/seams.h"
#include "engine/scene/world.h"

class MAXScript : public core::SceneSingleton<MAXScript>, public core::IBannerAds {
 public:
  static void Bind();
  // The live script; may be absent.
  static MAXScript* instance() { return Find(); }

  bool IS_BANNER_ADS_SHOWED() const override { return bannerShowed_; }
  void showBanner() override { bannerShowed_ = true; }
  void HideBanner() override { bannerShowed_ = false; }

  // An interstitial request; the time policy that decides whether one shows comes later.
  void ShowInterstital() { ++interstitialRequests_; }
  int InterstitialRequests() const { return interstitialRequests_; }

  // The first script survives scene loads; later copies destroy themselves.
  void Awake() override;
  void OnDestroy() override;

 private:
  bool bannerShowed_ = false;
  int interstitialRequests_ = 0;
};
