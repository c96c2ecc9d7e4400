#pragma once
// The application's place on the machine: where its data lives, opening links and moving the
// app to the background. Paths are overridable for tests.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Platform {
 public:
  // The game's name in default folder names.
  static constexpr const char* kAppFolderName = "CityHero";

  // Folder for data kept between runs: GAME_USER_DIR when set, else $XDG_DATA_HOME/CityHero,
  // else ~/.local/share/CityHero. Created on first use. Thread-safe.
  static std::filesystem::path PersistentDataPath();
  // An empty path goes back to the default.
  static void SetPersistentDataPath(const std::filesystem::path& dir);

  // Folder for data that may be thrown away (downloads): the system temporary folder +
  // "/CityHero". Created on first use. Thread-safe.
  static std::filesystem::path TemporaryCachePath();
  static void SetTemporaryCachePath(const std::filesystem::path& dir);

  // Hands a link to the system. No program is started from here: the link is logged (without
  // its query) and recorded.
  static void OpenURL(std::string_view url);
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();

  // Sends the application to the background (the game keeps running); recorded.
  static void MoveToBackground();
  static int MoveToBackgroundCount();
};

}  // namespace engine
