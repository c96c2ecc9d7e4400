/*
 * Keeps one clamped integer per progress type and sends changes down one path: the item works out
 * the new value, CallChangeEvents stores it if it rose far enough, then that type's listeners hear
 * it. Awake fills the map from the profile and hooks the scene events. Loading a managed scene
 * adds two listeners that turn gem and money gains into running totals; unloading one drops the
 * listeners and stores the values. Falls and small rises stay in memory until SaveAllInfoValues
 * runs on a pause, the quit, the pause panel or such an unload.
 */
#include "character/player_info_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/profile/base_profile.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/game_object.h"
#include "contracts/i_ui_game.h"

namespace {
// Float to int toward zero, saturating at the int range (NaN gives 0).
int TruncSaturated(float v) {
  // Casting a float outside the int range is undefined, so NaN and both ends are settled before
  // the cast. 2147483647 has no exact float, which is why the upper test uses 2147483648.
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
int ClampWide(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }
bool IsManagedScene(const std::string& name) { return name == "Game" || name == "Menu"; }
}  // namespace

// ---- InfoItem ----

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minV, int maxV, float vip, int step)
    : minValue(minV), maxValue(maxV), vipMultipler(vip), changeToSave(step), value_(startValue), lastSavedValue_(startValue) {}

PlayerInfoManager::InfoItem::InfoItem(const InfoItem& o)
    : minValue(o.minValue),
      maxValue(o.maxValue),
      vipMultipler(o.vipMultipler),
      changeToSave(o.changeToSave),
      value_(o.value_),
      lastSavedValue_(o.value_) {}

void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel) {
  if (useVipMultipler) {
    float a = static_cast<float>(amount);
    // The bonus is multiplier x VIP level percent of the amount: 1000 money at VIP 3 gives 1000 +
    // 10 x 3 x 1000 / 100 = 1300.
    amount = TruncSaturated(a + vipMultipler * static_cast<float>(vipLevel) * a / 100.0f);
  }
  // The sum is made in 64 bits, as money near 2147000000 plus a large gain would overflow an int
  // before the clamp could act.
  value_ = ClampWide(static_cast<int64_t>(value_) + amount, minValue, maxValue);
  // The change is kept with its bonus but before the range clamp, so the received totals count the
  // whole gain even when the value stops at its maximum.
  lastValueChange_ = amount;
}

void PlayerInfoManager::InfoItem::SetValue(int value) {
  int64_t change = static_cast<int64_t>(value) - value_;
  value_ = ClampWide(value, minValue, maxValue);
  lastValueChange_ = ClampWide(change, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool PlayerInfoManager::InfoItem::NeedsSave() {
  // With a step of 1000 and 5000 last saved, 5999 waits and 6000 is stored. A fall gives a
  // negative difference and does not pass; SaveAllInfoValues stores it later without moving this
  // mark.
  if (static_cast<int64_t>(value_) - lastSavedValue_ < changeToSave) return false;
  lastSavedValue_ = value_;
  return true;
}

// ---- static helpers ----

std::string PlayerInfoManager::KeyOf(PlayerInfoType type) { return engine::EnumToString(type) + SavedInfoSubstring; }

// AllReceivedGems has to be in this list, because ClearPlayerInfo reads it after the clearing to
// refill the gems.
bool PlayerInfoManager::IsNotClearedInfo(PlayerInfoType t) {
  switch (t) {
    case PlayerInfoType::AllReceivedGems:
    case PlayerInfoType::TotalReceivedMoney:
    case PlayerInfoType::TotalSpentMoney:
    case PlayerInfoType::TotalTimeInGame:
    case PlayerInfoType::TotalSpentGems:
    case PlayerInfoType::TotalTimeOnGameScene:
    case PlayerInfoType::TotalTimeOnMenuScene:
    case PlayerInfoType::TotalTimeOnShopScene:
      return true;
    default:
      return false;
  }
}

PlayerInfoManager::InfoItem PlayerInfoManager::ItemDefaultValue(PlayerInfoType t) {
  switch (t) {
    case PlayerInfoType::Money:
      return InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000);
    case PlayerInfoType::Experience:
      return InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000);
    case PlayerInfoType::LvL:
      return InfoItem(1, 1, LevelMaxValue, 1, 1);
    case PlayerInfoType::VipLvL:
      return InfoItem(0, 0, VipLvLmaxValue, 1, 1);
    case PlayerInfoType::TotalSpentMoney:
      return InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1000);
    case PlayerInfoType::TotalSpentGems:
    case PlayerInfoType::TotalExchangedGems:
      return InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1);
    default:
      // Types without a case of their own, Gems among them, run from 0 to 1000000 and are stored
      // on a rise of 1 or more.
      return InfoItem();
  }
}

void PlayerInfoManager::ClearPlayerInfo() {
  for (auto t : engine::EnumValues<PlayerInfoType>())
    if (!IsNotClearedInfo(t)) BaseProfile::ClearValue(KeyOf(t));
  // This comes after the loop, which has just removed the stored Gems. A player who received 120
  // gems and spent 50 restarts with 120; a failed read gives 0.
  int32_t gems = 0;
  try {
    gems = BaseProfile::GetValue<int32_t>(KeyOf(PlayerInfoType::AllReceivedGems));
  } catch (const std::exception&) {
    gems = 0;
  }
  BaseProfile::StoreValue<int32_t>(gems, KeyOf(PlayerInfoType::Gems));
  // Without the reload the live manager would keep the old progress in memory and write it back at
  // its next full save. Listeners are not told of the reload.
  if (PlayerInfoManager* live = Instance()) live->InitInfoDictionary();
}

int PlayerInfoManager::Get(PlayerInfoType type) {
  PlayerInfoManager* live = Instance();
  // The 0 applies to every type without a live manager, even to LvL, whose template starts at 1.
  return live ? live->GetInfoValue(type) : 0;
}

void PlayerInfoManager::Set(PlayerInfoType type, int value) {
  if (PlayerInfoManager* live = Instance()) live->SetInfoValue(type, value);
}

void PlayerInfoManager::AddSpendMoney(int amount) { Set(PlayerInfoType::TotalSpentMoney, TotalSpentMoney() + amount); }
void PlayerInfoManager::AddSpendGems(int amount) { Set(PlayerInfoType::TotalSpentGems, TotalSpentGems() + amount); }
void PlayerInfoManager::AddExchangedGems(int amount) {
  Set(PlayerInfoType::TotalExchangedGems, TotalExchangedGems() + amount);
}

// ---- values ----

int PlayerInfoManager::GetInfoValue(PlayerInfoType type) const {
  auto it = InfoItems.find(type);
  return it == InfoItems.end() ? ItemDefaultValue(type).Value() : it->second.Value();
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int value) {
  auto it = InfoItems.find(type);
  if (it == InfoItems.end()) it = InfoItems.emplace(type, ItemDefaultValue(type)).first;
  it->second.SetValue(value);
  CallChangeEvents(type);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) {
  // The level is read before the change, so a change of VipLvL itself is worked out with the old
  // level.
  int vip = GetInfoValue(PlayerInfoType::VipLvL);
  auto it = InfoItems.find(type);
  if (it == InfoItems.end()) it = InfoItems.emplace(type, ItemDefaultValue(type)).first;
  it->second.ChangeCurrentValue(amount, useVipMultipler, vip);
  CallChangeEvents(type);
}

int PlayerInfoManager::GetMaxValue(PlayerInfoType type) const {
  auto it = InfoItems.find(type);
  return it == InfoItems.end() ? ItemDefaultValue(type).GetMaxValue() : it->second.GetMaxValue();
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
  return GetVipMult(type, GetInfoValue(PlayerInfoType::VipLvL));
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type, int vipLevel) const {
  auto it = InfoItems.find(type);
  float m = it == InfoItems.end() ? ItemDefaultValue(type).GetVipMult() : it->second.GetVipMult();
  return m * static_cast<float>(vipLevel);
}

int PlayerInfoManager::GetVipAmount(PlayerInfoType type, int amount) const {
  // The fraction is cut toward zero: 250 money at VIP 3 gives 75, while 3 money gives 0.9 and
  // therefore 0.
  return TruncSaturated(GetVipMult(type) * static_cast<float>(amount) / 100.0f);
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener) {
  infoEvents[type].push_back(std::move(listener));
}

void PlayerInfoManager::RemoveOnValueChangedEvent(PlayerInfoType type, const OnInfoValueChanged& listener) {
  auto it = infoEvents.find(type);
  if (it == infoEvents.end()) return;
  auto& list = it->second;
  // Only the first equal entry goes, so a listener that was added twice is still called once.
  auto found = std::find(list.begin(), list.end(), listener);
  if (found != list.end()) list.erase(found);
}

void PlayerInfoManager::CallChangeEvents(PlayerInfoType type) {
  SaveItemInfoValue(type);
  // The value is read once, before the listeners run. If one of them changes the same type, the
  // nested call tells the new value first and the remaining listeners of this round still get the
  // older one.
  int value = GetInfoValue(type);
  auto it = infoEvents.find(type);
  if (it == infoEvents.end()) return;
  // A copy: a listener may add or remove listeners while the list runs.
  std::vector<OnInfoValueChanged> listeners = it->second;
  for (auto& l : listeners) l(value);
}

void PlayerInfoManager::SaveItemInfoValue(PlayerInfoType type) {
  auto it = InfoItems.find(type);
  if (it == InfoItems.end()) return;
  // NeedsSave also moves the saved mark, so a true result must be followed by the store.
  if (it->second.NeedsSave()) BaseProfile::StoreValue<int32_t>(it->second.Value(), KeyOf(type));
}

void PlayerInfoManager::SaveAllInfoValues() {
  // A duplicate waiting for its destruction may still get pause or quit calls; this keeps its
  // values from overwriting the live ones.
  if (Instance() != this) return;
  for (const auto& [type, item] : InfoItems) BaseProfile::StoreValue<int32_t>(item.Value(), KeyOf(type));
}

void PlayerInfoManager::InitInfoDictionary() {
  for (auto t : engine::EnumValues<PlayerInfoType>()) {
    InfoItem item(ItemDefaultValue(t));
    int stored = BaseProfile::ResolveValue<int32_t>(KeyOf(t), item.Value());
    // SetValue clamps what was stored, so a level of 60 in the profile becomes 50.
    item.SetValue(stored);
    // The copy makes the loaded value count as saved and sets the last change to 0. Storing item
    // itself would leave the whole load looking like an unsaved gain.
    InfoItems.insert_or_assign(t, InfoItem(item));
  }
}

// ---- lifetime ----

void PlayerInfoManager::Awake() {
  // A later copy goes without registering: the first one stays the live manager.
  PlayerInfoManager* live = Instance();
  if (live && live != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  SceneSingleton::Awake();
  core::Seam<contracts::IPlayerInfoManager>::Connect(this);
  loadedHandler_ = engine::SceneManager::sceneLoaded().Add(
      [this](engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
  unloadedHandler_ = engine::SceneManager::sceneUnloaded().Add([this](const std::string& n) { OnSceneUnloaded(n); });
  InitInfoDictionary();
  engine::Object::DontDestroyOnLoad(gameObject());
}

void PlayerInfoManager::OnDestroy() {
  // This is asked before the base class runs, since its OnDestroy may give up the instance. A
  // duplicate neither connected nor added scene handlers, so it has nothing to undo.
  const bool live = Instance() == this;
  SceneSingleton::OnDestroy();
  if (!live) return;
  core::Seam<contracts::IPlayerInfoManager>::Disconnect(this);
  engine::SceneManager::sceneLoaded().Remove(loadedHandler_);
  engine::SceneManager::sceneUnloaded().Remove(unloadedHandler_);
}

void PlayerInfoManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  if (!IsManagedScene(scene.name())) return;
  // These two are added again on each managed load because the unload empties the listener map.
  // Adding them twice without that clearing would count gains double.
  AddOnValueChangedEvent(PlayerInfoType::Gems, OnInfoValueChanged::Bind(this, &PlayerInfoManager::SaveRecievedGems));
  AddOnValueChangedEvent(PlayerInfoType::Money, OnInfoValueChanged::Bind(this, &PlayerInfoManager::AddReceivedMoney));
  if (scene.name() == "Game")
    core::Seam<contracts::IUIGame>::Get().AddOnPausePanelOpen([this] { OnPausePanelOpen(); });
}

void PlayerInfoManager::OnSceneUnloaded(const std::string& name) {
  if (!IsManagedScene(name)) return;
  // Listeners of other classes go too, so they have to register again in the next scene.
  infoEvents.clear();
  SaveAllInfoValues();
}

void PlayerInfoManager::SaveRecievedGems(int) {
  int change = InfoItems[PlayerInfoType::Gems].GetLastValueChange();
  // The change already holds any VIP bonus, so it is added without one. A negative change is
  // spending and leaves the total alone.
  if (change >= 1) ChangeInfoValue(PlayerInfoType::AllReceivedGems, change, false);
}

void PlayerInfoManager::AddReceivedMoney(int) {
  int change = InfoItems[PlayerInfoType::Money].GetLastValueChange();
  if (change >= 0) ChangeInfoValue(PlayerInfoType::TotalReceivedMoney, change, false);
}

void PlayerInfoManager::OnPausePanelOpen() { SaveAllInfoValues(); }

void PlayerInfoManager::OnApplicationPause(bool paused) {
  if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationQuit() { SaveAllInfoValues(); }
