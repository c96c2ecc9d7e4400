#pragma once
// The robot form of a character that turns into a car and back.
#include "character/transformer_form.h"
#include "engine/scene/component.h"

class Transformer : public engine::Behaviour {
 public:
  static void Bind();
  TransformerForm currentForm = TransformerForm::Robot;
};
