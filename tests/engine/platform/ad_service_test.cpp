/*
 * Exercises the local ad service by turning its events into text lines and comparing them, order
 * included, with what each scenario should produce. Events wait in the main thread's queue, so a
 * test configures behaviour, calls load or show, and then uses Recorder::Take to deliver and
 * collect them. Started covers the common setup: it installs a service, attaches a recorder and
 * initializes, leaving the first events still queued. Tests of app-open ads and of loading before
 * initialisation install the service themselves because they must skip that last step.
 */
#include "engine/platform/local_ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/main_thread.h"

using engine::AdError;
using engine::AdFormat;
using engine::AdService;
using engine::LocalAdService;
using Outcome = LocalAdService::ShowOutcome;

namespace {
// Every event of the service as a line of text, in arrival order.
struct Recorder {
  std::vector<std::string> lines;
  // The handlers capture this, so a recorder must stay at one address for as long as its service
  // can raise events.
  explicit Recorder(AdService& ads) {
    auto plain = [this](AdService& a, engine::Event<>& e, std::string name) {
      (void)a;
      e.Add([this, name] { lines.push_back(name); });
    };
    auto error = [this](engine::Event<const AdError&>& e, std::string name) {
      e.Add([this, name](const AdError& err) { lines.push_back(name + " " + std::to_string(err.code)); });
    };
    plain(ads, ads.SdkInitialized, "SdkInitialized");
    ads.ImpressionData.Add([this](const engine::AdImpression& i) {
      // to_string writes six decimals, so 0.002 becomes "0.002000" and the first five characters
      // give "0.002".
      lines.push_back("Impression " + i.adFormat + " " + i.adUnitName + " " + std::to_string(i.revenue).substr(0, 5));
    });
    plain(ads, ads.BannerLoaded, "BannerLoaded");
    error(ads.BannerLoadFailed, "BannerLoadFailed");
    plain(ads, ads.InterstitialReady, "InterstitialReady");
    error(ads.InterstitialLoadFailed, "InterstitialLoadFailed");
    plain(ads, ads.InterstitialOpened, "InterstitialOpened");
    plain(ads, ads.InterstitialShowSucceeded, "InterstitialShowSucceeded");
    error(ads.InterstitialShowFailed, "InterstitialShowFailed");
    plain(ads, ads.InterstitialClosed, "InterstitialClosed");
    plain(ads, ads.RewardedAvailable, "RewardedAvailable");
    plain(ads, ads.RewardedUnavailable, "RewardedUnavailable");
    plain(ads, ads.RewardedOpened, "RewardedOpened");
    error(ads.RewardedShowFailed, "RewardedShowFailed");
    plain(ads, ads.Rewarded, "Rewarded");
    plain(ads, ads.RewardedClosed, "RewardedClosed");
    plain(ads, ads.AppOpenPresented, "AppOpenPresented");
    plain(ads, ads.AppOpenImpression, "AppOpenImpression");
    error(ads.AppOpenFailedToPresent, "AppOpenFailedToPresent");
    ads.AppOpenPaid.Add([this](const engine::AdValue& v) {
      lines.push_back("AppOpenPaid " + std::to_string(v.valueMicros) + " " + v.currencyCode + " " + v.adapterClassName);
    });
    plain(ads, ads.AppOpenDismissed, "AppOpenDismissed");
  }
  // The lines that arrived since the last call.
  std::vector<std::string> Take() {
    // The second pass delivers events that were posted while the first was running.
    engine::MainThread::Drain();
    engine::MainThread::Drain();
    auto out = std::move(lines);
    // A moved-from vector has no guaranteed content, so it is cleared before it records again.
    lines.clear();
    return out;
  }
};
using Lines = std::vector<std::string>;

// Hands back a freshly installed, initialized service and points rec at its recorder. The recorder
// lives in a static, so rec is valid only until the next call.
LocalAdService& Started(Recorder*& rec) {
  auto& ads = LocalAdService::Install();
  static std::unique_ptr<Recorder> keep;
  // Runs after Install, so the service holding the previous recorder's handlers has been replaced
  // before that recorder is destroyed.
  keep = std::make_unique<Recorder>(ads);
  rec = keep.get();
  // Comes after the recorder subscribes, or SdkInitialized could be missed.
  ads.Initialize("abc123def");
  return ads;
}
}  // namespace

TEST(LocalAdService, InterstitialLoadsShowsAndClosesInOrder) {
  Recorder* rec = nullptr;
  auto& ads = Started(rec);
  ads.LoadInterstitial();
  // No test code asked for a rewarded video: initialization loads one by itself, while an
  // interstitial needs the explicit call.
  EXPECT_EQ(rec->Take(), (Lines{"SdkInitialized", "InterstitialReady", "RewardedAvailable"}));
  EXPECT_EQ(ads.appKey(), "abc123def");
  EXPECT_TRUE(ads.IsInterstitialReady());

  ads.ShowInterstitial("GetIntoVehicle");
  // Showing uses up the loaded ad at once, before any of its events are delivered.
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_EQ(rec->Take(), (Lines{"InterstitialOpened", "InterstitialShowSucceeded",
                                "Impression INTER GetIntoVehicle 0.002", "InterstitialClosed"}));
  // Nothing loaded any more: a show fails.
  ads.ShowInterstitial();
  EXPECT_EQ(rec->Take(), (Lines{"InterstitialShowFailed 1001"}));
  // The failed attempt counts as a show too.
  EXPECT_EQ(ads.ShowCount(AdFormat::Interstitial), 2);
}

TEST(LocalAdService, ConfiguredFailuresAreReported) {
  Recorder* rec = nullptr;
  auto& ads = Started(rec);
  ads.SetBehaviour(AdFormat::Interstitial, {.fill = false});
  ads.SetBehaviour(AdFormat::Banner, {.fill = false});
  ads.LoadInterstitial();
  ads.LoadBanner();
  // Discards the startup lines together with the first failures, so the next comparison sees only
  // the second attempt.
  rec->Take();
  ads.LoadInterstitial();  // the first attempt ended: a new one starts
  // 204 reports that there was no ad to fill the request, unlike the 1001 of a failed show.
  EXPECT_EQ(rec->Take(), (Lines{"InterstitialLoadFailed 204"}));
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 2);

  // Now the load succeeds and the failure comes from the show itself, which is a different path
  // from having nothing loaded.
  ads.SetBehaviour(AdFormat::Interstitial, {.fill = true, .outcome = Outcome::Failed});
  ads.LoadInterstitial();
  rec->Take();
  ads.ShowInterstitial();
  EXPECT_EQ(rec->Take(), (Lines{"InterstitialShowFailed 1001"}));
  EXPECT_FALSE(ads.IsShowing(AdFormat::Interstitial));
}

TEST(LocalAdService, LoadsBeforeInitialisationFail) {
  auto& ads = LocalAdService::Install();
  Recorder rec(ads);
  ads.LoadInterstitial();
  ads.LoadBanner();
  // Loading too early is answered through the same failure events, with 1001 rather than the
  // no-fill code.
  EXPECT_EQ(rec.Take(), (Lines{"InterstitialLoadFailed 1001", "BannerLoadFailed 1001"}));
  EXPECT_FALSE(ads.IsRewardedAvailable());
}

// Each row pairs an outcome with its full event sequence. Skipping differs from completing only by
// the missing Rewarded line. After closing, the used video is reported unavailable and its
// replacement available; a failed show triggers neither.
TEST(LocalAdService, RewardedVideoPaysOnlyWhenWatchedAndReloadsItself) {
  struct Case { Outcome outcome; Lines expected; };
  const Case cases[] = {
      {Outcome::Completed, {"RewardedOpened", "Impression REWARDED help 0.002", "Rewarded", "RewardedClosed",
                            "RewardedUnavailable", "RewardedAvailable"}},
      {Outcome::Skipped, {"RewardedOpened", "Impression REWARDED help 0.002", "RewardedClosed",
                          "RewardedUnavailable", "RewardedAvailable"}},
      {Outcome::Failed, {"RewardedShowFailed 1001"}},
  };
  for (const auto& c : cases) {
    Recorder* rec = nullptr;
    auto& ads = Started(rec);
    ads.SetBehaviour(AdFormat::Rewarded, {.outcome = c.outcome});
    // Lets the automatic first load finish, since the show needs a video that is ready.
    rec->Take();
    ASSERT_TRUE(ads.IsRewardedAvailable());
    ads.ShowRewarded("help");
    EXPECT_EQ(rec->Take(), c.expected);
  }
}

TEST(LocalAdService, RewardedFillThatReturnsLoadsAVideo) {
  Recorder* rec = nullptr;
  auto& ads = Started(rec);
  ads.SetBehaviour(AdFormat::Rewarded, {.fill = false});
  // Fill is switched off after Initialize but before the queue is drained, and that is early
  // enough to affect the first automatic load.
  EXPECT_EQ(rec->Take(), (Lines{"SdkInitialized", "RewardedUnavailable"}));
  ads.ShowRewarded();
  EXPECT_EQ(rec->Take(), (Lines{"RewardedShowFailed 1001"}));
  ads.SetBehaviour(AdFormat::Rewarded, {.fill = true});
  // Turning fill back on starts a new load without any further call.
  EXPECT_EQ(rec->Take(), (Lines{"RewardedAvailable"}));
  EXPECT_TRUE(ads.IsRewardedAvailable());
}

TEST(LocalAdService, AdWithoutAutoCloseStaysUntilClosed) {
  Recorder* rec = nullptr;
  auto& ads = Started(rec);
  ads.SetBehaviour(AdFormat::Rewarded, {.autoClose = false});
  rec->Take();
  ads.ShowRewarded();
  // Without a placement argument the impression carries the name "rewarded". The sequence stops
  // here because closing is left to the test.
  EXPECT_EQ(rec->Take(), (Lines{"RewardedOpened", "Impression REWARDED rewarded 0.002"}));
  EXPECT_TRUE(ads.IsShowing(AdFormat::Rewarded));
  ads.ShowRewarded();  // one at a time
  // The rejected second show leaves the first ad open, as the close below still pays its reward.
  EXPECT_EQ(rec->Take(), (Lines{"RewardedShowFailed 1001"}));
  ads.Close(AdFormat::Rewarded);
  // The reward arrives at closing time, so an ad left open has not paid yet.
  EXPECT_EQ(rec->Take(), (Lines{"Rewarded", "RewardedClosed", "RewardedUnavailable", "RewardedAvailable"}));
  EXPECT_FALSE(ads.IsShowing(AdFormat::Rewarded));
}

TEST(LocalAdService, AppOpenAdLoadsShowsPaysAndDismisses) {
  auto& ads = LocalAdService::Install();
  Recorder rec(ads);
  bool ready = false;
  // App-open ads have their own initialization, and this test never calls Initialize.
  ads.InitializeAppOpen([&] { ready = true; });
  rec.Take();
  ASSERT_TRUE(ready);

  std::vector<std::string> loads;
  auto load = [&] {
    // A null error means the ad loaded; otherwise the message is kept. The callback only runs once
    // the queue is drained, hence the Take inside the helper.
    ads.LoadAppOpen("unit-1", true, [&](const AdError* e) { loads.push_back(e ? e->message : "loaded"); });
    rec.Take();
  };
  load();
  EXPECT_EQ(loads.back(), "loaded");
  EXPECT_TRUE(ads.appOpenLandscape());
  ASSERT_TRUE(ads.IsAppOpenLoaded());

  ads.SetBehaviour(AdFormat::AppOpen, {.revenue = 0.0125});
  ads.ShowAppOpen();
  EXPECT_FALSE(ads.IsAppOpenLoaded());
  // Revenue is reported in millionths: 0.0125 * 1,000,000 = 12500.
  EXPECT_EQ(rec.Take(), (Lines{"AppOpenPresented", "AppOpenImpression", "AppOpenPaid 12500 USD LocalAdapter",
                               "AppOpenDismissed"}));
  // The ad was used up by the first show, so this one has nothing to present.
  ads.ShowAppOpen();
  EXPECT_EQ(rec.Take(), (Lines{"AppOpenFailedToPresent 1001"}));

  ads.SetBehaviour(AdFormat::AppOpen, {.fill = false});
  load();
  EXPECT_EQ(loads.back(), "No fill");
  EXPECT_FALSE(ads.IsAppOpenLoaded());
}

TEST(LocalAdService, BannerAndPauseStateAreKept) {
  Recorder* rec = nullptr;
  auto& ads = Started(rec);
  ads.LoadBanner();
  EXPECT_EQ(rec->Take(), (Lines{"SdkInitialized", "BannerLoaded", "RewardedAvailable"}));
  ads.ShowBanner();
  EXPECT_TRUE(ads.bannerVisible());
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerVisible());
  ads.SetPaused(true);
  EXPECT_TRUE(ads.paused());
  ads.ValidateIntegration();
  EXPECT_TRUE(ads.integrationValidated());
}

TEST(LocalAdService, ReplacedServiceSendsNothingMore) {
  auto& old = LocalAdService::Install();
  int calls = 0;
  old.SdkInitialized.Add([&] { ++calls; });
  old.Initialize("k");
  // Replaces the service while its SdkInitialized event is still queued; draining afterwards must
  // not deliver it.
  LocalAdService::Install();
  engine::MainThread::Drain();
  EXPECT_EQ(calls, 0);
}
