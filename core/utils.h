#pragma once
// Small shared helpers: speed factors, transform and layer functions, colour comparison and
// number abbreviation.
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/scene/world.h"

class Utils {
 public:
  // Metres per second <-> kilometres per hour.
  static constexpr float MsecToKmh = 3.6f;
  static constexpr float KmhToMsec = 0.2777778f;

  // Copies the local pose and scale of ethalon onto subject, then recurses over ethalon's
  // children: child i pairs with subject's child i when that has the same name, else with
  // subject's child of that name; children without a partner are skipped.
  static void CopyTransforms(const engine::Transform* ethalon, engine::Transform* subject);
};

class ExtensionMethods {
 public:
  // Detaches and destroys every child (the child count drops at once).
  static void DestroyChildrens(engine::Transform* transform);
  // The bit of mask numbered by the low five bits of layer.
  static bool LayerInMask(int32_t mask, int layer) {
    return (static_cast<uint32_t>(mask) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
  }
  // Each channel differs by less than accuracy.
  static bool IsEqualTo(const engine::Color& colour, const engine::Color& other, float accuracy);
  // The object's component T; null for a missing or destroyed object or component.
  template <typename T>
  static T* MyGetComponent(const engine::Handle<engine::GameObject>& obj) {
    engine::GameObject* go = obj.get();
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <typename T>
  static T* MyGetComponent(const engine::Handle<engine::Component>& obj) {
    engine::Component* c = obj.get();
    return c ? c->GetComponent<T>() : nullptr;
  }
};

class StringsUtility {
 public:
  // "M" above a million, "K" above a thousand (integer division), else the number.
  static std::string FormatNumber(int64_t number);
};
