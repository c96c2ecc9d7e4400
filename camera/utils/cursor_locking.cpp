/*
 * Copies the platform cursor state into IsLocked on each Update, after releasing the cursor if
 * LockCursor is off.
 */
#include "camera/utils/cursor_locking.h"

#include "engine/input/input.h"

namespace Game::Character::Utils {

void CursorLocking::Unlock() {
  engine::Cursor::set_lockState(engine::CursorLockMode::None);
  engine::Cursor::set_visible(true);
}

void CursorLocking::Update() {
  if (!LockCursor) Unlock();
  IsLocked = engine::Cursor::lockState() == engine::CursorLockMode::Locked;
  if (UnlockKey != engine::KeyCode::None && engine::Input::GetKeyDown(UnlockKey)) {
    Unlock();
    // With the flag cleared, later updates keep unlocking until it is set again.
    LockCursor = false;
    IsLocked = false;
  }
  if (!IsLocked) engine::Cursor::set_visible(true);
}

}  // namespace Game::Character::Utils
