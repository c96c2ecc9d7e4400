/*
 * Links the typed templates of BaseProfile to the preference store and resets the player's
 * progress. Stored values come in through ReadText and go out through WriteText, which saves after
 * each write. When ResolveValue meets text it cannot read, KeepUnreadable has to run before the
 * default is stored, because that store overwrites the original. The class holds no data of its
 * own, so all callers share the state of the preference store.
 */
#include "core/profile/base_profile.h"

#include "core/game_mode.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/platform/prefs.h"

std::string BaseProfile::ReadText(const std::string& key) { return engine::Prefs::GetString(key, ""); }

bool BaseProfile::WriteText(const std::string& key, const std::string& text) {
  // The value is set before the save, so later reads in this run see it even when Save returns
  // false.
  engine::Prefs::SetString(key, text);
  return engine::Prefs::Save();
}

void BaseProfile::LogStoreError(const std::string& key, const std::string& why) {
  engine::Log::Error("BaseProfile: value with key = " + key + " not stored: " + why);
}

void BaseProfile::KeepUnreadable(const std::string& key, const std::string& text) {
  // The copy of "v1_3_MusicVolume" goes to "v1_3_MusicVolume#unreadable". A second unreadable text
  // under the same key replaces the first copy, and ClearValue on the name leaves the copy in
  // place.
  std::string recovery = key + std::string(RecoverySuffix);
  engine::Prefs::SetString(recovery, text);
  engine::Log::Warning("BaseProfile: unreadable value under key = " + key + " replaced by its default; the old text is kept under " +
                       recovery);
}

void BaseProfile::LogLoadError(const std::string& key) {
  engine::Log::Info("BaseProfile: Error loading value with key = " + key);
}

void BaseProfile::LogNegativeLength(const std::string& key, int32_t n) {
  engine::Log::Warning("BaseProfile: negative array length " + std::to_string(n) + " under key = " + key +
                       " is read as an empty array");
}

void BaseProfile::LogLengthBeyondLimit(const std::string& key, int32_t n, const char* what) {
  engine::Log::Error("BaseProfile: array length " + std::to_string(n) + " under key = " + key + " is beyond " +
                     std::to_string(MaxArrayLength) + "; " + what);
}

// Expects the bare name: Key adds the prefix, so a name that already has it would address another
// key.
void BaseProfile::ClearValue(std::string_view name) { engine::Prefs::DeleteKey(Key(name)); }
bool BaseProfile::HasKey(std::string_view name) { return engine::Prefs::HasKey(Key(name)); }
void BaseProfile::ClearProfile() { engine::Prefs::DeleteAll(); }

// Reading can write: a missing volume is stored as 1.0. This one is kept as System.Double and
// MusicVolume as System.Single, but scalars are converted on reading, so either type name is
// accepted.
float BaseProfile::SoundVolume() { return static_cast<float>(ResolveValue<double>("SoundVolume", 1.0)); }
void BaseProfile::SetSoundVolume(float v) { StoreValue<double>(static_cast<double>(v), "SoundVolume"); }
float BaseProfile::MusicVolume() { return ResolveValue<float>("MusicVolume", 1.0f); }
void BaseProfile::SetMusicVolume(float v) { StoreValue<float>(v, "MusicVolume"); }
bool BaseProfile::SkipTraining() { return ResolveValue<bool>("SkipTraining", false); }
void BaseProfile::SetSkipTraining(bool v) { StoreValue<bool>(v, "SkipTraining"); }

void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
  using core::Seam;
  // 1-2. Upgraded statistics and weapons, under their enumeration names.
  for (const auto& n : Seam<core::ICharacterProgress>::Get().StatNames()) ClearValue(n);
  for (const auto& n : Seam<core::ICombatProgress>::Get().WeaponNames()) ClearValue(n);
  // 3. Quest status and quest arrow of every game mode (the first mode's keys have no suffix).
  for (const auto& e : engine::EnumEntries<GameMode>()) {
    // The key follows the numeric value of the mode, so mode 2 clears "QwestStatus_2" and
    // "QwestArrow_2". Renumbering GameMode would leave keys saved under the old numbers behind.
    const int mode = static_cast<int>(e.value);
    std::string suffix;
    if (mode != 0) suffix.append("_").append(std::to_string(mode));
    ClearValue("QwestStatus" + suffix);
    ClearValue("QwestArrow" + suffix);
  }
  // 4.
  ClearValue("SkipTraining");
  // 5-9. Owners elsewhere.
  Seam<core::IShopProgress>::Get().ClearBI(false);
  Seam<core::IShopProgress>::Get().ClearLoadout();
  Seam<core::ICombatProgress>::Get().ClearPlayerRelations();
  Seam<core::ICharacterProgress>::Get().ClearPlayerInfo();
  Seam<core::IGarageProgress>::Get().ClearGarageInfo();
  // 10. Server-time stamps.
  Seam<core::ITimeStamps>::Get().DeleteAllPropertys();
  // Found collectibles and the worn armour are progress too.
  ClearArray<bool>("Collections");
  // A single value needs only its key deleted, while ClearArray also has to delete the elements
  // and set the count to 0.
  ClearValue("BodyArmor");
}
