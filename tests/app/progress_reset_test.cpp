/*
 * Fills the profile with progress, settings and running totals, clears it once, and then asks key
 * by key what is gone and what stayed. The profile is reached through static calls, so the fixture
 * points the process-wide preferences at a temporary folder first and resets the path afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/src/boot.h"
#include "character/player_info_manager.h"
#include "core/profile/base_profile.h"
#include "core/profile/system_settings_list.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace {
class ProgressResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("progress_reset_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Preferences opened earlier in this process are closed before the path changes, so that the
    // test's values go to dir_; TearDown closes them again before it deletes the folder.
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath(dir_);
    app::InstallLibraries();
  }
  void TearDown() override {
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(ProgressResetTest, ClearsProgressOfEveryOwnerAndKeepsSettingsAndTotals) {
  for (const char* k : {"Health", "none", "Fists", "Minigun", "QwestStatus", "QwestArrow", "SkipTraining", "Loadout",
                        "MainVehicle", "MoneyPlayerInfo", "LvLPlayerInfo", "QualityLevel", "FarClipPlane",
                        "PerformanceDetected", "LocalizationCurrentLanguage", "TotalSpentMoneyPlayerInfo"})
    BaseProfile::StoreValue<int32_t>(3, k);
  // The balance of 7 and the total of 40 differ, so the check after the reset can tell a refilled
  // balance from one that was merely kept or zeroed.
  BaseProfile::StoreValue<int32_t>(40, "AllReceivedGemsPlayerInfo");
  BaseProfile::StoreValue<int32_t>(7, "GemsPlayerInfo");
  BaseProfile::StoreArray(std::vector<int32_t>{1, 2}, "BoughtItemsKeys");
  BaseProfile::StoreArray(std::vector<int32_t>{5}, "GemsBoughtItemsKeys");
  BaseProfile::StoreArray(std::vector<int32_t>{4, 3}, "PlayerRelationsFactions");
  BaseProfile::StoreArray(std::vector<float>{-10.0f, 2.0f}, "PlayerRelationsValues");
  BaseProfile::SetSoundVolume(0.25f);
  BaseProfile::SetMusicVolume(0.75f);

  BaseProfile::ClearBaseProfileWithoutSystemSettings();

  for (const char* gone : {"Health", "none", "Fists", "Minigun", "QwestStatus", "QwestArrow", "SkipTraining", "Loadout",
                           "MainVehicle", "MoneyPlayerInfo", "LvLPlayerInfo", "BoughtItemsKeys0", "GemsBoughtItemsKeys0",
                           "PlayerRelationsFactions1", "PlayerRelationsValues0"})
    EXPECT_FALSE(BaseProfile::HasKey(gone)) << gone;
  for (const char* kept : {"QualityLevel", "FarClipPlane", "PerformanceDetected", "LocalizationCurrentLanguage",
                           "TotalSpentMoneyPlayerInfo", "AllReceivedGemsPlayerInfo"})
    EXPECT_TRUE(BaseProfile::HasKey(kept)) << kept;
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("GemsPlayerInfo", 0), 40);  // gems = total ever received
  EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.25f);
  EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.75f);
  // The default of -1 tells a stored length of 0 from a missing key: the array must be left empty,
  // not absent.
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>("BoughtItemsKeysLength", -1), 0);
  // Both volumes were read back through their getters above. The other settings in the enum need
  // their key after the reset, so a new enumerator that nothing stores makes this loop fail.
  for (auto s : engine::EnumValues<SystemSettingsList>()) {
    if (s == SystemSettingsList::MusicVolume || s == SystemSettingsList::SoundVolume) continue;
    EXPECT_TRUE(BaseProfile::HasKey(engine::EnumName(s))) << engine::EnumName(s);
  }
}
