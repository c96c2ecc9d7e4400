#pragma once
// Groups of input records switched on and off together: CameraMove holds records 0 to 5, Character 6 to 17.
#include "engine/base/enum_names.h"

enum class InputGroup {
  CameraMove = 0,
  Character = 1,
  All = 2,
  None = 3,
};
ENUM_NAMES(InputGroup, "InputGroup",
           {InputGroup::CameraMove, "CameraMove"},
           {InputGroup::Character, "Character"},
           {InputGroup::All, "All"},
           {InputGroup::None, "None"})
