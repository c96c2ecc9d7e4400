#pragma once
// A persistent map from text keys to integer, float and string values in one SQLite file.
// A key holds one type at a time; reading it as another type gives the caller's default.
// Writes are kept in memory (reads see them at once) until Save() writes them all in one
// transaction: after Save() returns true every write so far survives a crash or power loss; a
// crash before it loses only the writes since the last Save() and never damages the file.
// Destroying the store saves as well.
// The file is locked only while Save() runs. When another process holds it, Save() waits at most
// 50 ms, then returns false and keeps the changes for the next Save() (logged once until a save
// succeeds again); it never stalls the caller for longer.
// A file that is not a readable store is kept beside it as "<name>.corrupt-<time>" and replaced
// by a fresh one. An existing store that cannot be written (read-only folder or file) is read as
// it is: its values are available, changes last for this run and Save() returns false. A file
// that cannot be opened at all leaves the store working in memory for this run (Save() returns
// false). Each is logged as an error. Thread-safe.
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

  // Makes every write so far durable; false (logged once until a save succeeds) when they could
  // not be written to the file: another process holds it, it is read-only, or the store works in
  // memory only. True when there was nothing to write.
  bool Save();

  const std::filesystem::path& file() const;
  // False when the store could not use its file and keeps values in memory only.
  bool IsPersistent() const;
  // True when an existing file is read but cannot be written.
  bool IsReadOnly() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
