#pragma once
// Developers' shortcuts during play, behind a panel of buttons: experience, health, stamina, money,
// gems, the camera slices, the marked quest's next task and a teleport to the map's waypoint. The
// panel shows, and the operations act, only in a development build.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace Game::Character {
class MultiCamerasConfig;
}
class Player;
namespace contracts {
class IMiniMap;
}

class CheatManager : public engine::Behaviour {
 public:
  static void Bind();

  engine::Handle<engine::GameObject> cheatPanel;
  int expForAdd = 1000000;
  int healthForAdd = 1000000;
  int moneyForAdd = 1000000;
  int GemsForAdd = 10000;
  engine::Handle<Game::Character::MultiCamerasConfig> FirstConfig;
  engine::Handle<Game::Character::MultiCamerasConfig> SecondConfig;
  engine::Handle<::Player> player;
  engine::Handle<contracts::IMiniMap> miniMap;
  // True while SecondConfig is the active one.
  bool config = false;

  CheatManager() = default;
  CheatManager(const CheatManager& o);

  void Awake() override;
  void Start() override;

  void AddExperience();
  void AddHealth();
  void ResetStamina();
  void AddMoney();
  void AddGems();
  // Switches between the two camera configurations.
  void ChangeCameraConfig();
  void ChangeCameraConfig(bool value);
  // The marked quest moves on to the task after its current one.
  void CompleteTask();
  // The player to the ground under the map's waypoint.
  void Teleport();
};
