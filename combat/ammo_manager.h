#pragma once
// The player's reserve ammunition: one container per type under the manager.
#include <vector>

#include "contracts/ammo_types.h"
#include "engine/scene/component.h"

class GameItemAmmo;
class JointAmmoContainer;

class AmmoManager : public engine::Behaviour {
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

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  void Init();
  static inline engine::Handle<AmmoManager> instance_;
};
