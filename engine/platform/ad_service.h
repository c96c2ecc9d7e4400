#pragma once
// Advertising: a mediation service (banner, interstitial, rewarded video) and app-open ads.
// Every outcome is reported through the events below, on the main thread. Instance() is the
// local backend unless another one was installed.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/event.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// A paid impression of the mediation service.
struct AdImpression {
  std::string adNetwork;   // the network that filled it
  std::string adUnitName;  // the placement instance
  std::string adFormat;    // the ad unit kind
  double revenue = 0;      // USD
};

// What an app-open impression earned.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
  int precision = 0;
  std::string adapterClassName;  // the mediation adapter that served it
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Mediation. Rewarded videos load by themselves once initialised and after each show.
  virtual void Initialize(const std::string& appKey) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void LoadBanner() = 0;  // a standard banner at the bottom of the screen
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(const std::string& placement = {}) = 0;
  virtual bool IsRewardedAvailable() const = 0;
  virtual void ShowRewarded(const std::string& placement = {}) = 0;

  // App-open ads.
  virtual void InitializeAppOpen(std::function<void()> ready) = 0;
  // done(nullptr) when an ad was loaded, else done(&error).
  virtual void LoadAppOpen(const std::string& adUnitId, bool landscape,
                           std::function<void(const AdError*)> done) = 0;
  virtual bool IsAppOpenLoaded() const = 0;
  virtual void ShowAppOpen() = 0;

  Event<> SdkInitialized;
  Event<const AdImpression&> ImpressionData;

  Event<> BannerLoaded;
  Event<const AdError&> BannerLoadFailed;

  Event<> InterstitialReady;
  Event<const AdError&> InterstitialLoadFailed;
  Event<> InterstitialOpened;
  Event<> InterstitialShowSucceeded;
  Event<const AdError&> InterstitialShowFailed;
  Event<> InterstitialClicked;
  Event<> InterstitialClosed;

  Event<> RewardedAvailable;
  Event<> RewardedUnavailable;
  Event<> RewardedOpened;
  Event<const AdError&> RewardedShowFailed;
  Event<> RewardedClicked;
  Event<> Rewarded;  // the video was watched: pay the reward
  Event<> RewardedClosed;

  Event<> AppOpenPresented;
  Event<> AppOpenImpression;
  Event<const AdError&> AppOpenFailedToPresent;
  Event<const AdValue&> AppOpenPaid;
  Event<> AppOpenDismissed;

  static AdService& Instance();
  static void SetInstance(std::unique_ptr<AdService> service);
};

}  // namespace engine
