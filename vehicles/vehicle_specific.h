#pragma once
// The per-model settings of a vehicle: its identity, driver skeletons and seat poses, size, radio
// and driving figures.
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "contracts/i_vehicle_specific.h"
#include "contracts/vehicle_list.h"

namespace Game::Vehicle {

class VehicleSpecific : public engine::Behaviour, public contracts::IVehicleSpecific {
 public:
  static void Bind();
  VehicleList Name = VehicleList::None;
  engine::Handle<engine::Transform> Skeleton;
  engine::Handle<engine::Transform> SkeletonDead;
  engine::Vector3 DriverStatusPosition;
  engine::Vector3 DriverStatusRotation;
  engine::Handle<engine::Transform> PlayerOnlySkeleton;
  engine::Handle<engine::Transform> PlayerOnlyDeadSkeleton;
  engine::Vector3 PlayerDriverStatusPosition;
  engine::Vector3 PlayerDriverStatusRotation;
  float MaxLength = 3;
  float MaxHeight = 2;
  float MaxWidth = 2.5f;
  bool HasRadio = true;
  int EngineTorque = 10000;
  float BrakeTorque = 50;
  int SteerMaxAngle = 60;

  // The seat rig of the player: its own skeleton when it has one, else the shared one.
  engine::Transform* PlayerSkeleton() const {
    return PlayerOnlySkeleton ? PlayerOnlySkeleton.get() : Skeleton.get();
  }
  engine::Transform* PlayerDeadSkeleton() const {
    return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.get() : SkeletonDead.get();
  }

  VehicleList GetName() const override { return Name; }
  engine::Transform* GetPlayerSkeleton() const override { return PlayerSkeleton(); }
  engine::Vector3 GetPlayerDriverStatusPosition() const override { return PlayerDriverStatusPosition; }
  engine::Vector3 GetPlayerDriverStatusRotation() const override { return PlayerDriverStatusRotation; }
};

}  // namespace Game::Vehicle
