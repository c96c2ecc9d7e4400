#pragma once
// Development cursor lock: keeps the platform cursor state in IsLocked for the presets.
#include "engine/input/key_code.h"
#include "core/scene_singleton.h"
#include "engine/scene/world.h"

namespace Game::Character::Utils {

class CursorLocking : public core::SceneSingleton<CursorLocking> {
 public:
  bool LockCursor = false;
  engine::KeyCode LockKey = engine::KeyCode::None;
  engine::KeyCode UnlockKey = engine::KeyCode::Escape;

  // The platform cursor is locked (as of the last frame step of a CursorLocking).
  static inline bool IsLocked = false;
  static CursorLocking* Instance() { return Find(); }

  void Update() override;
  // Does nothing.
  void Lock() {}

 private:
  static void Unlock();
};

}  // namespace Game::Character::Utils
