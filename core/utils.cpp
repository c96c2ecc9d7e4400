/*
 * Copies local poses between similar transform trees, empties a transform of its children,
 * compares colours and shortens numbers for display.
 */
#include "core/utils.h"

#include <cmath>
#include <vector>

using engine::Transform;

void Utils::CopyTransforms(const Transform* ethalon, Transform* subject) {
  if (!ethalon || !subject) return;
  subject->set_localPosition(ethalon->localPosition());
  subject->set_localRotation(ethalon->localRotation());
  subject->set_localScale(ethalon->localScale());
  for (int i = 0; i < ethalon->childCount(); ++i) {
    const Transform* child = ethalon->GetChild(i);
    const std::string& name = child->gameObject()->name();
    Transform* partner = nullptr;
    // The child at the same index is tried first, which avoids a search when both trees have the
    // same order. Otherwise the first child with that name is taken; without one, the whole branch
    // is skipped.
    if (i < subject->childCount() && subject->GetChild(i)->gameObject()->name() == name)
      partner = subject->GetChild(i);
    else
      for (Transform* c : subject->children())
        if (c->gameObject()->name() == name) {
          partner = c;
          break;
        }
    if (partner) CopyTransforms(child, partner);
  }
}

void ExtensionMethods::DestroyChildrens(Transform* transform) {
  if (!transform) return;
  // Works on a copy, because detaching a child changes the parent's own list.
  std::vector<Transform*> children = transform->children();
  for (Transform* c : children) {
    c->SetParent(nullptr, true);
    engine::Object::Destroy(c->gameObject());
  }
}

bool ExtensionMethods::IsEqualTo(const engine::Color& colour, const engine::Color& other, float accuracy) {
  // The comparison is strict, so an accuracy of 0 makes even identical colours unequal.
  return std::fabs(colour.r - other.r) < accuracy && std::fabs(colour.g - other.g) < accuracy &&
         std::fabs(colour.b - other.b) < accuracy && std::fabs(colour.a - other.a) < accuracy;
}

std::string StringsUtility::FormatNumber(int64_t number) {
  // Division cuts off the rest: 1999 gives "1K". The limits are exclusive, so 1000 stays "1000"
  // and 1000000 gives "1000K".
  if (number > 1000000) return std::to_string(number / 1000000) + "M";
  if (number > 1000) return std::to_string(number / 1000) + "K";
  return std::to_string(number);
}
