#pragma once
// Every integer value of the player's progress and economy: money, gems, experience, level, VIP
// level, upgrade points and running totals. Each change is clamped to the value's range, may get
// the VIP bonus, is saved once it rose by the value's save step, and is told to the value's
// listeners. The first manager lives for the whole run; later copies destroy themselves.
#include <map>
#include <string>
#include <vector>

#include "contracts/i_player_info_manager.h"
#include "contracts/player_info_type.h"
#include "core/scene_singleton.h"
#include "engine/base/event.h"

namespace engine {
class Scene;
enum class LoadSceneMode;
}  // namespace engine

class PlayerInfoManager : public core::SceneSingleton<PlayerInfoManager>, public contracts::IPlayerInfoManager {
 public:
  using OnInfoValueChanged = contracts::IPlayerInfoManager::OnInfoValueChanged;

  // One value with its range, VIP bonus (percent per VIP level) and save step.
  class InfoItem {
   public:
    int minValue = 0;
    int maxValue = 1000000;
    float vipMultipler = 1;
    int changeToSave = 1;

    InfoItem() = default;
    InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
    // Range, multiplier, step and value of the other; its value counts as saved.
    InfoItem(const InfoItem& other);
    InfoItem& operator=(const InfoItem& other) = default;

    int Value() const { return value_; }
    float GetVipMult() const { return vipMultipler; }
    int GetMaxValue() const { return maxValue; }
    int GetLastValueChange() const { return lastValueChange_; }
    int LastSavedValue() const { return lastSavedValue_; }

    // amount (with the bonus of vipLevel when asked) is added and the value clamped.
    void ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel);
    // The value becomes value, clamped (a change of value - current without bonus).
    void SetValue(int value);
    // True when the value rose by at least the save step since the last save; marks it saved.
    bool NeedsSave();

   private:
    int value_ = 0;
    int lastSavedValue_ = 0;
    int lastValueChange_ = 0;
  };

  static constexpr int UniversalMaxValue = 1000000;
  static constexpr int MoneyMaxValue = 2147000000;
  static constexpr int VipLvLmaxValue = 5;
  static constexpr int LevelMaxValue = 50;
  static constexpr const char* SavedInfoSubstring = "PlayerInfo";
  static constexpr float MoneyVipMultipler = 10;
  static constexpr float ExpVipMultipler = 20;

  static PlayerInfoManager* Instance() { return Find(); }

  // The profile name of a value: its type's name followed by "PlayerInfo".
  static std::string KeyOf(PlayerInfoType type);
  // Values kept by a progress reset.
  static bool IsNotClearedInfo(PlayerInfoType type);
  // The template of a type: its start value, range, bonus and save step.
  static InfoItem ItemDefaultValue(PlayerInfoType type);
  // Removes every stored value that a reset clears, sets the stored gems to the total ever
  // received, and has the live manager read its values again.
  static void ClearPlayerInfo();

  std::map<PlayerInfoType, InfoItem> InfoItems;
  std::map<PlayerInfoType, std::vector<OnInfoValueChanged>> infoEvents;

  int GetInfoValue(PlayerInfoType type) const override;
  void SetInfoValue(PlayerInfoType type, int value);
  void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) override;
  int GetMaxValue(PlayerInfoType type) const;
  // The item's multiplier times the current (or the given) VIP level.
  float GetVipMult(PlayerInfoType type) const;
  float GetVipMult(PlayerInfoType type, int vipLevel) const;
  // The bonus alone: (int)(multiplier x VIP level x amount / 100).
  int GetVipAmount(PlayerInfoType type, int amount) const;
  void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener) override;
  void RemoveOnValueChangedEvent(PlayerInfoType type, const OnInfoValueChanged& listener) override;
  // Stores every value now (only the live manager does).
  void SaveAllInfoValues() override;
  // Builds the items from their templates and the stored values.
  void InitInfoDictionary();

  // Static access to the live manager's values (0 / nothing without one).
  static int Get(PlayerInfoType type);
  static void Set(PlayerInfoType type, int value);
  static int Money() { return Get(PlayerInfoType::Money); }
  static void SetMoney(int v) { Set(PlayerInfoType::Money, v); }
  static int Gems() { return Get(PlayerInfoType::Gems); }
  static void SetGems(int v) { Set(PlayerInfoType::Gems, v); }
  static int Skills() { return Get(PlayerInfoType::Skill); }
  static int Experience() { return Get(PlayerInfoType::Experience); }
  static void SetExperience(int v) { Set(PlayerInfoType::Experience, v); }
  static int Level() { return Get(PlayerInfoType::LvL); }
  static void SetLevel(int v) { Set(PlayerInfoType::LvL, v); }
  static int VipLevel() { return Get(PlayerInfoType::VipLvL); }
  static void SetVipLevel(int v) { Set(PlayerInfoType::VipLvL, v); }
  static int UpgradePoints() { return Get(PlayerInfoType::UpgradePoints); }
  static void SetUpgradePoints(int v) { Set(PlayerInfoType::UpgradePoints, v); }
  static int AllRecievedGems() { return Get(PlayerInfoType::AllReceivedGems); }
  static int TotalReceivedMoney() { return Get(PlayerInfoType::TotalReceivedMoney); }
  static int TotalSpentMoney() { return Get(PlayerInfoType::TotalSpentMoney); }
  static int TotalSpentGems() { return Get(PlayerInfoType::TotalSpentGems); }
  static int TotalExchangedGems() { return Get(PlayerInfoType::TotalExchangedGems); }
  static int TotalTimeInGame() { return Get(PlayerInfoType::TotalTimeInGame); }
  static void SetTotalTimeInGame(int v) { Set(PlayerInfoType::TotalTimeInGame, v); }
  static int TotalTimeOnGameScene() { return Get(PlayerInfoType::TotalTimeOnGameScene); }
  static void SetTotalTimeOnGameScene(int v) { Set(PlayerInfoType::TotalTimeOnGameScene, v); }
  static int TotalTimeOnMenuScene() { return Get(PlayerInfoType::TotalTimeOnMenuScene); }
  static void SetTotalTimeOnMenuScene(int v) { Set(PlayerInfoType::TotalTimeOnMenuScene, v); }
  static int TotalTimeOnShopScene() { return Get(PlayerInfoType::TotalTimeOnShopScene); }
  static void SetTotalTimeOnShopScene(int v) { Set(PlayerInfoType::TotalTimeOnShopScene, v); }
  static void AddSpendMoney(int amount);
  static void AddSpendGems(int amount);
  static void AddExchangedGems(int amount);

  PlayerInfoManager() = default;
  // A copy takes the values (not the listeners).
  PlayerInfoManager(const PlayerInfoManager& o) : SceneSingleton(o), InfoItems(o.InfoItems) {}

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void CallChangeEvents(PlayerInfoType type);
  void SaveItemInfoValue(PlayerInfoType type);
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void OnSceneUnloaded(const std::string& name);
  void SaveRecievedGems(int newValue);
  void AddReceivedMoney(int newValue);
  void OnPausePanelOpen();

  engine::Delegate<void(engine::Scene&, engine::LoadSceneMode)> loadedHandler_;
  engine::Delegate<void(const std::string&)> unloadedHandler_;
};
