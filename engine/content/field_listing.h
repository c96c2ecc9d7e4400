#pragma once
// Debug inspection through the type registry: the serialized fields of a component or asset with
// their current values as compact JSON text (references as the name of what they point to).
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

struct InspectedField {
  std::string name;
  std::string value;
};

// Own fields first, then those of the bases; empty when the object's type is not registered.
std::vector<InspectedField> InspectFields(const Object& object);

}  // namespace engine
