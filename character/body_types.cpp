#include "character/animation_controller.h"
#include "character/character_stat_display.h"
#include "combat/ragdoll_wake_uper.h"
#include "character/human.h"
#include "character/player_die_manager.h"
#include "character/player_interactions_manager.h"
#include "character/registration.h"
#include "character/surface_sensor.h"
#include "character/transformer.h"
#include "engine/serialization/type_registry.h"

void character::RegisterBodyTypes() {
  using engine::RegisterType;
  RegisterType<Defence::DefencePrimitive>("Defence+DefencePrimitive")
      .Field("DamageType", &Defence::DefencePrimitive::DamageType)
      .Field("DefenceMultiplier", &Defence::DefencePrimitive::DefenceMultiplier);
  RegisterType<Defence>("Defence")
      .Field("defencePrimitives", &Defence::defencePrimitives)
      .Field("MinLimit", &Defence::MinLimit)
      .Field("MaxLimit", &Defence::MaxLimit);
  RegisterType<CharacterStat>("CharacterStat")
      .Field("Name", &CharacterStat::Name)
      .Field("Max", &CharacterStat::Max)
      .Field("Current", &CharacterStat::Current)
      .Field("RegenPerSecond", &CharacterStat::RegenPerSecond)
      .Field("StatDisplay", &CharacterStat::StatDisplay);
  RegisterType<CharacterStatDisplay>("CharacterStatDisplay")
      .Field("max", &CharacterStatDisplay::max)
      .Field("DoSlowUpdate", &CharacterStatDisplay::DoSlowUpdate)
      .Field("SlowUpdateRate", &CharacterStatDisplay::SlowUpdateRate);
  RegisterType<HitEntity>("HitEntity")
      .Field("Faction", &HitEntity::Faction)
      .Field("MainCollider", &HitEntity::MainCollider)
      .Field("HitEffect", &HitEntity::HitEffect)
      .Field("Immortal", &HitEntity::Immortal)
      .Field("Health", &HitEntity::Health)
      .Field("Defence", &HitEntity::Defence)
      .Field("ExperienceForAKill", &HitEntity::ExperienceForAKill)
      .Field("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset)
      .Field("IsDebug", &HitEntity::IsDebug);
  RegisterType<Human>("Human")
      .Base<HitEntity>()
      .Field("Remote", &Human::Remote)
      .Field("SwimOffset", &Human::SwimOffset)
      .Field("SwimLerpMult", &Human::SwimLerpMult)
      .Field("DamagePerDrow", &Human::DamagePerDrow)
      .Field("Ragdoll", &Human::Ragdoll)
      .Field("RagdollWakeUper", &Human::RagdollWakeUper)
      .Field("DestroyTime", &Human::DestroyTime)
      .Field("LayerNumber", &Human::LayerNumber)
      .Field("rootModel", &Human::rootModel)
      .Field("IsTransformer", &Human::IsTransformer)
      .Field("Transformer", &Human::Transformer)
      .Field("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold);
  RegisterType<WaterSensor>("WaterSensor").Field("DebugLog", &WaterSensor::DebugLog);
  RegisterType<SurfaceSensor>("SurfaceSensor")
      .Base<WaterSensor>()
      .Field("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask)
      .Field("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset)
      .Field("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
  RegisterType<Transformer>("Transformer");
  RegisterType<PlayerInteractionsManager>("PlayerInteractionsManager");
  RegisterType<PlayerDieManager::RagdolChanger>("PlayerDieManager+RagdolChanger")
      .Field("LastHitDamageType", &PlayerDieManager::RagdolChanger::LastHitDamageType)
      .Field("ChangedRagdoll", &PlayerDieManager::RagdolChanger::ChangedRagdoll);
  RegisterType<PlayerDieManager>("PlayerDieManager").Field("RagdolChangers", &PlayerDieManager::RagdolChangers);
}
