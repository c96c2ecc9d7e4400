#include "character/combo_manager.h"
#include "character/damage_burst_combo.h"
#include "character/defence_burst_combo.h"
#include "character/enrage_combo.h"
#include "character/experience_burst_combo.h"
#include "character/hp_regen_combo.h"
#include "character/imune_to_fall_combo.h"
#include "character/install.h"
#include "character/level_manager.h"
#include "character/player_info_manager.h"
#include "character/special_weapon_combo_controller.h"
#include "character/speed_burst_combo.h"
#include "combat/weapon.h"
#include "engine/serialization/type_registry.h"

void character::RegisterProgressTypes() {
  {
    auto t = engine::RegisterType<PlayerInfoManager>("PlayerInfoManager");
    // Every value readable (and writable) under its type's name.
    for (auto type : engine::EnumValues<PlayerInfoType>())
      t.Property(
          engine::EnumToString(type), [type](const PlayerInfoManager* m) { return m->GetInfoValue(type); },
          [type](PlayerInfoManager* m, int v) { m->SetInfoValue(type, v); });
  }
  engine::RegisterType<LevelManager>("LevelManager")
      .Field("ExpForFirstLevel", &LevelManager::ExpForFirstLevel)
      .Field("PercenOfExpForNextLevel", &LevelManager::PercenOfExpForNextLevel);
  using engine::RegisterType;
  RegisterType<ComboManager>("ComboManager")
      .Field("DebugLog", &ComboManager::DebugLog)
      .Field("MaxTimeBetweenKills", &ComboManager::MaxTimeBetweenKills)
      .Field("Auto\u0421alculateMaxTime", &ComboManager::AutoCalculateMaxTime)
      .Field("AutoCalculateMult", &ComboManager::AutoCalculateMult)
      .Field("ComboPanel", &ComboManager::ComboPanel)
      .Field("ComboMeterText", &ComboManager::ComboMeterText)
      .Field("ComboMeterSlider", &ComboManager::ComboMeterSlider)
      .Field("ComboMeterUpdateCooldown", &ComboManager::ComboMeterUpdateCooldown);
  RegisterType<BaseBuff>("BaseBuff")
      .Field("DebugLog", &BaseBuff::DebugLog)
      .Field("MaxStacks", &BaseBuff::MaxStacks)
      .Field("EffectDuration", &BaseBuff::EffectDuration)
      .Field("StackableDuration", &BaseBuff::StackableDuration);
  RegisterType<ComboManager::BaseComboEffect>("ComboManager+BaseComboEffect")
      .Base<BaseBuff>()
      .Field("MultAsStackCount", &ComboManager::BaseComboEffect::MultAsStackCount)
      .Field("IsFinisher", &ComboManager::BaseComboEffect::IsFinisher);
  RegisterType<DamageBurstCombo>("DamageBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("DamagePercentPerStack", &DamageBurstCombo::DamagePercentPerStack);
  RegisterType<DefenceBurstCombo>("DefenceBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("DefencePerStack", &DefenceBurstCombo::DefencePerStack);
  RegisterType<SpeedBurstCombo>("SpeedBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("SpeedPercentPerStack", &SpeedBurstCombo::SpeedPercentPerStack);
  RegisterType<ImuneToFallCombo>("ImuneToFallCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("CollisionInvul", &ImuneToFallCombo::CollisionInvul)
      .Field("ExplosionInvul", &ImuneToFallCombo::ExplosionInvul);
  RegisterType<ExperienceBurstCombo>("ExperienceBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult)
      .Field("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
  RegisterType<HPRegenCombo>("HPRegenCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("PerKillHPRegen", &HPRegenCombo::PerKillHPRegen)
      .Field("MaxAdditionalHPRegen", &HPRegenCombo::MaxAdditionalHPRegen);
  RegisterType<EnrageCombo>("EnrageCombo").Base<ComboManager::BaseComboEffect>();
  RegisterType<SpecialWeaponComboController::ComboEffectTrigger>("SpecialWeaponComboController+ComboEffectTrigger")
      .Field("ComboTriggerMultiplier", &SpecialWeaponComboController::ComboEffectTrigger::ComboTriggerMultiplier)
      .Field("ComboEffects", &SpecialWeaponComboController::ComboEffectTrigger::ComboEffects);
  RegisterType<SpecialWeaponComboController>("SpecialWeaponComboController")
      .Field("DebugLog", &SpecialWeaponComboController::DebugLog)
      .Field("WeaponDependent", &SpecialWeaponComboController::WeaponDependent)
      .Field("LinkedWeapon", &SpecialWeaponComboController::LinkedWeapon)
      .Field("comboEffectTriggers", &SpecialWeaponComboController::comboEffectTriggers);
}
