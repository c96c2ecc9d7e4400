#pragma once
// The scene's factions and the player's standing with them (FactionsManager).
#include "contracts/faction.h"
#include "contracts/relations.h"
#include "core/seam.h"

class HitEntity;

namespace contracts {

class IFactionsManager {
 public:
  class Unconnected;
  virtual ~IFactionsManager() = default;
  virtual void ChangePlayerRelations(Faction faction, Relations relations) = 0;
  virtual void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) = 0;
  // The player hit someone: the victim's faction and its friends think worse of the player.
  virtual void PlayerAttackHuman(HitEntity* victim) = 0;
};

class IFactionsManager::Unconnected final : public IFactionsManager {
 public:
  void ChangePlayerRelations(Faction, Relations) override { Skip(); }
  void ChangeFriendlyFactionsRelation(Faction, Relations) override { Skip(); }
  void PlayerAttackHuman(HitEntity*) override { Skip(); }

 private:
  void Skip() { core::seam_detail::NotConnected(logged_, "FactionsManager", core::seam_detail::Level::Info); }
  core::seam_detail::Notice logged_;
};

}  // namespace contracts
