/*
 * Each Update call passes one GameUpdate to the input manager's shared instance.
 */
#include "app/src/scripted_input_step.h"

#include "camera/input/input_manager.h"

namespace app {

void ScriptedInputStep::Update() { Game::Character::Input::InputManager::Instance()->GameUpdate(); }

}  // namespace app
