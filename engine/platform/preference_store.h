#pragma once
// A persistent map from text keys to integer, float and string values in one SQLite file.
// A key holds one type at a time; reading it as another type gives the caller's default.
// Writes go into an open transaction that Save() commits: after Save() returns true every write
// so far survives a crash or power loss; a crash before it loses only the writes since the last
// Save() and never damages the file. Destroying the store saves as well.
// A file that is not a readable store is kept beside it as "<name>.corrupt-<time>" and replaced
// by a fresh one; a file that cannot be opened at all leaves the store working in memory for this
// run. Both are logged as errors. Thread-safe.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Makes every write so far durable; false (logged) when the file could not be written.
  bool Save();

  const std::filesystem::path& file() const;
  // False when the store could not use its file and keeps values in memory only.
  bool IsPersistent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
