#pragma once
// The registry of living hit entities (EntityManager).
#include "core/seam.h"

class HitEntity;

namespace contracts {

class IEntityManager {
 public:
  class Unconnected;
  virtual ~IEntityManager() = default;
  // Adds a living entity.
  virtual void Register(HitEntity* entity) = 0;
  // The entity died: it leaves the living.
  virtual void OnDeath(HitEntity* entity) = 0;
};

class IEntityManager::Unconnected final : public IEntityManager {
 public:
  void Register(HitEntity*) override { Note(); }
  void OnDeath(HitEntity*) override { Note(); }

 private:
  void Note() { core::seam_detail::NotConnected(logged_, "EntityManager", core::seam_detail::Level::Info); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
