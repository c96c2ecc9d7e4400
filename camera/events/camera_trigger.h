#pragma once
// Marks an object whose entry into a camera event volume starts the event.
#include "engine/scene/component.h"

namespace Game::Character {

class CameraTrigger : public engine::Behaviour {};

}  // namespace Game::Character
