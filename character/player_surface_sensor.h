#pragma once
// The player's surface sensor: also runs the in-vehicle drowning check and feeds the underwater
// screen effect with the water height.
#include <functional>

#include "character/surface_sensor.h"

class Player;

class PlayerSurfaceSensor : public SurfaceSensor {
 public:
  static void Bind();
  engine::Handle<::Player> player;
  // The scene's underwater screen effect: it takes the water surface height.
  static inline std::function<void(float waterHeight)> underwaterEffect;
  // Whether the player sits in a vehicle (set by the vehicle interaction).
  static inline std::function<bool(::Player*)> playerInVehicle;

  void Init() override;
  void OnResurrect(float resurrectionTime);
  void FixedUpdate() override;
};
