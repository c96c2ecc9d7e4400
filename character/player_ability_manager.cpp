/*
 * Keeps the equipped abilities in two static slot arrays, one for active and one for passive
 * abilities, and mirrors them to the player's loadout as lists of item ids. Loading turns ids into
 * item pointers and saving turns them back, both through the replaceable functions that Loadout()
 * hands out. Loading only fills the slots, so EnableEbilities has to run afterwards for the loaded
 * abilities to take effect. Adding or removing an ability switches it on or off at once and saves
 * both lists.
 */
#include "character/player_ability_manager.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "contracts/game_item_ability.h"
#include "contracts/i_items_manager.h"
#include "contracts/player_store_profile.h"

std::array<GameItemAbility*, PlayerAbilityManager::ActiveSlots> PlayerAbilityManager::ActiveAbilities{};
std::array<GameItemAbility*, PlayerAbilityManager::PasiveSlots> PlayerAbilityManager::PasiveAbilities{};

namespace {
// Matches by ID, not by pointer, so another object with the same ID counts as found. The ability
// must not be null.
template <size_t N>
int SlotOf(const std::array<GameItemAbility*, N>& slots, const GameItemAbility* a) {
  for (size_t i = 0; i < N; ++i)
    if (slots[i] && slots[i]->ID == a->ID) return static_cast<int>(i);
  return -1;
}
// An empty slot becomes 0 rather than being skipped, so positions survive a save: a null slot
// followed by ID 7 gives {0, 7}.
template <size_t N>
std::vector<int> IdsOf(const std::array<GameItemAbility*, N>& slots) {
  std::vector<int> ids;
  for (auto* a : slots) ids.push_back(a ? a->ID : 0);
  return ids;
}
template <size_t N>
void Fill(std::array<GameItemAbility*, N>& slots, const std::vector<int>& ids) {
  for (size_t i = 0; i < N; ++i) {
    slots[i] = nullptr;
    // A list shorter than the array leaves the remaining slots empty, and surplus ids are ignored.
    int id = i < ids.size() ? ids[i] : 0;
    if (id == 0) continue;
    GameItem* item = core::Seam<contracts::IItemsManager>::Get().GetItem(id);
    auto* ability = dynamic_cast<GameItemAbility*>(item);
    // The cast also yields null for a null item, so an id without an item ends here too and its
    // slot stays empty.
    if (!ability) {
      engine::Log::Error("Loadout: item " + std::to_string(id) + " in ability slot " + std::to_string(i) +
                         " is no ability");
      continue;
    }
    slots[i] = ability;
  }
}
}  // namespace

PlayerAbilityManager::LoadoutAccess& PlayerAbilityManager::Loadout() {
  static LoadoutAccess access{
      [](bool active) {
        ::Loadout& l = PlayerStoreProfile::CurrentLoadout();
        const auto& ids = active ? l.ActiveSuperpowers : l.PasiveSuperpowers;
        return std::vector<int>(ids.begin(), ids.end());
      },
      [](bool active, const std::vector<int>& ids) {
        ::Loadout& l = PlayerStoreProfile::CurrentLoadout();
        (active ? l.ActiveSuperpowers : l.PasiveSuperpowers).assign(ids.begin(), ids.end());
      },
      [] { PlayerStoreProfile::SaveLoadout(); },
  };
  return access;
}

void PlayerAbilityManager::EnableEbilities() {
  for (auto* a : ActiveAbilities)
    if (a) a->Enable();
  for (auto* a : PasiveAbilities)
    if (a) a->Enable();
}

void PlayerAbilityManager::LoadAbilities() {
  Fill(ActiveAbilities, Loadout().read ? Loadout().read(true) : std::vector<int>{});
  Fill(PasiveAbilities, Loadout().read ? Loadout().read(false) : std::vector<int>{});
}

void PlayerAbilityManager::SaveAbilities() {
  if (Loadout().write) {
    Loadout().write(true, IdsOf(ActiveAbilities));
    Loadout().write(false, IdsOf(PasiveAbilities));
  }
  if (Loadout().save) Loadout().save();
}

bool PlayerAbilityManager::IsAbilityAdded(const GameItemAbility* ability) { return GetSlotIndex(ability) >= 0; }

int PlayerAbilityManager::GetSlotIndex(const GameItemAbility* ability) {
  if (!ability) return -1;
  return ability->IsActive ? SlotOf(ActiveAbilities, ability) : SlotOf(PasiveAbilities, ability);
}

void PlayerAbilityManager::AddAbility(GameItemAbility* ability, int slotNumber) {
  if (!ability) return;
  int count = ability->IsActive ? ActiveSlots : PasiveSlots;
  if (slotNumber < 0 || slotNumber >= count) {
    engine::Log::Error("Ability slot " + std::to_string(slotNumber) + " does not exist");
    return;
  }
  GameItemAbility*& slot = ability->IsActive ? ActiveAbilities[static_cast<size_t>(slotNumber)]
                                             : PasiveAbilities[static_cast<size_t>(slotNumber)];
  // Disabling comes first so that putting an ability into the slot it already holds leaves it
  // enabled.
  if (slot) slot->Disable();
  ability->Enable();
  slot = ability;
  SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility* ability) {
  int index = GetSlotIndex(ability);
  if (index < 0) return;
  GameItemAbility*& slot =
      ability->IsActive ? ActiveAbilities[static_cast<size_t>(index)] : PasiveAbilities[static_cast<size_t>(index)];
  // The slotted object is the one disabled, even if the caller passed another with the same ID.
  // Its slot is already empty when Disable runs.
  GameItemAbility* removed = slot;
  slot = nullptr;
  removed->Disable();
  SaveAbilities();
}

bool PlayerAbilityManager::SkinCanBeRemoved(const GameItem* skin, const GameItemAbility* ability) {
  if (!skin) return true;
  auto lists = [&](const GameItemAbility* a) {
    // The given ability doesn't count, so a skin listed only by it can be removed; with a null
    // ability every slotted one counts.
    if (!a || (ability && a->ID == ability->ID)) return false;
    return std::find(a->RelatedSkins.begin(), a->RelatedSkins.end(), skin->ID) != a->RelatedSkins.end();
  };
  for (auto* a : ActiveAbilities)
    if (lists(a)) return false;
  for (auto* a : PasiveAbilities)
    if (lists(a)) return false;
  return true;
}

// Empties the slots without disabling the abilities or saving the loadout.
void PlayerAbilityManager::Clear() {
  ActiveAbilities.fill(nullptr);
  PasiveAbilities.fill(nullptr);
}
