/*
 * Lists the attack request kinds and registers their text names; None is -1, so the real kinds
 * start at 0.
 */
#pragma once
// How an attack request names its target.
#include "engine/base/enum_names.h"

enum class AttackMethod {
  None = -1,
  Attack = 0,
  AttackByDirection = 1,
  AttackEntity = 2,
};
ENUM_NAMES(AttackMethod, "AttackMethod",
           {AttackMethod::None, "None"},
           {AttackMethod::Attack, "Attack"},
           {AttackMethod::AttackByDirection, "AttackByDirection"},
           {AttackMethod::AttackEntity, "AttackEntity"})
