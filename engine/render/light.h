#pragma once
// Lights. Headless they keep their settings; the desktop front end lights the scene with them.
#include "engine/base/enum_names.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
ENUM_NAMES(LightType, "LightType", {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"},
           {LightType::Point, "Point"}, {LightType::Area, "Area"});

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
ENUM_NAMES(LightShadows, "LightShadows", {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"},
           {LightShadows::Soft, "Soft"});

class Light : public Behaviour {
 public:
  static void Bind();
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // degrees, whole cone
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  int cullingMask = -1;

  // Enabled lights in the order they were enabled.
  static std::vector<Light*> GetLights();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
