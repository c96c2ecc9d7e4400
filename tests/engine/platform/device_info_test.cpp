/*
 * Tests the device and platform queries, which report values of the real machine unless a test has
 * set its own. Those set values are shared static state, so the device tests reset them before or
 * after use. The later tests cover how the data folder is chosen, in order from explicit path to
 * environment variable to home folder, and how opened links are recorded and logged.
 */
#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "engine/platform/platform.h"
#include "tests/support/log_capture.h"
#include "tests/engine/platform/temp_folder.h"

using engine::DeviceInfo;
using engine::NetworkReachability;
using engine::Platform;

TEST(DeviceInfo, ReadsThisMachine) {
  // Clears values another test may have left, since this one reads the real machine.
  DeviceInfo::ResetOverrides();
  EXPECT_GT(DeviceInfo::SystemMemorySize(), 64);
  EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
  // rfind with position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u) << DeviceInfo::OperatingSystem();
  EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
  EXPECT_EQ(DeviceInfo::OperatingSystemApiLevel(), 0);
  EXPECT_EQ(DeviceInfo::AdvertisingIdentifier(), "");

  std::string id = DeviceInfo::DeviceUniqueIdentifier();
  ASSERT_EQ(id.size(), 32u);
  // The cast matters: passing a negative char to isxdigit is undefined.
  for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), id);
  std::ifstream machine("/etc/machine-id");
  std::string raw;
  if (std::getline(machine, raw) && !raw.empty()) {
    // The identifier must not expose the first half of the system's own machine id. Where that
    // file is absent or empty there is nothing to compare.
    EXPECT_EQ(id.find(raw.substr(0, 16)), std::string::npos);
  }
}

TEST(DeviceInfo, SetValuesWinUntilReset) {
  DeviceInfo::SetSystemMemorySize(2047);
  DeviceInfo::SetProcessorCount(3);
  DeviceInfo::SetDeviceModel("Test Phone");
  DeviceInfo::SetOperatingSystem("Android OS 8.0");
  DeviceInfo::SetOperatingSystemApiLevel(26);
  DeviceInfo::SetSystemLanguage("Russian");
  DeviceInfo::SetDeviceUniqueIdentifier("device-1");
  DeviceInfo::SetAdvertisingIdentifier("ad-1");
  DeviceInfo::SetApplicationVersion("2.5");
  DeviceInfo::SetApplicationIdentifier("com.example.test");
  DeviceInfo::SetInternetReachability(NetworkReachability::ViaCarrier);

  EXPECT_EQ(DeviceInfo::SystemMemorySize(), 2047);
  EXPECT_EQ(DeviceInfo::ProcessorCount(), 3);
  EXPECT_EQ(DeviceInfo::DeviceModel(), "Test Phone");
  EXPECT_EQ(DeviceInfo::OperatingSystem(), "Android OS 8.0");
  EXPECT_EQ(DeviceInfo::OperatingSystemApiLevel(), 26);
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "Russian");
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), "device-1");
  EXPECT_EQ(DeviceInfo::AdvertisingIdentifier(), "ad-1");
  EXPECT_EQ(DeviceInfo::ApplicationVersion(), "2.5");
  EXPECT_EQ(DeviceInfo::ApplicationIdentifier(), "com.example.test");
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::ViaCarrier);

  DeviceInfo::ResetOverrides();
  EXPECT_NE(DeviceInfo::DeviceModel(), "Test Phone");
  EXPECT_EQ(DeviceInfo::AdvertisingIdentifier(), "");
  EXPECT_EQ(DeviceInfo::OperatingSystemApiLevel(), 0);
}

TEST(DeviceInfo, LanguageComesFromTheLocaleCode) {
  // Only the language part counts: region, encoding and modifier are ignored, so "de_DE@euro" is
  // German. The code must match as a whole, which is why "english" is not taken for "en".
  const std::pair<const char*, const char*> cases[] = {
      {"ru_RU.UTF-8", "Russian"}, {"en_US.UTF-8", "English"}, {"en", "English"},
      {"de_DE@euro", "German"},   {"pt_BR", "Portuguese"},    {"C", "Unknown"},
      {"C.UTF-8", "Unknown"},     {"POSIX", "Unknown"},       {"", "Unknown"},
      {"english", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), name) << locale;
}

TEST(Platform, DataPathComesFromTheEnvironmentUnlessSet) {
  platform_test::TempFolder dir;
  auto fromEnv = dir / "from-env";
  setenv("GAME_USER_DIR", fromEnv.c_str(), 1);
  // An empty path removes the explicit setting, so the next query looks at the environment again.
  Platform::SetPersistentDataPath({});
  EXPECT_EQ(Platform::PersistentDataPath(), fromEnv);
  EXPECT_TRUE(std::filesystem::is_directory(fromEnv));

  auto set = dir / "set" / "nested";
  Platform::SetPersistentDataPath(set);
  // GAME_USER_DIR is still set here, so this shows that the explicit path wins. Missing parent
  // folders are created too.
  EXPECT_EQ(Platform::PersistentDataPath(), set);
  EXPECT_TRUE(std::filesystem::is_directory(set));

  unsetenv("GAME_USER_DIR");
  setenv("HOME", dir.path().c_str(), 1);
  // Removed so that the lookup has to fall back to HOME and its .local/share folder.
  unsetenv("XDG_DATA_HOME");
  Platform::SetPersistentDataPath({});
  EXPECT_EQ(Platform::PersistentDataPath(), dir.path() / ".local/share/CityHero");

  auto cache = dir / "cache";
  Platform::SetTemporaryCachePath(cache);
  EXPECT_EQ(Platform::TemporaryCachePath(), cache);
  EXPECT_TRUE(std::filesystem::is_directory(cache));
}

TEST(Platform, LinksAreRecordedAndLoggedWithoutTheirQuery) {
  test_support::LogCapture log;
  Platform::OpenURL("https://example.com/policy?token=secret#top");
  Platform::OpenURL("market://details?id=com.cityhero.game");
  ASSERT_EQ(Platform::OpenedUrls().size(), 2u);
  // The record keeps the full link, while the log must drop everything from the question mark on,
  // as a query can carry private values.
  EXPECT_EQ(Platform::OpenedUrls()[0], "https://example.com/policy?token=secret#top");
  EXPECT_TRUE(log.Contains("https://example.com/policy"));
  EXPECT_FALSE(log.Contains("secret"));
  Platform::ClearOpenedUrls();
  EXPECT_TRUE(Platform::OpenedUrls().empty());

  Platform::MoveToBackground();
  Platform::MoveToBackground();
  // Repeated calls add up rather than setting a flag.
  EXPECT_EQ(Platform::MoveToBackgroundCount(), 2);
}
