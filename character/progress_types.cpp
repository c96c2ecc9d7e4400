/*
 * Tells the engine's type registry about the progress, combo and upgrade classes, binding each
 * registered name to a C++ member so that fields can be reached by name. RegisterProgressTypes is
 * the entry point and calls RegisterUpgradeTypes on its way. Where a type and its parent are both
 * registered here, the parent comes first. The quoted names are keys separate from the C++
 * identifiers, so renaming a member does not rename its key, and odd spellings in them have to be
 * kept.
 */
#include "character/base_combo_vfx.h"
#include "character/combo_manager.h"
#include "character/trailed_combo_vfx.h"
#include "character/vfx_triggerable_on_fly.h"
#include "character/damage_burst_combo.h"
#include "character/defence_burst_combo.h"
#include "character/enrage_combo.h"
#include "character/experience_burst_combo.h"
#include "character/hp_regen_combo.h"
#include "character/imune_to_fall_combo.h"
#include "character/install.h"
#include "character/level_manager.h"
#include "character/on_level_up_effect_enabler.h"
#include "character/stat_attribute.h"
#include "character/stat_bar.h"
#include "character/stat_text.h"
#include "character/upgrade_manager.h"
#include "character/player_info_manager.h"
#include "character/special_weapon_combo_controller.h"
#include "character/speed_burst_combo.h"
#include "contracts/i_weapon.h"
#include "engine/serialization/type_registry.h"

// One call covers both functions, so a caller needs no separate call to RegisterUpgradeTypes.
void character::RegisterProgressTypes() {
  {
    // The properties are made from the enum itself, so a new PlayerInfoType value gets one without
    // a change here, and renaming a value changes its key. The lambdas capture type by value
    // because they outlive the loop. Reads and writes go through GetInfoValue and SetInfoValue
    // rather than to a member.
    auto t = engine::RegisterType<PlayerInfoManager>("PlayerInfoManager");
    // Every value readable (and writable) under its type's name.
    for (auto type : engine::EnumValues<PlayerInfoType>())
      t.Property(
          engine::EnumToString(type), [type](const PlayerInfoManager* m) { return m->GetInfoValue(type); },
          [type](PlayerInfoManager* m, int v) { m->SetInfoValue(type, v); });
  }
  // Both keys repeat the member names letter for letter, including "Percen", and a lookup has to
  // use that spelling.
  engine::RegisterType<LevelManager>("LevelManager")
      .Field("ExpForFirstLevel", &LevelManager::ExpForFirstLevel)
      .Field("PercenOfExpForNextLevel", &LevelManager::PercenOfExpForNextLevel);
  using engine::RegisterType;
  // Has to stay in this function for the upgrade types to be registered along with the rest.
  RegisterUpgradeTypes();
  // The key for AutoCalculateMaxTime holds the Cyrillic letter U+0421 where a Latin C would be
  // expected. The two look alike but are different characters, so a key retyped with a Latin C
  // would not match. OverallComboMultiplier can only be read: its value is taken from
  // OverallComboInfo at each read, and its setter drops what it is given.
  RegisterType<ComboManager>("ComboManager")
      .Field("DebugLog", &ComboManager::DebugLog)
      .Field("MaxTimeBetweenKills", &ComboManager::MaxTimeBetweenKills)
      .Field("Auto\u0421alculateMaxTime", &ComboManager::AutoCalculateMaxTime)
      .Field("AutoCalculateMult", &ComboManager::AutoCalculateMult)
      .Field("ComboPanel", &ComboManager::ComboPanel)
      .Field("ComboMeterText", &ComboManager::ComboMeterText)
      .Field("ComboMeterSlider", &ComboManager::ComboMeterSlider)
      .Field("ComboMeterUpdateCooldown", &ComboManager::ComboMeterUpdateCooldown)
      .Property(
          "OverallComboMultiplier", [](const ComboManager* m) { return m->OverallComboInfo().ComboMultiplier; },
          [](ComboManager*, int) {});
  // Root of the chain for combo effects. The five fields listed here are not repeated by the types
  // that derive from it.
  RegisterType<BaseBuff>("BaseBuff")
      .Field("DebugLog", &BaseBuff::DebugLog)
      .Field("MaxStacks", &BaseBuff::MaxStacks)
      .Field("EffectDuration", &BaseBuff::EffectDuration)
      .Field("StackableDuration", &BaseBuff::StackableDuration)
      .Field("VFX", &BaseBuff::VFX);
  // The plus sign joins an outer and a nested type, as .NET writes such names;
  // "ComboManager::BaseComboEffect" would be a different key.
  RegisterType<ComboManager::BaseComboEffect>("ComboManager+BaseComboEffect")
      .Base<BaseBuff>()
      .Field("MultAsStackCount", &ComboManager::BaseComboEffect::MultAsStackCount)
      .Field("IsFinisher", &ComboManager::BaseComboEffect::IsFinisher);
  // An effect lists only what it adds. For this one that is a single field, while the two of
  // BaseComboEffect and the five of BaseBuff are left to the Base links, eight in all.
  RegisterType<DamageBurstCombo>("DamageBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("DamagePercentPerStack", &DamageBurstCombo::DamagePercentPerStack);
  RegisterType<DefenceBurstCombo>("DefenceBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("DefencePerStack", &DefenceBurstCombo::DefencePerStack);
  RegisterType<SpeedBurstCombo>("SpeedBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("SpeedPercentPerStack", &SpeedBurstCombo::SpeedPercentPerStack);
  // The key has a single "m" in "Imune", like the class itself.
  RegisterType<ImuneToFallCombo>("ImuneToFallCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("CollisionInvul", &ImuneToFallCombo::CollisionInvul)
      .Field("ExplosionInvul", &ImuneToFallCombo::ExplosionInvul);
  // Adds two fields, so with the inherited seven it has nine.
  RegisterType<ExperienceBurstCombo>("ExperienceBurstCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult)
      .Field("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
  RegisterType<HPRegenCombo>("HPRegenCombo")
      .Base<ComboManager::BaseComboEffect>()
      .Field("PerKillHPRegen", &HPRegenCombo::PerKillHPRegen)
      .Field("MaxAdditionalHPRegen", &HPRegenCombo::MaxAdditionalHPRegen);
  // Adds no fields but is still registered, which gives the type its own name and its link to
  // BaseComboEffect.
  RegisterType<EnrageCombo>("EnrageCombo").Base<ComboManager::BaseComboEffect>();
  // Starts a second chain, under BaseParticlesVFX and apart from the buffs. The class name in the
  // debug key keeps it distinct from the debug flag that TrailedComboVFX adds to the same object.
  RegisterType<BaseComboVFX>("BaseComboVFX")
      .Base<BaseParticlesVFX>()
      .Field("DebugLog_BaseComboVFX", &BaseComboVFX::DebugLog_BaseComboVFX)
      .Field("OneshotParticles", &BaseComboVFX::OneshotParticles);
  // An object of this type carries two debug flags, its own and the one from BaseComboVFX, and
  // they are set separately.
  RegisterType<TrailedComboVFX>("TrailedComboVFX")
      .Base<BaseComboVFX>()
      .Field("DebugLog_TrailedComboVFX", &TrailedComboVFX::DebugLog_TrailedComboVFX)
      .Field("Trails", &TrailedComboVFX::Trails);
  RegisterType<TriggerableVFX>("TriggerableVFX")
      .Field("ShowDebug", &TriggerableVFX::ShowDebug)
      .Field("ParticleSystems", &TriggerableVFX::ParticleSystems);
  // Has no fields of its own; ShowDebug and ParticleSystems come from TriggerableVFX.
  RegisterType<VFXTriggerableOnFly>("VFXTriggerableOnFly").Base<TriggerableVFX>();
  // The nested entry type is registered before the controller that declares it, again with a plus
  // sign in its name.
  RegisterType<SpecialWeaponComboController::ComboEffectTrigger>("SpecialWeaponComboController+ComboEffectTrigger")
      .Field("ComboTriggerMultiplier", &SpecialWeaponComboController::ComboEffectTrigger::ComboTriggerMultiplier)
      .Field("ComboEffects", &SpecialWeaponComboController::ComboEffectTrigger::ComboEffects);
  RegisterType<SpecialWeaponComboController>("SpecialWeaponComboController")
      .Field("DebugLog", &SpecialWeaponComboController::DebugLog)
      .Field("WeaponDependent", &SpecialWeaponComboController::WeaponDependent)
      .Field("LinkedWeapon", &SpecialWeaponComboController::LinkedWeapon)
      .Field("comboEffectTriggers", &SpecialWeaponComboController::comboEffectTriggers);
}

// Registers the data of the upgrade screen, then its views and manager, and last the stat displays
// and the level-up effect. RegisterProgressTypes calls it, so a further call would register these
// types a second time.
void character::RegisterUpgradeTypes() {
  using engine::RegisterType;
  // The address of an inherited member has the base class's pointer type, even when it is written
  // as &UpgradeGroup::m_Details. The cast restates it as a member of UpgradeGroup, the class being
  // registered, and names the element type StatsList.
  RegisterType<UpgradeGroup>("UpgradeGroup")
      .Field("m_Details", static_cast<std::vector<StatsList> UpgradeGroup::*>(&UpgradeGroup::m_Details))
      .Field("m_Icon", &UpgradeGroup::m_Icon);
  // The element type of the StatIconList below.
  RegisterType<StatIcon>("StatIcon")
      .Field("icon", &StatIcon::icon)
      .Field("statType", &StatIcon::statType)
      .Field("statShowName", &StatIcon::statShowName)
      .Field("statMinBonusValue", &StatIcon::statMinBonusValue)
      .Field("statMaxBonusValue", &StatIcon::statMaxBonusValue);
  // Needs the same cast as UpgradeGroup, here with StatIcon elements.
  RegisterType<StatIconList>("StatIconList")
      .Field("m_Details", static_cast<std::vector<StatIcon> StatIconList::*>(&StatIconList::m_Details));
  RegisterType<StatAttribute>("StatAttribute")
      .Field("statType", &StatAttribute::statType)
      .Field("value", &StatAttribute::value);
  RegisterType<StatItemView>("StatItemView")
      .Field("m_Icon", &StatItemView::m_Icon)
      .Field("m_ProgressBar", &StatItemView::m_ProgressBar)
      .Field("m_NameLabel", &StatItemView::m_NameLabel)
      .Field("m_PlusBackground", &StatItemView::m_PlusBackground)
      .Field("m_RaiseButton", &StatItemView::m_RaiseButton);
  RegisterType<StatGroupButton>("StatGroupButton")
      .Field("m_Icon", &StatGroupButton::m_Icon)
      .Field("m_Button", &StatGroupButton::m_Button)
      .Field("m_Background", &StatGroupButton::m_Background);
  // The key "m_StatDefenition" follows the member's spelling and has to match it.
  RegisterType<UpgradeManager>("UpgradeManager")
      .Field("m_ColorCanRaise", &UpgradeManager::m_ColorCanRaise)
      .Field("m_ColorCanNotRaise", &UpgradeManager::m_ColorCanNotRaise)
      .Field("m_StatGroups", &UpgradeManager::m_StatGroups)
      .Field("m_StatDefenition", &UpgradeManager::m_StatDefenition)
      .Field("m_StatList", &UpgradeManager::m_StatList)
      .Field("m_TabController", &UpgradeManager::m_TabController)
      .Field("m_StatGroupButtonObject", &UpgradeManager::m_StatGroupButtonObject)
      .Field("m_TabButtonHolder", &UpgradeManager::m_TabButtonHolder)
      .Field("m_ContentHolder", &UpgradeManager::m_ContentHolder)
      .Field("m_StatItemViewObject", &UpgradeManager::m_StatItemViewObject)
      .Field("uiAudioSource", &UpgradeManager::uiAudioSource);
  // Shares the base CharacterStatDisplay with StatText, so only what is particular to the bar is
  // listed.
  RegisterType<StatBar>("StatBar")
      .Base<CharacterStatDisplay>()
      .Field("DoSetColor", &StatBar::DoSetColor)
      .Field("BarColor", &StatBar::BarColor)
      .Field("fillAmountPercent", &StatBar::fillAmountPercent)
      .Field("fillImage", &StatBar::fillImage)
      .Field("slider", &StatBar::slider)
      .Field("DoBlink", &StatBar::DoBlink)
      .Field("BlinkingAnimator", &StatBar::BlinkingAnimator)
      .Field("blinkingImage", &StatBar::blinkingImage);
  RegisterType<StatText>("StatText").Base<CharacterStatDisplay>().Field("text", &StatText::text);
  RegisterType<OnLevelUpEffectEnabler>("OnLevelUpEffectEnabler").Field("Effect", &OnLevelUpEffectEnabler::Effect);
}
