#pragma once
// The kinds of camera effect that can be created by value.
#include "engine/base/enum_names.h"

namespace Game::Character::CameraEffects {

enum class Type { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };
ENUM_NAMES(Type, "Game.Character.CameraEffects.Type", {Type::Explosion, "Explosion"}, {Type::Stomp, "Stomp"},
           {Type::Earthquake, "Earthquake"}, {Type::Yes, "Yes"}, {Type::No, "No"}, {Type::FireKick, "FireKick"},
           {Type::SprintShake, "SprintShake"})

}  // namespace Game::Character::CameraEffects
