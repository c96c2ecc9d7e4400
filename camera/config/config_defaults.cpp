// The code defaults of the concrete configuration stores.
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

namespace Game::Character {

namespace {

using engine::Vector2;
using engine::Vector3;
using P = Config::ParamMap;

// The value comes first, then the lower and upper limit; all three are plain floats, so a swapped
// pair still compiles.
void Range(P& m, const char* k, float v, float lo, float hi) { m.Add(k, std::make_unique<Config::RangeParam>(v, lo, hi)); }
void Bool(P& m, const char* k, bool v) { m.Add(k, std::make_unique<Config::BoolParam>(v)); }
void Vec3(P& m, const char* k, Vector3 v) { m.Add(k, std::make_unique<Config::Vector3Param>(v)); }
void Vec2(P& m, const char* k, Vector2 v) { m.Add(k, std::make_unique<Config::Vector2Param>(v)); }
void Text(P& m, const char* k, std::string v) { m.Add(k, std::make_unique<Config::StringParam>(std::move(v))); }

// Overwrites the value and leaves the limits alone. The cast is unchecked, so k must already be in
// the map and name a parameter added with Range; a Bool or Vec3 key would be undefined behaviour.
// Nothing is clamped here, so the caller has to keep v inside that parameter's limits.
void SetValue(P& m, const char* k, float v) { static_cast<Config::RangeParam&>(*m.At(k)).value = v; }

// Shared starting values of the third-person modes. ThirdPersonModeEdits looks some of them up by
// key, so FOV, FollowCoef, RotationYMax and RotationYMin can't be renamed or dropped here alone.
void ThirdPersonDefaults(P& m) {
  Range(m, "FOV", 60, 20, 100);
  Range(m, "Distance", 2, 0, 10);
  Range(m, "RotationSpeedX", 8, 0, 10);
  Range(m, "RotationSpeedY", 5, 0, 10);
  Range(m, "RotationYMax", 80, 0, 80);
  Range(m, "RotationYMin", -80, -80, 0);
  Vec3(m, "TargetOffset", Vector3(0, 0, 0));
  Range(m, "FollowCoef", 1, 0, 10);
  Range(m, "Spring", 0, 0, 1);
  Range(m, "DefaultYRotation", 0, -80, 80);
  Range(m, "AutoYRotation", 0, 0, 1);
  Vec2(m, "DeadZone", Vector2(0, 0));
  Bool(m, "Orthographic", false);
}

// Mode names that match no branch, such as Default, Crouch, Sprint and Ragdoll, keep the shared
// defaults. The text has to match ThirdPersonModes exactly, since a misspelt name falls through
// silently. SetValue needs its keys present, so this must run after ThirdPersonDefaults has filled
// the map.
void ThirdPersonModeEdits(const std::string& mode, P& m) {
  if (mode == "Aim" || mode == "MeleeAim") {
    SetValue(m, "FOV", 40);
    SetValue(m, "FollowCoef", 0);
  } else if (mode == "WallClimb" || mode == "BigFoot" || mode == "MechSpider" || mode == "SuperFly" ||
             mode == "SuperFlySprint") {
    SetValue(m, "FollowCoef", 0);
  } else if (mode == "SuperFlyNearWalls") {
    // On top of FollowCoef 0, the RotationY span shrinks from -80..80 to -50..50, still inside the
    // limits set by ThirdPersonDefaults.
    SetValue(m, "FollowCoef", 0);
    SetValue(m, "RotationYMax", 50);
    SetValue(m, "RotationYMin", -50);
  }
}

// Built once, on the first call, and shared by both third-person stores, so the reference stays
// valid and the two have the same modes.
const std::vector<std::string>& ThirdPersonModes() {
  static const std::vector<std::string> modes = {"Default",    "Crouch",    "Aim",        "Sprint",
                                                 "Ragdoll",    "MeleeAim",  "WallClimb",  "BigFoot",
                                                 "MechSpider", "SuperFly",  "SuperFlySprint", "SuperFlyNearWalls"};
  return modes;
}

// The vehicle and fly stores share most parameters; the fly store has no "DefaultYRotation" and
// smaller limits on "Distance" and "AutoTurnAcceleration".
void FollowDefaults(P& m, bool vehicle) {
  Range(m, "FOV", 60, 20, 100);
  Range(m, "Distance", 2, 0, vehicle ? 100.0f : 10.0f);
  Range(m, "RotationSpeedX", 8, 0, 10);
  Range(m, "RotationSpeedY", 5, 0, 10);
  Range(m, "RotationYMax", 80, 0, 80);
  Range(m, "RotationYMin", -80, -80, 0);
  Vec3(m, "TargetOffset", Vector3(0, 0, 0));
  Range(m, "FollowCoef", 1, 0, 10);
  Range(m, "Spring", 0, 0, 1);
  if (vehicle) Range(m, "DefaultYRotation", 0, -80, 80);
  Range(m, "AutoYRotation", 0, 0, 1);
  Vec2(m, "DeadZone", Vector2(0, 0));
  Range(m, "WhenRotateSpeed", 20, 0, 300);
  // Here and for AutoTurnMinSpeed the lower limit is above zero, so a value kept within the limits
  // can't reach zero.
  Range(m, "SpeedRollback", 0.03f, 0.001f, 1);
  Range(m, "AutoResetTimeout", 1, 0, 360);
  Range(m, "AutoTurnMinSpeed", 5, 0.1f, 720);
  Range(m, "AutoTurnMaxSpeed", 180, 1, 720);
  Range(m, "AutoTurnAcceleration", 1.1f, 1, vehicle ? 1000.0f : 10.0f);
  Bool(m, "AutoReset", true);
  Bool(m, "Orthographic", false);
}

}  // namespace

void ThirdPersonConfig::LoadDefault() { BuildModes(ThirdPersonModes(), ThirdPersonDefaults, ThirdPersonModeEdits); }
// Passes the same three functions as ThirdPersonConfig, so an edit to those defaults changes both
// stores.
void ThirdPersonConfigBIG::LoadDefault() { BuildModes(ThirdPersonModes(), ThirdPersonDefaults, ThirdPersonModeEdits); }

void CarConfig::LoadDefault() {
  // The lambda fixes vehicle to true, which adds DefaultYRotation and the wider limits. No
  // per-mode edits are passed, so all five modes share one set of defaults.
  BuildModes({"Default", "Bike", "Tank", "Helicopter", "Aircraft"}, [](P& m) { FollowDefaults(m, true); });
}

void FlyConfig::LoadDefault() {
  // Passing false caps Distance and AutoTurnAcceleration at 10, where the vehicles get 100 and
  // 1000.
  BuildModes({"Default", "Glide"}, [](P& m) { FollowDefaults(m, false); });
}

void FPSConfig::LoadDefault() {
  // Unlike the third-person set, this has no Distance, FollowCoef or Spring, so code shared
  // between stores can't count on those keys.
  BuildModes({"Default", "Crouch"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Range(m, "RotationSpeedX", 8, 0, 10);
    Range(m, "RotationSpeedY", 5, 0, 10);
    Range(m, "RotationYMax", 80, 0, 80);
    Range(m, "RotationYMin", -80, -80, 0);
    Vec3(m, "TargetOffset", Vector3(0, 0, 0));
    Bool(m, "Orthographic", false);
    Bool(m, "HideTarget", true);
  });
}

void RPGConfig::LoadDefault() {
  BuildModes({"Default", "Interior"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    // The start value 10 lies between DistanceMin 2 and DistanceMax 50. All three allow 0 to 100,
    // so the limits don't enforce that order and a change to one value has to keep it.
    Range(m, "Distance", 10, 0, 100);
    Range(m, "DistanceMin", 2, 0, 100);
    Range(m, "DistanceMax", 50, 0, 100);
    Range(m, "ZoomSpeed", 0.5f, 0, 10);
    Bool(m, "EnableZoom", true);
    Range(m, "DefaultAngleX", 45, -180, 180);
    Bool(m, "EnableRotation", true);
    Range(m, "RotationSpeed", 8, 0, 10);
    Range(m, "AngleY", 50, 0, 85);
    Range(m, "AngleZoomMin", 50, 0, 85);
    Vec3(m, "TargetOffset", Vector3(0, 0, 0));
    Range(m, "Spring", 0, 0, 1);
    Vec2(m, "DeadZone", Vector2(0, 0));
    Bool(m, "Orthographic", false);
    Range(m, "OrthoMin", 1, 0, 100);
    Range(m, "OrthoMax", 50, 0, 100);
  });
}

void RTSConfig::LoadDefault() {
  // The keys shared with RPGConfig have the same values and limits, but they are written out
  // again, so a change there doesn't carry over. TargetOffset, Spring and DeadZone exist only in
  // the RPG set of the two.
  BuildModes({"Default"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Range(m, "Distance", 10, 0, 100);
    Range(m, "DistanceMin", 2, 0, 100);
    Range(m, "DistanceMax", 50, 0, 100);
    Range(m, "ZoomSpeed", 0.5f, 0, 10);
    Bool(m, "EnableZoom", true);
    Bool(m, "EnableRotation", true);
    Range(m, "DefaultAngleX", 45, -180, 180);
    Range(m, "RotationSpeed", 8, 0, 10);
    Range(m, "GroundOffset", 0, -100, 100);
    Range(m, "AngleY", 50, 0, 85);
    Range(m, "AngleZoomMin", 50, 0, 85);
    Bool(m, "FollowTargetY", true);
    Bool(m, "DraggingMove", true);
    Bool(m, "ScreenBorderMove", true);
    Range(m, "ScreenBorderOffset", 10, 1, 500);
    Range(m, "ScreenBorderSpeed", 1, 0, 10);
    Bool(m, "KeyMove", true);
    Range(m, "MoveSpeed", 1, 0, 10);
    Vec2(m, "MapCenter", Vector2(0, 0));
    Vec2(m, "MapSize", Vector2(100, 100));
    Range(m, "SoftBorder", 5, 0, 20);
    Bool(m, "DisableHorizontal", false);
    Bool(m, "DisableVertical", false);
    Range(m, "DragMomentum", 1, 0, 3);
    Bool(m, "Orthographic", false);
    Range(m, "OrthoMin", 1, 0, 100);
    Range(m, "OrthoMax", 50, 0, 100);
  });
}

void OrbitConfig::LoadDefault() {
  BuildModes({"Default"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Range(m, "ZoomSpeed", 2, 0, 10);
    Range(m, "RotationSpeedX", 8, 0, 10);
    Range(m, "RotationSpeedY", 5, 0, 10);
    Range(m, "PanSpeed", 1, 0, 10);
    // Reaches 90 either way, where the other stores with these keys stop at 80.
    Range(m, "RotationYMax", 90, 0, 90);
    Range(m, "RotationYMin", -90, -90, 0);
    Bool(m, "DragLimits", false);
    // Each pair is a low and a high bound for one axis, not a point; DragLimits starts false.
    Vec2(m, "DragLimitX", Vector2(-10, 10));
    Vec2(m, "DragLimitY", Vector2(-10, 10));
    Vec2(m, "DragLimitZ", Vector2(-10, 10));
    Bool(m, "DisablePan", false);
    Bool(m, "DisableZoom", false);
    Bool(m, "DisableRotation", false);
    Range(m, "TargetInterpolation", 0.5f, 0, 1);
    Bool(m, "Orthographic", false);
  });
}

void DeadConfig::LoadDefault() {
  BuildModes({"Default"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Range(m, "Distance", 2, 0, 10);
    // The one rotation speed among these stores whose limits go below zero, so a negative value is
    // allowed.
    Range(m, "RotationSpeed", 0.5f, -10, 10);
    Range(m, "Angle", 50, 0, 80);
    Vec3(m, "TargetOffset", Vector3(0, 0, 0));
    Bool(m, "Collision", true);
    Bool(m, "Orthographic", false);
  });
}

void DebugConfig::LoadDefault() {
  BuildModes({"Default"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Bool(m, "Orthographic", false);
    Range(m, "RotationSpeedX", 8, 0, 10);
    Range(m, "RotationSpeedY", 5, 0, 10);
    Range(m, "MoveSpeed", 0.5f, 0, 1);
  });
}

void LookAtConfig::LoadDefault() {
  BuildModes({"Default"}, [](P& m) {
    Range(m, "FOV", 60, 20, 100);
    Bool(m, "InterpolateTarget", true);
    Bool(m, "Orthographic", false);
  });
}

void EmptyConfig::LoadDefault() {
  // A single key, which the other stores here have too, apart from CollisionConfig.
  BuildModes({"Default"}, [](P& m) { Bool(m, "Orthographic", false); });
}

void CollisionConfig::LoadDefault() {
  BuildModes({"Default", "Transformer"}, [](P& m) {
    Range(m, "MinDistance", 0.5f, 0, 10);
    Range(m, "ReturnSpeed", 0.4f, 0, 1);
    Range(m, "ClipSpeed", 0.05f, 0, 1);
    Text(m, "IgnoreCollisionTag", "Player");
    Text(m, "TransparentCollisionTag", "CameraTransparent");
    Range(m, "TargetSphereRadius", 0.5f, 0, 1);
    Range(m, "RaycastTolerance", 0.5f, 0, 1);
    Range(m, "TargetClipSpeed", 0.1f, 0, 1);
    Range(m, "ReturnTargetSpeed", 0.1f, 0, 1);
    Range(m, "SphereCastRadius", 0.1f, 0, 1);
    Range(m, "SphereCastTolerance", 0.5f, 0, 1);
    // The 0 is an index into the list, so it picks "Simple", and reordering the names would change
    // the default. The short helpers don't cover this parameter kind, hence the direct Add.
    m.Add("CollisionAlgorithm",
          std::make_unique<Config::SelectionParam>(0, std::vector<std::string>{"Simple", "Spherical", "Volumetric"}));
    Vec2(m, "ConeRadius", Vector2(0.5f, 1));
    Range(m, "ConeSegments", 3, 3, 10);
    Range(m, "HeadOffset", 1.6f, 0, 10);
    Range(m, "NearClipPlane", 0.01f, 0, 1);
  });
}

}  // namespace Game::Character
