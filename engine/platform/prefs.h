#pragma once
// The process-wide preference store: one SQLite file, "player_prefs.sqlite", in the persistent
// data path, opened on first use (and again after the persistent data path changed).
#include <string>
#include <string_view>

#include "engine/platform/preference_store.h"

namespace engine {

class Prefs {
 public:
  static constexpr const char* kFileName = "player_prefs.sqlite";

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Makes every write so far durable.
  static bool Save();

  static PreferenceStore& Store();
  // Saves and closes the store; the next call opens it again.
  static void Close();
};

}  // namespace engine
