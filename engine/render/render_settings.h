/*
 * Static access to one settings record in the current world's render module; the class has no data
 * of its own, so a call made after a change of world reads the new world's values.
 */
#pragma once
// Scene-wide look: fog, ambient light and the sky material. Reset with the world.
#include "engine/base/enum_names.h"
#include "engine/math/color.h"

namespace engine {

class Material;

// Numbering starts at 1, so a zero value names no mode.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
ENUM_NAMES(FogMode, "FogMode", {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
           {FogMode::ExponentialSquared, "ExponentialSquared"});

class RenderSettings {
 public:
  static bool fog();
  static void set_fog(bool on);
  static Color fogColor();
  static void set_fogColor(Color c);
  static FogMode fogMode();
  static void set_fogMode(FogMode m);
  static float fogDensity();
  static void set_fogDensity(float d);
  // Stored as given: start is not compared with end.
  static float fogStartDistance();
  static void set_fogStartDistance(float d);
  static float fogEndDistance();
  static void set_fogEndDistance(float d);
  static Color ambientLight();
  static void set_ambientLight(Color c);
  static float ambientIntensity();
  static void set_ambientIntensity(float i);
  // Null while no sky material is set.
  static Material* skybox();
  static void set_skybox(Material* m);
};

}  // namespace engine
