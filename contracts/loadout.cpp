/*
 * Converts the equipment record to and from its profile form and answers lookups by slot. The
 * table in SkinKeys ties each skin key string to its slot; the constructor, both key conversions
 * and the ID lists walk it, so its order is the order of their results. Skin and Weapons are keyed
 * by string, and an ID of 0 means nothing is worn. Loading starts from a default loadout and lays
 * the stored values over it.
 */
#include "contracts/loadout.h"

#include <algorithm>
#include <charconv>

Loadout::Loadout()
    : ActiveSuperpowers(ActiveSuperpowersCount, 0), PasiveSuperpowers(PasiveSuperpowersCount, 0) {
  // Gives each key in the table an entry, so a fresh loadout is stored with its empty slots
  // written out.
  for (const auto& [key, slot] : SkinKeys()) Skin[key] = 0;
}

// Undoes KeyFromWeaponSlot: "WeaponSlot12" gives 12, while "WeaponSlot", "WeaponSlot3a" and a
// number too large for int give none.
std::optional<int> Loadout::WeaponSlotFromKey(std::string_view key) {
  std::string_view prefix = WeaponsKeyPrefix;
  if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = key.substr(prefix.size());
  int slot = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot, fromBase);
  // Parsing stops at the first character that is no digit, so the end check is what rejects
  // trailing text.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return slot;
}

const std::vector<std::pair<std::string, SkinSlot>>& Loadout::SkinKeys() {
  // Built once on the first call and kept for the whole run, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, SkinSlot>> keys{
      {"HeadID", SkinSlot::Head},
      {"FaceID", SkinSlot::Face},
      {"BodyID", SkinSlot::Body},
      {"ArmsID", SkinSlot::Arms},
      {"ForearmsID", SkinSlot::Forearms},
      {"HandsID", SkinSlot::Hands},
      {"UpperLegsID", SkinSlot::Thighs},
      {"LowerLegsID", SkinSlot::Shins},
      {"FootsID", SkinSlot::Foots},
      {"HatID", SkinSlot::Hat},
      {"GlassID", SkinSlot::Glass},
      {"MaskID", SkinSlot::Mask},
      {"LeftBraceletID", SkinSlot::LeftBracelet},
      {"RightBraceletID", SkinSlot::RightBracelet},
      {"LeftHuckleID", SkinSlot::LeftHuckle},
      {"RightHuckleID", SkinSlot::RightHuckle},
      {"LeftPalmID", SkinSlot::LeftPalm},
      {"RightPalmID", SkinSlot::RightPalm},
      {"LeftToeID", SkinSlot::LeftToe},
      {"RightToeID", SkinSlot::RightToe},
      {"ExternalBodyID", SkinSlot::ExternalBody},
      {"ExternalForearmsID", SkinSlot::ExternalForearms},
      {"ExternalFootsID", SkinSlot::ExternalFoots},
  };
  return keys;
}

std::string Loadout::KeyFromSkinSlot(SkinSlot slot) {
  for (const auto& [key, s] : SkinKeys())
    if (s == slot) return key;
  return {};
}

std::optional<SkinSlot> Loadout::SkinSlotFromKey(std::string_view key) {
  for (const auto& [k, s] : SkinKeys())
    if (k == key) return s;
  return std::nullopt;
}

int32_t Loadout::SkinID(SkinSlot slot) const {
  // find leaves the map unchanged, where operator[] would insert a missing key.
  auto it = Skin.find(KeyFromSkinSlot(slot));
  return it == Skin.end() ? 0 : it->second;
}

std::vector<int32_t> Loadout::AllValues() const {
  std::vector<int32_t> all;
  for (const auto& [key, slot] : SkinKeys()) all.push_back(SkinID(slot));
  for (const auto& [key, id] : Weapons) all.push_back(id);
  return all;
}

std::vector<int32_t> Loadout::GetEquipedSkinIDs() const {
  std::vector<int32_t> ids;
  for (const auto& [key, slot] : SkinKeys()) {
    int32_t id = SkinID(slot);
    // An ID found in several slots is kept at its first place: 7, 0, 7, 9 gives 7, 9.
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

Profile::Json Loadout::ToProfileJson() const {
  // These four names must match those read in FromProfileJson, which throws when one is absent.
  Profile::Json j = Profile::Json::object();
  j["Weapons"] = Profile::ToJson(Weapons);
  j["Skin"] = Profile::ToJson(Skin);
  j["ActiveSuperpowers"] = Profile::ToJson(ActiveSuperpowers);
  j["PasiveSuperpowers"] = Profile::ToJson(PasiveSuperpowers);
  return j;
}

Loadout Loadout::FromProfileJson(const Profile::Json& j) {
  auto member = [&](const char* name) -> const Profile::Json& {
    const Profile::Json* m = Profile::Find(j, name);
    if (!m) throw Profile::JsonError(std::string("the loadout has no member ") + name);
    return *m;
  };
  Loadout l;
  l.Weapons = Profile::FromJson<std::map<std::string, int32_t>>(member("Weapons"));
  // Copied key by key over the defaults, because assigning the whole map would lose the keys the
  // stored one lacks.
  for (const auto& [key, id] : Profile::FromJson<std::map<std::string, int32_t>>(member("Skin"))) l.Skin[key] = id;
  l.ActiveSuperpowers = Profile::FromJson<std::vector<int32_t>>(member("ActiveSuperpowers"));
  l.PasiveSuperpowers = Profile::FromJson<std::vector<int32_t>>(member("PasiveSuperpowers"));
  // Only short arrays change: two stored IDs gain a 0 as the third, and longer arrays keep their
  // extra entries.
  if (l.ActiveSuperpowers.size() < ActiveSuperpowersCount) l.ActiveSuperpowers.resize(ActiveSuperpowersCount, 0);
  if (l.PasiveSuperpowers.size() < PasiveSuperpowersCount) l.PasiveSuperpowers.resize(PasiveSuperpowersCount, 0);
  return l;
}
