#pragma once
// The player's garage in the profile (the progress reset's part of it so far).
class GarageManager {
 public:
  static constexpr const char* MainVehicleKey = "MainVehicle";
  // Deletes the stored main vehicle.
  static void ClearGarageInfo();
};
