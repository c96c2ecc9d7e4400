/*
 * Turns spent upgrade points into statistic values and sizes the stamina gauge from them. Init
 * loads the points from the profile into the upgrade list, then UpdateStats derives stamina from
 * that list. SaveStat writes the profile first and re-runs Init on the connected manager, so
 * stored and loaded points agree. Points live in the list, so managers holding the same list share
 * them.
 */
#include "character/stats_manager.h"

#include <algorithm>

#include "core/profile/base_profile.h"
#include "engine/base/enum_names.h"
#include "engine/serialization/type_registry.h"

void StatsMas::Bind() {
  engine::RegisterType<StatsMas>("StatsMas")
      .Field("name", &StatsMas::name)
      .Field("stat", &StatsMas::stat)
      .Field("values", &StatsMas::values)
      .Field("bonusvalue", &StatsMas::bonusvalue);
}

float StatsMas::ActualValue() const {
  if (values.empty()) return bonusvalue;
  // The empty case has to return earlier, because the upper bound here would be -1. With values
  // {10, 20, 30} and 5 spent points, index 2 gives 30 plus the bonus.
  int i = std::clamp(SpentPoints, 0, static_cast<int>(values.size()) - 1);
  return values[static_cast<size_t>(i)] + bonusvalue;
}

void UpgradeList::Bind() {
  engine::RegisterType<UpgradeList>("UpgradeList")
      .Field("m_Details", static_cast<std::vector<StatsMas> UpgradeList::*>(&UpgradeList::m_Details));
}

StatsMas* UpgradeList::GetStatMas(StatsList stat) {
  for (StatsMas& m : m_Details)
    if (m.stat == stat) return &m;
  return nullptr;
}

const StatsMas* UpgradeList::GetStatMas(StatsList stat) const {
  for (const StatsMas& m : m_Details)
    if (m.stat == stat) return &m;
  return nullptr;
}

// Spent points stay. The stamina maximum follows only at the next UpdateStats.
void UpgradeList::ResetBonusValues() {
  for (StatsMas& m : m_Details) m.bonusvalue = 0;
}

void StatsManager::Bind() {
  engine::RegisterType<StatsManager>("StatsManager")
      .Field("TimeForFullStaminaRegeneration", &StatsManager::TimeForFullStaminaRegeneration)
      .Field("stamina", &StatsManager::stamina)
      .Field("upgradeValues", &StatsManager::upgradeValues);
}

StatsManager::StatsManager(const StatsManager& o)
    : TimeForFullStaminaRegeneration(o.TimeForFullStaminaRegeneration), stamina(o.stamina), upgradeValues(o.upgradeValues) {}

StatsManager::~StatsManager() { core::Seam<contracts::IStatsManager>::Disconnect(this); }

void StatsManager::Init() {
  if (!core::Seam<contracts::IStatsManager>::connected()) core::Seam<contracts::IStatsManager>::Connect(this);
  if (UpgradeList* list = upgradeValues.get())
    for (StatsMas& m : list->m_Details) m.SpentPoints = GetStat(m.stat);
  UpdateStats(true);
}

int StatsManager::GetStat(StatsList stat) {
  // The enumerator's name is the storage key, so renaming one loses touch with points already
  // saved.
  return BaseProfile::ResolveValue<int32_t>(std::string(engine::EnumName(stat)), 0);
}

void StatsManager::SaveStat(StatsList stat, int points) {
  BaseProfile::StoreValue<int32_t>(points, std::string(engine::EnumName(stat)));
  // Init refills stamina, so saving any statistic also fills the gauge.
  if (StatsManager* live = Instance()) live->Init();
}

bool StatsManager::HoldsStat(StatsList stat) const {
  const UpgradeList* list = upgradeValues.get();
  return list && list->GetStatMas(stat);
}

float StatsManager::GetPlayerStat(StatsList stat) const {
  const UpgradeList* list = upgradeValues.get();
  const StatsMas* m = list ? list->GetStatMas(stat) : nullptr;
  return m ? m->ActualValue() : 0.0f;
}

void StatsManager::UpdateStats(bool resetCurrent) {
  // Without an upgrade list the gauge keeps its own maximum.
  float m = upgradeValues ? GetPlayerStat(StatsList::Stamina) : stamina.Max;
  stamina.Setup(resetCurrent ? m : stamina.Current, m);
  // A maximum of 120 over 60 seconds regenerates 2 per second; a time of zero or less turns
  // regeneration off.
  stamina.RegenPerSecond = TimeForFullStaminaRegeneration > 0 ? m / static_cast<float>(TimeForFullStaminaRegeneration) : 0;
  stamina.UpdateRegenModifier();
}
