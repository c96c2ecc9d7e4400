#pragma once
// What the player has equipped: the weapon item in each weapon slot, the wearable in each skin
// slot and the abilities in the three active and five passive superpower slots (item IDs, 0 =
// empty). Stored whole in the profile.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/karvun_serializier.h"
#include "contracts/skin_slot.h"

class Loadout {
 public:
  static constexpr std::string_view kProfileTypeName = "Game.Shop.Loadout";
  static constexpr const char* WeaponsKeyPrefix = "WeaponSlot";
  static constexpr int fromBase = 10;
  static constexpr int ActiveSuperpowersCount = 3;
  static constexpr int PasiveSuperpowersCount = 5;

  // Weapon slot key -> weapon item ID; a key exists only for slots ever written.
  std::map<std::string, int32_t> Weapons;
  // Skin key -> wearable item ID; always the 23 keys.
  std::map<std::string, int32_t> Skin;
  std::vector<int32_t> ActiveSuperpowers;
  std::vector<int32_t> PasiveSuperpowers;

  // Empty weapons, every skin key at 0, three and five empty superpower slots.
  Loadout();

  static std::string KeyFromWeaponSlot(int slotIndex) { return WeaponsKeyPrefix + std::to_string(slotIndex); }
  // The slot number after the prefix; none when the key is no weapon slot key.
  static std::optional<int> WeaponSlotFromKey(std::string_view key);
  // The skin keys in the order of a new loadout, with their slots.
  static const std::vector<std::pair<std::string, SkinSlot>>& SkinKeys();
  static std::string KeyFromSkinSlot(SkinSlot slot);
  static std::optional<SkinSlot> SkinSlotFromKey(std::string_view key);

  // The ID worn in a skin slot (0 when empty).
  int32_t SkinID(SkinSlot slot) const;
  // Every skin ID in key order, then every weapon ID.
  std::vector<int32_t> AllValues() const;
  // The distinct non-zero skin IDs in key order.
  std::vector<int32_t> GetEquipedSkinIDs() const;

  Profile::Json ToProfileJson() const;
  // A stored loadout missing a member, or with members of the wrong kind, is refused whole. Skin
  // keys it lacks read as empty; superpower arrays are padded with empty slots to their counts.
  static Loadout FromProfileJson(const Profile::Json& j);
};
