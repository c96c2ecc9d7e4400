/*
 * Plays out banner, interstitial, rewarded and app-open ads without a network, driven by a
 * configurable behaviour for each format. Requests update counters and flags at once, while the
 * events that answer them are queued through Later, so callers hear nothing before their call
 * returns. A show needs a loaded ad, marks the format as showing, queues the opening events and
 * then, with autoClose on, the closing ones through Finish. Rewarded videos load themselves after
 * initialisation and after each close; interstitial and app-open ads must be loaded again by the
 * caller.
 */
#include "engine/platform/local_ad_service.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"

namespace engine {
namespace {
const AdError kNoFill{LocalAdService::kNoFillCode, "No fill"};
// This error and the two below share code 1001, so only the message tells them apart.
const AdError kNotReady{LocalAdService::kNotReadyCode, "No ad is ready"};
const AdError kNotInitialized{LocalAdService::kNotReadyCode, "The ad service is not initialised"};
const AdError kCannotShow{LocalAdService::kNotReadyCode, "The ad could not be shown"};
constexpr const char* kNetwork = "Local";
}  // namespace

// The reference is taken before ownership passes to SetInstance, and it is valid only as long as
// that instance lives.
LocalAdService& LocalAdService::Install() {
  auto service = std::make_unique<LocalAdService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

LocalAdService::LocalAdService() = default;
LocalAdService::~LocalAdService() { *alive_ = false; }

void LocalAdService::Later(std::function<void()> fn) {
  // The queued tasks capture this. The weak pointer expires when alive_ is destroyed with the
  // service, so tasks still queued at that point are dropped instead of touching a dead object.
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void LocalAdService::Initialize(const std::string& appKey) {
  appKey_ = appKey;
  Later([this] {
    // Must be set before LoadRewarded, which returns at once while the service is not initialised.
    initialized_ = true;
    SdkInitialized();
    LoadRewarded();
  });
}

void LocalAdService::ValidateIntegration() {
  integrationValidated_ = true;
  Log::Info("Ads: local backend, integration complete");
}

void LocalAdService::LoadBanner() {
  ++loads_[Index(AdFormat::Banner)];
  Later([this] {
    // Checked when the task runs, not when the load is requested, so a load requested right after
    // Initialize still succeeds once the earlier task has run.
    if (!initialized_) BannerLoadFailed(kNotInitialized);
    else if (behaviour(AdFormat::Banner).fill) BannerLoaded();
    else BannerLoadFailed(kNoFill);
  });
}

void LocalAdService::LoadInterstitial() {
  // A load while one is ready or under way is ignored: it is not counted and raises no event of
  // its own.
  if (interstitialLoaded_ || interstitialLoading_) return;
  ++loads_[Index(AdFormat::Interstitial)];
  interstitialLoading_ = true;
  Later([this] {
    interstitialLoading_ = false;
    if (!initialized_) {
      InterstitialLoadFailed(kNotInitialized);
    } else if (behaviour(AdFormat::Interstitial).fill) {
      interstitialLoaded_ = true;
      InterstitialReady();
    } else {
      InterstitialLoadFailed(kNoFill);
    }
  });
}

void LocalAdService::LoadRewarded() {
  // Without fill nothing retries on a timer; the next attempt comes from SetBehaviour or from the
  // close of a shown video.
  if (!initialized_ || rewardedLoaded_ || rewardedLoading_) return;
  ++loads_[Index(AdFormat::Rewarded)];
  rewardedLoading_ = true;
  Later([this] {
    rewardedLoading_ = false;
    if (behaviour(AdFormat::Rewarded).fill) {
      rewardedLoaded_ = true;
      RewardedAvailable();
    } else {
      RewardedUnavailable();
    }
  });
}

void LocalAdService::ShowInterstitial(const std::string& placement) {
  const AdFormat f = AdFormat::Interstitial;
  // Counts attempts, including those rejected below.
  ++shows_[Index(f)];
  lastPlacement_ = placement;
  if (!interstitialLoaded_ || IsShowing(f)) {
    Later([this] { InterstitialShowFailed(kNotReady); });
    return;
  }
  // The ad is used up even when the configured outcome is Failed, so another load is needed before
  // the next attempt.
  interstitialLoaded_ = false;
  const Behaviour b = behaviour(f);
  if (b.outcome == ShowOutcome::Failed) {
    Later([this] { InterstitialShowFailed(kCannotShow); });
    return;
  }
  // Set at once rather than in the task, so a second show before the next drain is rejected and
  // Close already works.
  showing_[Index(f)] = true;
  Later([this, b, placement] {
    InterstitialOpened();
    InterstitialShowSucceeded();
    ImpressionData(AdImpression{kNetwork, placement.empty() ? "interstitial" : placement, AdFormatName(AdFormat::Interstitial), b.revenue});
  });
  // Queued after the opening events, so the close follows them.
  if (b.autoClose) Finish(f);
}

void LocalAdService::ShowRewarded(const std::string& placement) {
  const AdFormat f = AdFormat::Rewarded;
  ++shows_[Index(f)];
  lastPlacement_ = placement;
  if (!rewardedLoaded_ || IsShowing(f)) {
    Later([this] { RewardedShowFailed(kNotReady); });
    return;
  }
  const Behaviour b = behaviour(f);
  if (b.outcome == ShowOutcome::Failed) {
    Later([this] { RewardedShowFailed(kCannotShow); });
    return;
  }
  // Cleared only past the failure check: a failed show keeps the video, as callers have no
  // rewarded load of their own.
  rewardedLoaded_ = false;
  showing_[Index(f)] = true;
  Later([this, b, placement] {
    RewardedOpened();
    ImpressionData(AdImpression{kNetwork, placement.empty() ? "rewarded" : placement, AdFormatName(AdFormat::Rewarded), b.revenue});
  });
  if (b.autoClose) Finish(f);
}

void LocalAdService::InitializeAppOpen(std::function<void()> ready) {
  Later([this, ready = std::move(ready)] {
    appOpenInitialized_ = true;
    if (ready) ready();
  });
}

void LocalAdService::LoadAppOpen(const std::string& adUnitId, bool landscape, std::function<void(const AdError*)> done) {
  ++loads_[Index(AdFormat::AppOpen)];
  appOpenLandscape_ = landscape;
  Later([this, done = std::move(done)] {
    // Points at a constant of this file, so it stays valid after the callback; null means the ad
    // was loaded.
    const AdError* error = nullptr;
    if (!appOpenInitialized_) error = &kNotInitialized;
    else if (!behaviour(AdFormat::AppOpen).fill) error = &kNoFill;
    else appOpenLoaded_ = true;
    if (done) done(error);
  });
}

void LocalAdService::ShowAppOpen() {
  const AdFormat f = AdFormat::AppOpen;
  ++shows_[Index(f)];
  if (!appOpenLoaded_ || IsShowing(f)) {
    Later([this] { AppOpenFailedToPresent(kNotReady); });
    return;
  }
  appOpenLoaded_ = false;
  const Behaviour b = behaviour(f);
  if (b.outcome == ShowOutcome::Failed) {
    Later([this] { AppOpenFailedToPresent(kCannotShow); });
    return;
  }
  showing_[Index(f)] = true;
  Later([this, b] {
    AppOpenPresented();
    AppOpenImpression();
    // The revenue is passed in millionths: 0.002 becomes 2000. Rounding keeps a product just below
    // a whole number from losing a unit.
    AppOpenPaid(AdValue{static_cast<int64_t>(std::llround(b.revenue * 1e6)), "USD", 1, "LocalAdapter"});
  });
  if (b.autoClose) Finish(f);
}

void LocalAdService::SetBehaviour(AdFormat format, const Behaviour& behaviour) {
  behaviour_[Index(format)] = behaviour;
  // While a video is showing the load is left to Finish, which starts one after the close.
  if (format == AdFormat::Rewarded && behaviour.fill && !IsShowing(format)) LoadRewarded();
}

void LocalAdService::Close(AdFormat format) {
  if (IsShowing(format)) Finish(format);
}

void LocalAdService::Finish(AdFormat format) {
  // The outcome is read when the close is requested. For an ad kept open, a SetBehaviour between
  // show and Close therefore decides whether the reward is paid.
  const Behaviour b = behaviour(format);
  Later([this, format, b] {
    // Two Close calls before a drain queue two tasks; the second finds the flag cleared and raises
    // nothing.
    if (!IsShowing(format)) return;
    // Cleared before the events, so a handler can show the next loaded ad of this format from
    // within them.
    showing_[Index(format)] = false;
    switch (format) {
      case AdFormat::Interstitial:
        InterstitialClosed();
        break;
      case AdFormat::Rewarded:
        // The reward comes before the close event, so a close handler can already tell whether it
        // was earned.
        if (b.outcome == ShowOutcome::Completed) Rewarded();
        RewardedClosed();
        // The shown video is gone; the next one loads by itself.
        RewardedUnavailable();
        LoadRewarded();
        break;
      case AdFormat::AppOpen:
        AppOpenDismissed();
        break;
      case AdFormat::Banner:
        break;
    }
  });
}

}  // namespace engine
