/*
 * Deletes the player's stored main vehicle from the profile by key.
 */
#include "vehicles/garage_manager.h"

#include "core/profile/base_profile.h"

void GarageManager::ClearGarageInfo() { BaseProfile::ClearValue(MainVehicleKey); }

