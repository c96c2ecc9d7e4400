#pragma once
// The two forms of a robot character.
#include "engine/base/enum_names.h"

enum class TransformerForm {
  Robot = 0,
  Car = 1,
};
ENUM_NAMES(TransformerForm, "TransformerForm",
           {TransformerForm::Robot, "Robot"},
           {TransformerForm::Car, "Car"})
