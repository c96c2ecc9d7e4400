#pragma once
// The camera's answer to the player's move states: the camera configuration each state selects,
// the near-walls configuration of super flight, and the sprint's shake.
#include "character/player_move_state.h"
#include "engine/scene/object.h"

class Player;
namespace contracts {
class ICameraMode;
}

namespace character {

class PlayerCameraPresenter {
 public:
  // The current camera mode, taken at the start of each step.
  engine::Handle<contracts::ICameraMode> mode;
  bool nearWalls = false;

  // The camera configuration name the state selects.
  static const char* CameraConfigFor(PlayerMoveState state, const ::AttackState& attack);
  // Nothing without the camera's effects in the scene.
  static void SprintShake(bool on);

  PlayerCameraPresenter() = default;
  // A copy starts afresh.
  PlayerCameraPresenter(const PlayerCameraPresenter&) {}
  PlayerCameraPresenter& operator=(const PlayerCameraPresenter&) = delete;

  // Listens to the player's move steps from now on; the player owns this part.
  void Listen(::Player& player);

 private:
  void OnMoveStep(const PlayerMoveStep& step);
  void SetCameraConfig(const char* name);
};

}  // namespace character
