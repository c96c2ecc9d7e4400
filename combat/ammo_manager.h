#pragma once
// The player's reserve ammunition: one container per type under the manager.
#include "core/scene_singleton.h"
#include <vector>

#include "contracts/ammo_types.h"
#include "engine/scene/component.h"

class GameItemAmmo;
class JointAmmoContainer;

class AmmoManager : public core::SceneSingleton<AmmoManager> {
 public:
  std::vector<engine::Handle<JointAmmoContainer>> ammoContainers;
  bool inited = false;

  static AmmoManager* Instance();

  JointAmmoContainer* GetContainer(AmmoTypes type);
  // One purchase's worth of the type; the new count is stored at once.
  void AddAmmo(AmmoTypes type);
  void UpdateAmmo(AmmoTypes type);
  JointAmmoContainer* CreateContainer(GameItemAmmo* item);
  void AddContainer(GameItemAmmo* item);

 private:
  void Init();
};
