#include "contracts/player_store_profile.h"

#include <optional>
#include <string>

#include "core/profile/base_profile.h"
#include "engine/base/log.h"

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(LoadoutKey); }

namespace {
int loadoutSaves = 0;
bool loadoutLoaded = false;
Loadout& LoadoutInUse() {
  static Loadout loadout;
  return loadout;
}
}  // namespace

Loadout& PlayerStoreProfile::CurrentLoadout() {
  // Read before first use, so that a save made before the shop's start-up cannot write a new
  // loadout over the stored one.
  if (!loadoutLoaded) LoadLoadout();
  return LoadoutInUse();
}

void PlayerStoreProfile::LoadLoadout() {
  loadoutLoaded = true;
  std::optional<Loadout> stored;
  try {
    stored = BaseProfile::ResolveValueWitoutDefault<std::optional<Loadout>>(LoadoutKey);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Profile value \"") + LoadoutKey + "\" is no loadout (" + e.what() +
                       "); a new loadout is used");
  }
  if (!stored) {
    engine::Log::Warning("Cant find saved loadout. Creating new one.");
    stored = Loadout();
  }
  LoadoutInUse() = std::move(*stored);
}

void PlayerStoreProfile::SaveLoadout() {
  ++loadoutSaves;
  BaseProfile::StoreValue(CurrentLoadout(), LoadoutKey);
}

int PlayerStoreProfile::SaveCount() { return loadoutSaves; }
