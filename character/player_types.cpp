#include "character/animation_controller.h"
#include "character/dummy_player.h"
#include "character/player.h"
#include "character/player_initializer.h"
#include "character/player_manager.h"
#include "character/player_setuper_helper.h"
#include "character/registration.h"
#include "character/stats_manager.h"
#include "character/surface_sensor.h"
#include "combat/weapon_controller.h"
#include "engine/serialization/type_registry.h"

void character::RegisterPlayerTypes() {
  using engine::RegisterType;
  RegisterType<StatsMas>("StatsMas")
      .Field("name", &StatsMas::name)
      .Field("stat", &StatsMas::stat)
      .Field("values", &StatsMas::values)
      .Field("bonusvalue", &StatsMas::bonusvalue);
  RegisterType<UpgradeList>("UpgradeList")
      .Field("m_Details", static_cast<std::vector<StatsMas> UpgradeList::*>(&UpgradeList::m_Details));
  RegisterType<StatsManager>("StatsManager")
      .Field("TimeForFullStaminaRegeneration", &StatsManager::TimeForFullStaminaRegeneration)
      .Field("stamina", &StatsManager::stamina)
      .Field("upgradeValues", &StatsManager::upgradeValues);
  RegisterType<Player>("Player")
      .Base<Human>()
      .Field("fakeRunningVector", &Player::fakeRunningVector)
      .Field("DebugLog", &Player::DebugLog)
      .Field("stats", &Player::stats)
      .Field("StaminaAduioSource", &Player::StaminaAduioSource)
      .Field("WalkByDefault", &Player::WalkByDefault)
      .Field("agent", &Player::agent)
      .Field("StaminaPerSprint", &Player::StaminaPerSprint)
      .Field("StaminaPerFlySprint", &Player::StaminaPerFlySprint)
      .Field("StaminaPerSwim", &Player::StaminaPerSwim)
      .Field("StaminaPerJump", &Player::StaminaPerJump)
      .Field("TimeForStaminaSound", &Player::TimeForStaminaSound)
      .Field("UseSuperLandingExplosion", &Player::UseSuperLandingExplosion)
      .Field("LandingExplosionOffset", &Player::LandingExplosionOffset)
      .Field("TriggerSpeed", &Player::TriggerSpeed)
      .Field("TriggerSpeedMults", &Player::TriggerSpeedMults)
      .Field("ExplosionOffset", &Player::ExplosionOffset)
      .Field("FlySounds", &Player::FlySounds)
      // Run-time values a scripted run checks.
      .Field("state", &Player::state)
      .Field("MoveToCar", &Player::MoveToCar);
  RegisterType<PlayerManager>("PlayerManager")
      .Field("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask)
      .Field("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius)
      .Field("PlayerRagdoll", &PlayerManager::PlayerRagdoll);
  RegisterType<PlayerInitializer>("PlayerInitializer")
      .Field("PlayerAm", &PlayerInitializer::PlayerAm)
      .Field("PlayerWc", &PlayerInitializer::PlayerWc)
      .Field("PlayerStatus", &PlayerInitializer::PlayerStatus)
      .Field("WaterSensor", &PlayerInitializer::WaterSensor);
  RegisterType<PlayerSetuperHelper>("PlayerSetuperHelper")
      .Field("PlayerScript", &PlayerSetuperHelper::PlayerScript)
      .Field("WeaponController", &PlayerSetuperHelper::WeaponController)
      .Field("AnimationController", &PlayerSetuperHelper::AnimationController)
      .Field("Initializer", &PlayerSetuperHelper::Initializer)
      .Field("CameraModeType", &PlayerSetuperHelper::CameraModeType)
      .Field("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName)
      .Field("Rope", &PlayerSetuperHelper::Rope)
      .Field("SuperFly", &PlayerSetuperHelper::SuperFly)
      .Field("SuperKick", &PlayerSetuperHelper::SuperKick)
      .Field("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
  RegisterType<DummyPlayer>("DummyPlayer");
}
