/*
 * Registers the vehicle types with the engine and gives the core a way to clear the garage. The
 * core knows just the IGarageProgress interface; a call through its seam reaches the small adapter
 * here, which passes it on to GarageManager.
 */
#include "vehicles/install.h"

#include "core/seams.h"
#include "engine/serialization/type_registry.h"
#include "vehicles/car_controller.h"
#include "vehicles/drivable_aircraft.h"
#include "vehicles/drivable_bike.h"
#include "vehicles/drivable_helicopter.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/drivable_tank.h"
#include "vehicles/garage_manager.h"
#include "vehicles/simple_wheel_controller.h"
#include "vehicles/vehicle_specific.h"
#include "vehicles/vehicle_status.h"

namespace vehicles {
namespace {
class Progress final : public core::IGarageProgress {
 public:
  void ClearGarageInfo() override { GarageManager::ClearGarageInfo(); }
};
}  // namespace

void Install() {
  using namespace Game::Vehicle;
  engine::RegisterTypes<VehiclePointsContainer, VehicleSpecific, DrivableVehicle, DrivableMotorcycle, DrivableBike,
                        DrivableTank, DrivableHelicopter, DrivableAircraft, SimpleWheelController, VehicleStatus,
                        VehicleController, CarController>();
  // Static because the seam is given its address, which must stay valid after Install returns.
  static Progress progress;
  core::Seam<core::IGarageProgress>::Connect(&progress);
}

}  // namespace vehicles
