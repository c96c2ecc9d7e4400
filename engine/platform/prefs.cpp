/*
 * Forwards static preference calls to one shared PreferenceStore, opened on demand. Store()
 * compares the wanted path with the open store's file on each call, so a changed data path takes
 * effect at the next access. The mutex guards the slot that holds the store, while a new file is
 * opened outside it.
 */
#include "engine/platform/prefs.h"

#include <memory>
#include <mutex>

#include "engine/platform/platform.h"

namespace engine {
namespace {
std::mutex& Mu() {
  static std::mutex mu;
  return mu;
}
std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}
}  // namespace

// The reference stays valid until Close() or a path change destroys the store.
PreferenceStore& Prefs::Store() {
  std::filesystem::path file = Platform::PersistentDataPath() / kFileName;
  std::unique_ptr<PreferenceStore> old;
  {
    std::lock_guard<std::mutex> lock(Mu());
    auto& store = Current();
    if (store && store->file() == file) return *store;
    old = std::move(store);
  }
  old.reset();  // saves the previous file
  // Opened outside the lock: opening may log, and log listeners may use the store.
  auto fresh = std::make_unique<PreferenceStore>(file);
  std::lock_guard<std::mutex> lock(Mu());
  auto& store = Current();
  // Another thread may have opened the same file meanwhile; its store then stays and this one is
  // dropped.
  if (!store || store->file() != file) store = std::move(fresh);
  return *store;
}

void Prefs::Close() {
  std::unique_ptr<PreferenceStore> old;
  {
    std::lock_guard<std::mutex> lock(Mu());
    // The save runs when old is destroyed at return, after the mutex is released, so log listeners
    // can call Prefs.
    old = std::move(Current());
  }
}

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

}  // namespace engine
