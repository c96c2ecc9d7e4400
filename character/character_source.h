#pragma once
// Marks an object as a character's own part.
#include "engine/scene/component.h"

class CharacterSource : public engine::Behaviour {
 public:
  static void Bind();
};
