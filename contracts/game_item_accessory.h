#pragma once
// An accessory: a model put on the attachment point of its slot; it may be hidden in vehicles,
// except in the listed models.
#include <vector>

#include "engine/scene/game_object.h"
#include "contracts/game_item_skin.h"
#include "contracts/vehicle_list.h"

class GameItemAccessory : public GameItemSkin {
 public:
  engine::Handle<engine::GameObject> ModelTemplate;
  bool HideInVehicles = false;
  std::vector<VehicleList> ExceptVehicles;
};
