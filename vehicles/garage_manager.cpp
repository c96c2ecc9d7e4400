#include "vehicles/garage_manager.h"

#include "core/profile/base_profile.h"
#include "core/profile/progress_owners.h"
#include "vehicles/registration.h"

void GarageManager::ClearGarageInfo() { BaseProfile::ClearValue(MainVehicleKey); }

void vehicles::RegisterTypes() {
  ProgressOwners::Instance().clearGarageInfo = [] { GarageManager::ClearGarageInfo(); };
}
