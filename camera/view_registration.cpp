/*
 * Describes the camera types to the engine's type registry: configuration stores, modes, effects,
 * events and collision helpers. RegisterViewTypes is the single entry point and runs straight
 * through, each statement giving a type its string name and then chaining on its base, fields or
 * methods. RegisterStore shortens this for the stores that share the Config base. The strings are
 * written by hand and stand apart from the C++ identifiers, so renaming a member does not rename
 * its entry.
 */
#include "camera/view_registration.h"

#include "camera/config/car_config.h"
#include "camera/config/collision_config.h"
#include "camera/config/dead_config.h"
#include "camera/config/debug_config.h"
#include "camera/config/empty_config.h"
#include "camera/config/fly_config.h"
#include "camera/config/fps_config.h"
#include "camera/config/look_at_config.h"
#include "camera/config/orbit_config.h"
#include "camera/config/rpg_config.h"
#include "camera/config/rts_config.h"
#include "camera/config/third_person_config.h"
#include "camera/config/third_person_config_big.h"
#include "camera/camera_manager.h"
#include "camera/events/camera_event.h"
#include "camera/events/camera_trigger.h"
#include "camera/effects/camera_switch.h"
#include "camera/effects/earthquake.h"
#include "camera/effects/effect_manager.h"
#include "camera/effects/explosion_cfx.h"
#include "camera/effects/speed_effect.h"
#include "camera/effects/fall.h"
#include "camera/effects/fire_kick.h"
#include "camera/effects/no.h"
#include "camera/effects/sprint_shake.h"
#include "camera/effects/stomp.h"
#include "camera/effects/yes.h"
#include "camera/collision/camera_collision.h"
#include "contracts/ignore_collision.h"
#include "camera/collision/transparency_manager.h"
#include "camera/collision/transparent_collision.h"
#include "camera/modes/dead_camera_mode.h"
#include "camera/modes/debug_camera_mode.h"
#include "camera/modes/empty_camera_mode.h"
#include "camera/modes/fly_camera_mode.h"
#include "camera/modes/fps_camera_mode.h"
#include "camera/modes/look_at_camera_mode.h"
#include "camera/modes/orbit_camera_mode.h"
#include "camera/modes/rpg_camera_mode.h"
#include "camera/modes/rts_camera_mode.h"
#include "camera/modes/shop_camera_mode.h"
#include "camera/modes/third_person_camera_mode_big.h"
#include "camera/modes/vehicle_camera_mode.h"
#include "camera/multi_camera/multi_camera.h"
#include "engine/serialization/type_registry.h"

namespace camera {

namespace {
// Registers a store under the given name with Config as its base, and lists none of the store's
// own fields. The word template before Base is required because the type returned by
// RegisterType<T> depends on T; without it the compiler would read the following < as a
// comparison.
template <typename T>
void RegisterStore(const char* name) {
  engine::RegisterType<T>(name).template Base<Game::Character::Config>();
}
}  // namespace

// Each type named in a Base call is registered earlier in this function than the types built on
// it: Config before the stores, CameraMode before the modes, ThirdPersonCameraMode before its BIG
// variant and CameraEffect before the effects. Keep that order when adding a type. The member
// pointers are formed in a free function, so every registered member must be accessible from
// outside its class.
void RegisterViewTypes() {
  using namespace Game::Character;
  // The root of the stores. ModeIndex is listed here once, and the stores below refer to it
  // through their base instead of listing it again.
  engine::RegisterType<Config>("Game.Character.Config").Field("ModeIndex", &Config::ModeIndex);
  // This call amounts to RegisterType<ThirdPersonConfig>("Game.Character.ThirdPersonConfig")
  // followed by Base<Config>(). The name carries the full dotted prefix, unlike the modes further
  // down, which are registered under their bare class names.
  RegisterStore<ThirdPersonConfig>("Game.Character.ThirdPersonConfig");
  RegisterStore<ThirdPersonConfigBIG>("Game.Character.ThirdPersonConfigBIG");
  RegisterStore<CarConfig>("Game.Character.CarConfig");
  RegisterStore<CollisionConfig>("Game.Character.CollisionConfig");
  RegisterStore<FlyConfig>("Game.Character.FlyConfig");
  RegisterStore<FPSConfig>("Game.Character.FPSConfig");
  RegisterStore<DeadConfig>("Game.Character.DeadConfig");
  RegisterStore<DebugConfig>("Game.Character.DebugConfig");
  RegisterStore<EmptyConfig>("Game.Character.EmptyConfig");
  RegisterStore<LookAtConfig>("Game.Character.LookAtConfig");
  RegisterStore<OrbitConfig>("Game.Character.OrbitConfig");
  RegisterStore<RPGConfig>("Game.Character.RPGConfig");
  RegisterStore<RTSConfig>("Game.Character.RTSConfig");
  // Registered directly and not through RegisterStore, since it names no Config base and lists
  // fields of its own. Its name has no dotted prefix either.
  engine::RegisterType<MultiCamerasConfig>("MultiCamerasConfig")
      .Field("CamerasNumber", &MultiCamerasConfig::CamerasNumber)
      .Field("camerasFarClipPlans", &MultiCamerasConfig::camerasFarClipPlans);
  engine::RegisterType<MultiCamera>("MultiCamera")
      .Field("unityCameras", &MultiCamera::unityCameras)
      .Field("screen", &MultiCamera::screen)
      .Field("secondCameraCanvas", &MultiCamera::secondCameraCanvas);
  // Field strings repeat the member's spelling, capitals included. The compiler does not compare a
  // string with the pointer beside it, so exchanging NormalTransitionSpeed and FastTransitionSpeed
  // in one of the two places would still build if both have the same type.
  engine::RegisterType<CameraManager>("CameraManager")
      .Field("ViewCamera", &CameraManager::ViewCamera)
      .Field("NormalTransitionSpeed", &CameraManager::NormalTransitionSpeed)
      .Field("NormalTransitionTimeMax", &CameraManager::NormalTransitionTimeMax)
      .Field("FastTransitionSpeed", &CameraManager::FastTransitionSpeed)
      .Field("FastTransitionTimeMax", &CameraManager::FastTransitionTimeMax)
      .Field("ActivateModeOnStart", &CameraManager::ActivateModeOnStart)
      .Field("CameraTarget", &CameraManager::CameraTarget)
      .Field("TwoCamerasConfig", &CameraManager::TwoCamerasConfig)
      .Field("OneCameraConfig", &CameraManager::OneCameraConfig);
  // The settings common to the camera modes. A mode below names this type as its base and lists
  // only what it adds, so a field meant for all modes belongs here and not in each of their
  // entries.
  engine::RegisterType<CameraMode>("CameraMode")
      .Field("Target", &CameraMode::Target)
      .Field("ShowTargetDummy", &CameraMode::ShowTargetDummy)
      .Field("EnableLiveGUI", &CameraMode::EnableLiveGUI)
      .Field("DefaultConfiguration", &CameraMode::DefaultConfiguration)
      .Field("disableInput", &CameraMode::disableInput);
  // LerpFromLastPos and dbgRing come up again for VehicleCameraMode and FlyCameraMode, because the
  // CameraMode entry does not list them. Adding either to another mode therefore takes a Field
  // call in that mode's own entry.
  engine::RegisterType<ThirdPersonCameraMode>("ThirdPersonCameraMode")
      .Base<CameraMode>()
      .Field("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout)
      .Field("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed)
      .Field("AutoReset", &ThirdPersonCameraMode::AutoReset)
      .Field("LerpFromLastPos", &ThirdPersonCameraMode::LerpFromLastPos)
      .Field("dbgRing", &ThirdPersonCameraMode::dbgRing)
      .Field("AutoAimSensitivity", &ThirdPersonCameraMode::AutoAimSensitivity)
      .Field("AutoAimDuration", &ThirdPersonCameraMode::AutoAimDuration);
  // The base is ThirdPersonCameraMode, not CameraMode, so the automatic reset and aim fields are
  // described one level up and CameraMode is reached through that entry.
  engine::RegisterType<ThirdPersonCameraModeBIG>("ThirdPersonCameraModeBIG").Base<ThirdPersonCameraMode>();
  engine::RegisterType<VehicleCameraMode>("VehicleCameraMode")
      .Base<CameraMode>()
      .Field("LerpFromLastPos", &VehicleCameraMode::LerpFromLastPos)
      .Field("dbgRing", &VehicleCameraMode::dbgRing)
      .Field("filterCount", &VehicleCameraMode::filterCount)
      .Field("filterCoef", &VehicleCameraMode::filterCoef);
  engine::RegisterType<FlyCameraMode>("FlyCameraMode")
      .Base<CameraMode>()
      .Field("LerpFromLastPos", &FlyCameraMode::LerpFromLastPos)
      .Field("dbgRing", &FlyCameraMode::dbgRing);
  // A mode without settings of its own still needs an entry, as this is what ties its string name
  // and its base to the class.
  engine::RegisterType<DeadCameraMode>("DeadCameraMode").Base<CameraMode>();
  engine::RegisterType<FPSCameraMode>("FPSCameraMode").Base<CameraMode>();
  engine::RegisterType<ShopCameraMode>("ShopCameraMode")
      .Base<CameraMode>()
      .Field("Indent", &ShopCameraMode::Indent)
      .Field("CameraSpeed", &ShopCameraMode::CameraSpeed)
      .Field("positionFinder", &ShopCameraMode::positionFinder);
  engine::RegisterType<DebugCameraMode>("DebugCameraMode").Base<CameraMode>();
  engine::RegisterType<LookAtCameraMode>("LookAtCameraMode").Base<CameraMode>();
  engine::RegisterType<EmptyCameraMode>("EmptyCameraMode").Base<CameraMode>();
  engine::RegisterType<OrbitCameraMode>("OrbitCameraMode").Base<CameraMode>();
  engine::RegisterType<RPGCameraMode>("RPGCameraMode").Base<CameraMode>().Field("dbgRing", &RPGCameraMode::dbgRing);
  engine::RegisterType<RTSCameraMode>("RTSCameraMode").Base<CameraMode>();
  {
    using namespace CameraEffects;
    // The enclosing block limits the using-directive for CameraEffects, so short type names such
    // as Yes, No and Fall do not become visible in the rest of the function. Types from that
    // namespace have to be registered inside it or be fully qualified.
    engine::RegisterType<EffectManager>("EffectManager");
    // No base is named here, so Loop, Length and the fades of CameraEffect are not part of this
    // entry, unlike those of the shakes and kicks below.
    engine::RegisterType<SpeedEffect>("SpeedEffect")
        .Field("m_SpeedEffectCamera", &SpeedEffect::m_SpeedEffectCamera)
        .Field("m_RootLines", &SpeedEffect::m_RootLines)
        .Field("lines", &SpeedEffect::lines)
        .Field("minZPos", &SpeedEffect::minZPos)
        .Field("maxZPos", &SpeedEffect::maxZPos)
        .Field("lineLocalZPos", &SpeedEffect::lineLocalZPos)
        .Field("deltaZ", &SpeedEffect::deltaZ)
        .Field("deltaRot", &SpeedEffect::deltaRot)
        .Field("velocityForMaxEffect", &SpeedEffect::velocityForMaxEffect)
        .Field("velocityForEnableEffect", &SpeedEffect::velocityForEnableEffect);
    // NextCamera is registered with Method, not Field: it is a member function made known under
    // its string name. Renaming it in C++ means changing the pointer, while the string can stay as
    // it is.
    engine::RegisterType<CameraSwitch>("CameraSwitch")
        .Field("objects", &CameraSwitch::objects)
        .Field("currentActiveObject", &CameraSwitch::currentActiveObject)
        .Field("text", &CameraSwitch::text)
        .Method("NextCamera", &CameraSwitch::NextCamera);
    // The timing settings shared by the effects that follow. It has to stay ahead of them to keep
    // bases before derived types.
    engine::RegisterType<CameraEffect>("CameraEffect")
        .Field("Loop", &CameraEffect::Loop)
        .Field("Length", &CameraEffect::Length)
        .Field("FadeIn", &CameraEffect::FadeIn)
        .Field("FadeOut", &CameraEffect::FadeOut);
    // Size and Speed are listed for each shake separately, since CameraEffect has neither. The
    // same pair returns in Earthquake and ExplosionCFX.
    engine::RegisterType<SprintShake>("SprintShake").Base<CameraEffect>().Field("Size", &SprintShake::Size).Field("Speed", &SprintShake::Speed);
    engine::RegisterType<Earthquake>("Earthquake").Base<CameraEffect>().Field("Size", &Earthquake::Size).Field("Speed", &Earthquake::Speed);
    // Lists both groups of settings: Mass, Distance, Strength and Damping as in Stomp and Fall,
    // and Size and Speed as in the shakes. Each pointer names ExplosionCFX itself, so a change to
    // one effect's entry leaves the others alone.
    engine::RegisterType<ExplosionCFX>("ExplosionCFX")
        .Base<CameraEffect>()
        .Field("Mass", &ExplosionCFX::Mass)
        .Field("Distance", &ExplosionCFX::Distance)
        .Field("Strength", &ExplosionCFX::Strength)
        .Field("Damping", &ExplosionCFX::Damping)
        .Field("Size", &ExplosionCFX::Size)
        .Field("Speed", &ExplosionCFX::Speed);
    engine::RegisterType<Stomp>("Stomp")
        .Base<CameraEffect>()
        .Field("Mass", &Stomp::Mass)
        .Field("Distance", &Stomp::Distance)
        .Field("Strength", &Stomp::Strength)
        .Field("Damping", &Stomp::Damping);
    // Takes the same four settings as Stomp and adds the force and impact ones. Fall does not name
    // Stomp as its base, so the shared four are repeated here.
    engine::RegisterType<Fall>("Fall")
        .Base<CameraEffect>()
        .Field("Mass", &Fall::Mass)
        .Field("Distance", &Fall::Distance)
        .Field("Strength", &Fall::Strength)
        .Field("Damping", &Fall::Damping)
        .Field("Force", &Fall::Force)
        .Field("ForceFrames", &Fall::ForceFrames)
        .Field("ImpactVelocity", &Fall::ImpactVelocity);
    engine::RegisterType<Yes>("Yes").Base<CameraEffect>().Field("Angle", &Yes::Angle).Field("Speed", &Yes::Speed);
    engine::RegisterType<No>("No").Base<CameraEffect>().Field("Angle", &No::Angle).Field("Speed", &No::Speed);
    // KickTime stands beside the Length that comes with the CameraEffect entry; the two are
    // separate fields.
    engine::RegisterType<FireKick>("FireKick")
        .Base<CameraEffect>()
        .Field("KickTime", &FireKick::KickTime)
        .Field("KickAngle", &FireKick::KickAngle);
  }
  engine::RegisterType<CameraTrigger>("CameraTrigger");
  // One type holds the parameters of different events side by side, with a separate field for each
  // value type: bool, string, float and the two vectors. CameraMode and CameraEffect are members
  // here, although types of the same names are registered above; the CameraEvent:: qualifier
  // selects the member.
  engine::RegisterType<CameraEvent>("CameraEvent")
      .Field("Type", &CameraEvent::Type)
      .Field("CameraMode", &CameraEvent::CameraMode)
      .Field("StringParam0", &CameraEvent::StringParam0)
      .Field("StringParam1", &CameraEvent::StringParam1)
      .Field("ConfigParamValueType", &CameraEvent::ConfigParamValueType)
      .Field("ConfigParamBool", &CameraEvent::ConfigParamBool)
      .Field("ConfigParamString", &CameraEvent::ConfigParamString)
      .Field("ConfigParamFloat", &CameraEvent::ConfigParamFloat)
      .Field("ConfigParamVector2", &CameraEvent::ConfigParamVector2)
      .Field("ConfigParamVector3", &CameraEvent::ConfigParamVector3)
      .Field("CameraEffect", &CameraEvent::CameraEffect)
      .Field("CustomObject", &CameraEvent::CustomObject)
      .Field("RestoreOnExit", &CameraEvent::RestoreOnExit)
      .Field("RestoreOnTimeout", &CameraEvent::RestoreOnTimeout)
      .Field("RestoreTimeout", &CameraEvent::RestoreTimeout)
      .Field("SmoothFloatParams", &CameraEvent::SmoothFloatParams)
      .Field("SmoothTimeout", &CameraEvent::SmoothTimeout)
      .Field("LookAtFrom", &CameraEvent::LookAtFrom)
      .Field("LookAtTo", &CameraEvent::LookAtTo)
      .Field("LookAtFromObject", &CameraEvent::LookAtFromObject)
      .Field("LookAtToObject", &CameraEvent::LookAtToObject)
      .Field("RestoreConfiguration", &CameraEvent::RestoreConfiguration)
      .Field("RestoreConfigurationName", &CameraEvent::RestoreConfigurationName);
  // The camera and the store are taken when the service wakes.
  engine::RegisterType<CameraCollision>("CameraCollision");
  // The string keeps the member's spelling, NeededCameraMods. Correcting it on one side only would
  // leave the entry and the member with different names.
  engine::RegisterType<IgnoreCollision>("IgnoreCollision").Field("NeededCameraMods", &IgnoreCollision::NeededCameraMods);
  engine::RegisterType<TransparentCollision>("TransparentCollision");
  // The limit and the two fade settings are the whole entry; no base is named, so nothing else is
  // described for this type.
  engine::RegisterType<TransparencyManager>("TransparencyManager")
      .Field("TransparencyMax", &TransparencyManager::TransparencyMax)
      .Field("TransparencyFadeOut", &TransparencyManager::TransparencyFadeOut)
      .Field("TransparencyFadeIn", &TransparencyManager::TransparencyFadeIn);
}

}  // namespace camera
