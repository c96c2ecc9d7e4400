/*
 * Adds a player handle and resurrection handling to the shared surface sensor, overriding its
 * set-up and fixed step.
 */
#pragma once
// The player's surface sensor.
#include "character/surface_sensor.h"

class Player;

class PlayerSurfaceSensor : public SurfaceSensor {
 public:
  static void Bind();
  engine::Handle<::Player> player;

  void Init() override;
  void OnResurrect(float resurrectionTime);
  void FixedUpdate() override;
};
