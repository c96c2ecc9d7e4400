#include "contracts/player_store_profile.h"

#include <optional>
#include <string>

#include "core/profile/base_profile.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

void PlayerStoreProfile::ClearLoadout() { BaseProfile::ClearValue(LoadoutKey); }

namespace {
// The loadout in use belongs to the current world: a world reset reads it from the profile again.
class LoadoutInUse final : public engine::WorldModule {
 public:
  engine::ModuleOrder order() const override { return engine::ModuleOrder::Extension; }
  Loadout loadout;
  bool loaded = false;
  int saves = 0;
};
LoadoutInUse& InUse() { return engine::World::Current().Module<LoadoutInUse>(); }
}  // namespace

Loadout& PlayerStoreProfile::CurrentLoadout() {
  // Read before first use, so that a save made before the shop's start-up cannot write a new
  // loadout over the stored one.
  if (!InUse().loaded) LoadLoadout();
  return InUse().loadout;
}

void PlayerStoreProfile::LoadLoadout() {
  InUse().loaded = true;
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
  InUse().loadout = std::move(*stored);
}

void PlayerStoreProfile::SaveLoadout() {
  ++InUse().saves;
  BaseProfile::StoreValue(CurrentLoadout(), LoadoutKey);
}

int PlayerStoreProfile::SaveCount() { return InUse().saves; }
