#pragma once
// Marks a dead-body ragdoll.
#include "engine/scene/component.h"

class RagdollMark : public engine::Behaviour {
 public:
  static void Bind();
};
