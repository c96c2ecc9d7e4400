#pragma once
// Shared settings of a family of static props that turn into physics bodies when hit hard: the
// body's mass, the impulse that wakes them and their speed limit. Keeps the enabled props.
#include <vector>

#include "engine/content/assets.h"
#include "engine/scene/object.h"

class PseudoDynamicObject;

class PdoConfiguration : public engine::DataAsset {
 public:
  static void Bind();
  std::vector<engine::Handle<PseudoDynamicObject>> m_UpdateList;
  int BodyMass = 190;
  float StayImpulse = 9000;
  float MaxVelocity = 75;
  float MaxSqrVelocity = 75 * 75;
  bool isAnimated = false;
  bool IsDebug = false;

  void OnEnable() override { MaxSqrVelocity = MaxVelocity * MaxVelocity; }

  // Registers / unregisters an enabled prop (no duplicates).
  void Add(PseudoDynamicObject* prop);
  void Remove(PseudoDynamicObject* prop);
  // Clamps the speed of every registered prop that has its body.
  void CallOnFixedUpdate();
};
