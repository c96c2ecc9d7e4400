#pragma once
// Marks a collider that is faded out instead of blocking the camera.
#include "engine/scene/component.h"

namespace Game::Character {

class TransparentCollision : public engine::Behaviour {};

}  // namespace Game::Character
