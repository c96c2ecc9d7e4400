#pragma once
// Ads simulated on the device: loads fill or fail, shown ads open, earn, pay out and close, as
// configured per format. Each outcome is posted to the main thread, so it arrives at the next
// drain, in the order a real service reports it.
#include <array>
#include <memory>
#include <string>

#include "engine/platform/ad_service.h"

namespace engine {

class LocalAdService : public AdService {
 public:
  enum class ShowOutcome {
    Completed,  // watched to the end (a rewarded video pays out)
    Skipped,    // closed early: no reward
    Failed,     // cannot be shown
  };
  struct Behaviour {
    bool fill = true;                           // loads succeed
    ShowOutcome outcome = ShowOutcome::Completed;
    bool autoClose = true;                      // false: stays on screen until Close()
    double revenue = 0.002;                     // USD per impression
  };
  static constexpr int kNoFillCode = 204;
  static constexpr int kNotReadyCode = 1001;

  // A fresh backend installed as AdService::Instance().
  static LocalAdService& Install();

  LocalAdService();
  ~LocalAdService() override;

  void Initialize(const std::string& appKey) override;
  void ValidateIntegration() override;
  void SetPaused(bool paused) override { paused_ = paused; }
  void LoadBanner() override;
  void ShowBanner() override { bannerVisible_ = true; }
  void HideBanner() override { bannerVisible_ = false; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialLoaded_; }
  void ShowInterstitial(const std::string& placement = {}) override;
  bool IsRewardedAvailable() const override { return rewardedLoaded_; }
  void ShowRewarded(const std::string& placement = {}) override;
  void InitializeAppOpen(std::function<void()> ready) override;
  void LoadAppOpen(const std::string& adUnitId, bool landscape, std::function<void(const AdError*)> done) override;
  bool IsAppOpenLoaded() const override { return appOpenLoaded_; }
  void ShowAppOpen() override;

  // Setting the rewarded fill on loads a rewarded video if none is loaded.
  void SetBehaviour(AdFormat format, const Behaviour& behaviour);
  const Behaviour& behaviour(AdFormat format) const { return behaviour_[Index(format)]; }
  // Ends the ad on screen of the format (one shown with autoClose off) by its outcome.
  void Close(AdFormat format);

  bool initialized() const { return initialized_; }
  const std::string& appKey() const { return appKey_; }
  bool integrationValidated() const { return integrationValidated_; }
  bool paused() const { return paused_; }
  bool bannerVisible() const { return bannerVisible_; }
  bool IsShowing(AdFormat format) const { return showing_[Index(format)]; }
  int LoadCount(AdFormat format) const { return loads_[Index(format)]; }
  int ShowCount(AdFormat format) const { return shows_[Index(format)]; }
  const std::string& lastPlacement() const { return lastPlacement_; }
  bool appOpenLandscape() const { return appOpenLandscape_; }

 private:
  static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
  void Later(std::function<void()> fn);
  void LoadRewarded();
  void Finish(AdFormat format);

  std::array<Behaviour, 4> behaviour_{};
  std::array<bool, 4> showing_{};
  std::array<int, 4> loads_{};
  std::array<int, 4> shows_{};
  bool initialized_ = false;
  bool appOpenInitialized_ = false;
  bool integrationValidated_ = false;
  bool paused_ = false;
  bool bannerVisible_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialLoading_ = false;
  bool rewardedLoaded_ = false;
  bool rewardedLoading_ = false;
  bool appOpenLoaded_ = false;
  bool appOpenLandscape_ = false;
  std::string appKey_;
  std::string lastPlacement_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
