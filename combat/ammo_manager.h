#pragma once
// The player's reserve ammunition: one container per type under the manager.
#include <vector>

#include "contracts/ammo_types.h"
#include "contracts/i_ammo_manager.h"
#include "core/scene_singleton.h"
#include "engine/scene/component.h"

class GameItemAmmo;
class JointAmmoContainer;

class AmmoManager : public core::SceneSingleton<AmmoManager>, public contracts::IAmmoManager {
 public:
  std::vector<engine::Handle<JointAmmoContainer>> ammoContainers;
  bool inited = false;

  static AmmoManager* Instance();

  JointAmmoContainer* GetContainer(AmmoTypes type);
  // One purchase's worth of the type; the new count is stored at once.
  void AddAmmo(AmmoTypes type) override;
  void UpdateAmmo(AmmoTypes type);
  JointAmmoContainer* CreateContainer(GameItemAmmo* item);
  void AddContainer(GameItemAmmo* item);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
};
