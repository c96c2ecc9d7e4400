/*
 * Numbers the kinds of explosion target and pairs each with a text name.
 */
#pragma once
#include "engine/base/enum_names.h"

/* None is zero, so a value-initialized variable names no target kind. */
enum class ExplodableTypes {
  None = 0,
  Rigidbody = 1,
  HitEntity = 2,
  BodyPartDMGReceiver = 3,
  PDO = 4,
  Ragdoll = 5,
  RagdollReciever = 6,
};
/* The strings match the enumerators letter for letter, including RagdollReciever. */
ENUM_NAMES(ExplodableTypes, "ExplodableTypes",
           {ExplodableTypes::None, "None"},
           {ExplodableTypes::Rigidbody, "Rigidbody"},
           {ExplodableTypes::HitEntity, "HitEntity"},
           {ExplodableTypes::BodyPartDMGReceiver, "BodyPartDMGReceiver"},
           {ExplodableTypes::PDO, "PDO"},
           {ExplodableTypes::Ragdoll, "Ragdoll"},
           {ExplodableTypes::RagdollReciever, "RagdollReciever"})
