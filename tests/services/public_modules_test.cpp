/*
 * Checks the hub that gates interstitial ads, counts deaths and runs delayed calls, along with the
 * ad script it passes requests to. Each test gets its own preference folder, a scene named "Game"
 * and one hub and one script in it. Time moves only when a test calls Seconds, so delays are
 * checked just before and just after they run out.
 */
#include "services/public_modules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/time.h"
#include "services/max_script.h"

using engine::GameObject;
using engine::Prefs;

class PublicModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("hub-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The path is switched before DeleteAll, so the wipe hits the test's own store.
    engine::Platform::SetPersistentDataPath(dir);
    Prefs::DeleteAll();
    engine::World::Reset();
    world().CreateScene("Game");
    world().SetActiveScene(world().FindScene("Game"));
    hub = GameObject::Create("PublicModules")->AddComponent<PublicModules>();
    ads = GameObject::Create("MAXScript")->AddComponent<MAXScript>();
  }
  void TearDown() override {
    // The world goes first, while the store is still in place; the store is closed before its
    // folder is removed. The error_code form of remove_all reports a failure without throwing.
    engine::World::Reset();
    Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  engine::World& world() { return engine::World::Current(); }
  // Rounds to whole steps of 0.02 seconds: 4.9 gives 245 steps and 0.2 gives 10.
  void Seconds(float s) { world().Run(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }

  std::filesystem::path dir;
  PublicModules* hub = nullptr;
  MAXScript* ads = nullptr;
};

TEST_F(PublicModulesTest, InterstitialRequestsPassOnlyWhenAllowedAndRecordThePlacement) {
  // A refused request reaches no ad script and records no placement.
  hub->ShowIntertestial("GetIntoVehicle");
  EXPECT_EQ(ads->InterstitialRequests(), 0);
  EXPECT_FALSE(Prefs::HasKey(PublicModules::KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS));

  // Permission comes after a delay: still off after 4.9 seconds, on by 5.1.
  hub->SetInterAdsShow(true);
  Seconds(4.9f);
  EXPECT_FALSE(hub->GetInterAdsShow());
  Seconds(0.2f);
  EXPECT_EQ(Prefs::GetInt(PublicModules::KEY_SET_INTER_ADS_SHOW), 1);
  hub->ShowIntertestial("GetIntoVehicle");
  EXPECT_EQ(ads->InterstitialRequests(), 1);
  EXPECT_EQ(Prefs::GetString(PublicModules::KEY_CURRENT_UI_NAME_CLICKED_REWARD_ADS), "GetIntoVehicle");
  EXPECT_EQ(Prefs::GetString(PublicModules::KEY_CURRENT_SCENCE_UI_NAME_CLICKED_REWARD_ADS), "Game");

  hub->SetInterAdsShow(false);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt(PublicModules::KEY_SET_INTER_ADS_SHOW, -1), 0);
  hub->ShowIntertestial("Menu");
  EXPECT_EQ(ads->InterstitialRequests(), 1);
}

TEST_F(PublicModulesTest, ALaterRefusalIsNotUndoneByAPendingAllow) {
  // The allow is one second old when the refusal comes. The next six seconds carry the clock to 7,
  // well past the moment the allow would have applied.
  hub->SetInterAdsShow(true);
  Seconds(1.0f);
  hub->SetInterAdsShow(false);
  Seconds(6.0f);
  EXPECT_FALSE(hub->GetInterAdsShow());
}

TEST_F(PublicModulesTest, DeathCounterAndPopupTimers) {
  // Returns the count from before the increase, so two calls give 0 and 1 and leave 2 stored.
  EXPECT_EQ(hub->GetGameDieCountAndIncree(), 0);
  EXPECT_EQ(hub->GetGameDieCountAndIncree(), 1);
  EXPECT_EQ(Prefs::GetInt(PublicModules::KEY_COUNT_GAME_DIE), 2);
  Prefs::SetInt("auto_popup_ads___time_first_go_to_ingame", 30);
  Prefs::SetInt("auto_popup_ads___time_auto_show_popup_reward", 12);
  hub->ResetTimeAutoAdsPopup();
  EXPECT_EQ(Prefs::GetInt("auto_popup_ads___time_first_go_to_ingame", -1), 0);
  EXPECT_EQ(Prefs::GetInt("auto_popup_ads___time_auto_show_popup_reward", -1), 0);
}

TEST_F(PublicModulesTest, WaitsRunOnTheHubInGameTime) {
  int ran = 0;
  hub->StartFuncWaitTime(1.0f, [&] { ++ran; });
  // This wait has no callback; it runs out within the first 0.9 seconds and must do so without
  // harm.
  hub->StartFuncWaitTime(0.5f, nullptr);
  Seconds(0.9f);
  EXPECT_EQ(ran, 0);
  // At time scale 0 the wait stands still: 0.9 seconds have counted, this second adds nothing, and
  // the last 0.2 bring it to 1.1.
  engine::Time::set_timeScale(0.0f);
  Seconds(1.0f);
  EXPECT_EQ(ran, 0);
  engine::Time::set_timeScale(1.0f);
  Seconds(0.2f);
  EXPECT_EQ(ran, 1);
}

TEST_F(PublicModulesTest, TheFirstHubAndScriptSurviveLoadsAndCopiesDestroyThemselves) {
  EXPECT_EQ(PublicModules::Instance(), hub);
  EXPECT_EQ(&core::Seam<core::IAdsHub>::Get(), hub);
  EXPECT_EQ(&core::Seam<core::IBannerAds>::Get(), ads);
  // The handles turn false once their objects are destroyed, so they can be tested after the
  // copies are gone, where a raw pointer could not.
  engine::Handle<GameObject> hubCopy = GameObject::Create("PublicModules");
  hubCopy->AddComponent<PublicModules>();
  engine::Handle<GameObject> adsCopy = GameObject::Create("MAXScript");
  adsCopy->AddComponent<MAXScript>();
  // One step gives the copies the chance to remove themselves.
  Seconds(0.02f);
  EXPECT_FALSE(hubCopy);
  EXPECT_FALSE(adsCopy);
  EXPECT_EQ(PublicModules::Instance(), hub);
  EXPECT_EQ(hub->gameObject()->scene(), world().dontDestroyScene());
  EXPECT_EQ(&core::Seam<core::IAdsHub>::Get(), hub);

  ads->showBanner();
  EXPECT_TRUE(ads->IS_BANNER_ADS_SHOWED());
  ads->HideBanner();
  EXPECT_FALSE(ads->IS_BANNER_ADS_SHOWED());

  // A destroyed hub must also leave the seam, which would otherwise hand out a dead pointer.
  engine::Object::DestroyImmediate(hub->gameObject());
  EXPECT_FALSE(core::Seam<core::IAdsHub>::connected());
}
