/*
 * Puts the combat classes into the engine's type registry, pairing each listed string with a
 * pointer to a member so that the member can be reached by name. A Base entry links a class to its
 * parent, and the entry of a derived class lists just what it adds. The function holds no state of
 * its own; a parent that is registered in it comes before the classes derived from it.
 */
#include "contracts/driver_status.h"
#include "contracts/hit_entity.h"
#include "combat/ammo_manager.h"
#include "combat/ui_weapon_helper.h"
#include "engine/ui/selectable.h"
#include "combat/blood_screen_splash.h"
#include "combat/particle_utilities.h"
#include "combat/point_effects.h"
#include "combat/choose_weapon_panel.h"
#include "combat/melee_hit_assistant.h"
#include "combat/shooting_assistant.h"
#include "combat/ballistic_projectile.h"
#include "combat/blood_hit_effect.h"
#include "combat/body_armor_manager.h"
#include "combat/dps_meter.h"
#include "combat/energy_ammo_ranged_weapon.h"
#include "combat/entity_manager.h"
#include "combat/fire_eyes.h"
#include "combat/fire_eyes_tracer.h"
#include "combat/gun_sfx.h"
#include "combat/homing_projectile.h"
#include "combat/joint_ammo_container.h"
#include "combat/laser_tracer.h"
#include "combat/melee_damage_trigger.h"
#include "combat/melee_weapon.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/range_weapon_projectile.h"
#include "combat/ranged_weapon.h"
#include "combat/install.h"
#include "combat/sparks_hit_effect.h"
#include "contracts/i_multi_camera.h"
#include "combat/target_manager.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/serialization/type_registry.h"

// A string here is independent of the C++ identifier: renaming a member breaks the build until its
// pointer is updated, while changing the string quietly changes the name the registry knows.
// Members named here must stay accessible from this function.
void combat::RegisterDamageTypes() {
  using engine::RegisterType;
  // These types go in by type alone, so no names or fields for them can be found here.
  engine::RegisterTypes<BodyArmorManager, PickUpManager, DriverStatus>();
  // RangedWeapon goes in here, ahead of the four classes below that name it as their Base.
  engine::RegisterTypes<BaseHitEffect, BloodHitEffect, SparksHitEffect, Weapon, RangedWeapon, MeleeWeapon, WeaponController>();
  RegisterType<EnergyAmmoRangedWeapon>("EnergyAmmoRangedWeapon")
      .Base<RangedWeapon>()
      .Field("EnergyPerShot", &EnergyAmmoRangedWeapon::EnergyPerShot);
  RegisterType<MinigunRangedWeapon>("MinigunRangedWeapon")
      .Base<RangedWeapon>()
      .Field("RotatedObject", &MinigunRangedWeapon::RotatedObject)
      .Field("RotationAxisY", &MinigunRangedWeapon::RotationAxisY)
      .Field("RotateToShooting", &MinigunRangedWeapon::RotateToShooting)
      .Field("CrankingCounter", &MinigunRangedWeapon::CrankingCounter);
  RegisterType<FireEyes>("FireEyes").Base<RangedWeapon>().Field("SecondMuzzle", &FireEyes::SecondMuzzle);
  // Despite the similar name this is a weapon, not a projectile: its Base is RangedWeapon, and
  // Projectile is one of its fields.
  RegisterType<RangeWeaponProjectile>("RangeWeaponProjectile")
      .Base<RangedWeapon>()
      .Field("Projectile", &RangeWeaponProjectile::Projectile)
      .Field("ProjectileSpeedRate", &RangeWeaponProjectile::ProjectileSpeedRate)
      .Field("CurveRate", &RangeWeaponProjectile::CurveRate)
      .Field("BaseRigidbody", &RangeWeaponProjectile::BaseRigidbody);
  RegisterType<MeleeDamageTrigger>("MeleeDamageTrigger")
      .Field("DebugLog", &MeleeDamageTrigger::DebugLog)
      .Field("DamageTrigger", &MeleeDamageTrigger::DamageTrigger);
  // The ballistic and homing kinds below take these eight fields through Base, so one added here
  // serves both.
  RegisterType<Projectile>("Projectile")
      .Field("ExplosionPrefab", &Projectile::ExplosionPrefab)
      .Field("Trail", &Projectile::Trail)
      .Field("ExplosionRange", &Projectile::ExplosionRange)
      .Field("ExplosionDamage", &Projectile::ExplosionDamage)
      .Field("ExplosionForce", &Projectile::ExplosionForce)
      .Field("ProjectileDamage", &Projectile::ProjectileDamage)
      .Field("HitDamageType", &Projectile::HitDamageType)
      .Field("DefenceIgnorance", &Projectile::DefenceIgnorance);
  RegisterType<BallisticProjectile>("BallisticProjectile")
      .Base<Projectile>()
      .Field("DetachedTrail", &BallisticProjectile::DetachedTrail)
      .Field("DetachedTrailLifeTime", &BallisticProjectile::DetachedTrailLifeTime);
  RegisterType<HomingProjectile>("HomingProjectile")
      .Base<Projectile>()
      .Field("FirstPoint", &HomingProjectile::FirstPoint)
      .Field("Speed", &HomingProjectile::Speed);
  RegisterType<LaserTracer>("LaserTracer")
      .Field("LaserPrefab", &LaserTracer::LaserPrefab)
      .Field("SegmentLength", &LaserTracer::SegmentLength)
      .Field("LaserScatter", &LaserTracer::LaserScatter)
      .Field("LifeTime", &LaserTracer::LifeTime);
  // FireEyesTracer shares a prefix with FireEyes but not its ancestry: that one descends from
  // RangedWeapon, this one from LaserTracer.
  RegisterType<FireEyesTracer>("FireEyesTracer").Base<LaserTracer>();
  // Registered by name alone: the type becomes known, but this entry makes no member of it
  // reachable by name.
  RegisterType<GunSFX>("GunSFX");
  RegisterType<TraceSFX>("TraceSFX");
  RegisterType<WeaponManager>("WeaponManager")
      .Field("GunShotSfx", &WeaponManager::GunShotSfx)
      .Field("LaserShotSfx", &WeaponManager::LaserShotSfx)
      .Field("AlternativeLaserShotSfx", &WeaponManager::AlternativeLaserShotSfx)
      .Field("DoFlash", &WeaponManager::DoFlash)
      .Field("FlashDuration", &WeaponManager::FlashDuration)
      .Field("chooseWeaponPanel", &WeaponManager::chooseWeaponPanel);
  // The strings copy the members' spelling, lower-case initials included, so AimingLayerMask and
  // aimingUpdateRate follow different styles.
  RegisterType<TargetManager>("TargetManager")
      .Field("AimingLayerMask", &TargetManager::AimingLayerMask)
      .Field("ShootingLayerMask", &TargetManager::ShootingLayerMask)
      .Field("HideCrosshair", &TargetManager::HideCrosshair)
      .Field("CrosshairImage", &TargetManager::CrosshairImage)
      .Field("CrosshairColor", &TargetManager::CrosshairColor)
      .Field("CrosshairStart", &TargetManager::CrosshairStart)
      .Field("autoAimPositioningSpeed", &TargetManager::autoAimPositioningSpeed)
      .Field("aimingUpdateRate", &TargetManager::aimingUpdateRate)
      .Field("MoveCrosshair", &TargetManager::MoveCrosshair)
      .Field("ColorCrosshair", &TargetManager::ColorCrosshair)
      .Field("Camera", &TargetManager::Camera)
      .Field("HumanoidWeaponHoldPosition", &TargetManager::HumanoidWeaponHoldPosition);
  RegisterType<AmmoManager>("AmmoManager");
  RegisterType<JointAmmoContainer>("JointAmmoContainer").Field("ammoCount", &JointAmmoContainer::ammoCount);
  // Only the window length is exposed; curDmg, timer and the last report's figures are running
  // state that OnHit and FixedUpdate rewrite. Keep time above zero, since the report divides by
  // it.
  RegisterType<DPSMeter>("DPSMeter").Base<HitEntity>().Field("time", &DPSMeter::time);
  RegisterType<WeaponSlot>("WeaponSlot")
      .Field("WeaponSlotType", &WeaponSlot::WeaponSlotType)
      .Field("WeaponPrefab", &WeaponSlot::WeaponPrefab)
      .Field("Placeholder", &WeaponSlot::Placeholder);
  RegisterType<WeaponSet>("WeaponSet").Field("Slots", &WeaponSet::Slots).Field("Locked", &WeaponSet::Locked);
  engine::StateMachineBehaviour::Register<ShootingAssistant>("ShootingAssistant");
  engine::StateMachineBehaviour::Register<MeleeHitAssistant>("MeleeHitAssistant");
  RegisterType<ChooseWeaponPanel>("ChooseWeaponPanel")
      .Method("OpenPanel", &ChooseWeaponPanel::OpenPanel)
      .Method("ClosePanel", &ChooseWeaponPanel::ClosePanel);
  RegisterType<UIWeaponHelper>("UIWeaponHelper")
      .Field("RelatedSlotIndex", &UIWeaponHelper::RelatedSlotIndex)
      .Field("Button", &UIWeaponHelper::Button)
      .Field("ButtonIcon", &UIWeaponHelper::ButtonIcon)
      .Field("WeaponIcon", &UIWeaponHelper::WeaponIcon)
      .Method("OnClick", &UIWeaponHelper::OnClick);
  // Both values shape the alpha in Update: it is timeout / FadeoutTimer, clamped to 0..1, times
  // MaxAlpha. A FadeoutTimer of zero or less gives alpha 0.
  RegisterType<BloodScreenSplash>("BloodScreenSplash")
      .Field("FadeoutTimer", &BloodScreenSplash::FadeoutTimer)
      .Field("MaxAlpha", &BloodScreenSplash::MaxAlpha);
  // No field is needed, because Awake collects the particle systems from the children.
  RegisterType<PointEffect>("PointEffect");
  // An empty BloodSFXPrefabs is valid: Emit then plays the particle systems inherited from
  // PointEffect.
  RegisterType<BloodSFX>("BloodSFX").Base<PointEffect>().Field("BloodSFXPrefabs", &BloodSFX::BloodSFXPrefabs);
  RegisterType<SparksSFX>("SparksSFX").Base<PointEffect>();
  RegisterType<WaterSpraySFX>("WaterSpraySFX").Base<PointEffect>();
  // Needs a ParticleSystem on the same object, which Awake looks up; without one, enabling and
  // disabling do nothing.
  RegisterType<EmitOnEnable>("EmitOnEnable");
  // DelayBeforeFade and StartedFadeProgress are copied into timers by OnEnable, so a new value
  // takes effect at the next enable.
  RegisterType<FadeOutParticles>("FadeOutParticles")
      .Field("DelayBeforeFade", &FadeOutParticles::DelayBeforeFade)
      .Field("StartedFadeProgress", &FadeOutParticles::StartedFadeProgress)
      .Field("minEmission", &FadeOutParticles::minEmission)
      .Field("maxEmission", &FadeOutParticles::maxEmission);
  // Update counts down delayTimer, not Delay, so the configured value is left unchanged by the
  // countdown.
  RegisterType<DelayedDisableObject>("DelayedDisableObject").Field("Delay", &DelayedDisableObject::Delay);
}
