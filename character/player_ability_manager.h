#pragma once
// The super powers the player has equipped: three active and five passive slots. Placing an
// ability enables it and disables the one it replaces; the set is kept in the loadout.
#include <array>
#include <functional>
#include <vector>

class GameItem;
class GameItemAbility;

class PlayerAbilityManager {
 public:
  static constexpr int ActiveSlots = 3;
  static constexpr int PasiveSlots = 5;

  // Where the set is kept: the current loadout's two arrays of item IDs (0 = empty slot) and its
  // save by default.
  struct LoadoutAccess {
    std::function<std::vector<int>(bool active)> read;
    std::function<void(bool active, const std::vector<int>& ids)> write;
    std::function<void()> save;
  };
  static LoadoutAccess& Loadout();

  static std::array<GameItemAbility*, ActiveSlots> ActiveAbilities;
  static std::array<GameItemAbility*, PasiveSlots> PasiveAbilities;

  // Enable() on every equipped ability, active slots first, in slot order.
  static void EnableEbilities();
  // Fills the slots from the loadout; an ID that is no ability item is logged and left empty.
  static void LoadAbilities();
  // Writes each slot's item ID (0 when empty) into the loadout and saves it.
  static void SaveAbilities();
  static bool IsAbilityAdded(const GameItemAbility* ability);
  // The first slot holding an ability with that ID, or -1.
  static int GetSlotIndex(const GameItemAbility* ability);
  // Disables the slot's ability (if any), enables the new one and puts it there; saves.
  static void AddAbility(GameItemAbility* ability, int slotNumber);
  // Empties the first slot holding it and disables it; saves. Nothing when not equipped.
  static void RemoveAbility(GameItemAbility* ability);
  // False when another equipped ability lists the skin among its related skins.
  static bool SkinCanBeRemoved(const GameItem* skin, const GameItemAbility* ability);
  // Empties every slot without touching the abilities (a new run or a test).
  static void Clear();
};
