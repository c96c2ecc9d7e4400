#pragma once
// Hides the static city objects of inactive sectors and shows them when their sector becomes
// active again.
#include <unordered_map>
#include <vector>

#include "engine/scene/world.h"

// Marks an object under the city root as managed by the stash.
class CityObject : public engine::Component {
 public:
  static void Bind();
};

class StashManager : public engine::Behaviour {
 public:
  static void Bind();
  engine::Handle<engine::GameObject> RootCity;
  // Prepared offline (UpdateObjects); released after start-up.
  std::vector<engine::Handle<engine::GameObject>> ObjectsToManage;

  // The registered manager, else the first one found in the loaded scenes (remembered); null when
  // there is none.
  static StashManager* Instance();

  // Activate / deactivate every managed object of those sectors.
  void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
  void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }

  // Collection (an editing step): appends the objects marked CityObject under RootCity that are
  // not listed yet, keeping the listed ones in their order.
  void UpdateObjects();

  // Inspection: the managed objects of a sector.
  std::vector<engine::GameObject*> ObjectsIn(int sector) const;

  void Awake() override;
  // Files the objects by sector, shows those of the active sectors and starts listening.
  void Start() override;
  void OnDestroy() override;

 private:
  void ToggleSectorsObjects(const std::vector<int>& sectors, bool active);
  std::unordered_map<int, std::vector<engine::Handle<engine::GameObject>>> objectsMap;
  static inline engine::Handle<StashManager> instance_;
};

// Editing aid: re-collects the managed objects of the StashManager on its own object.
class StashHelper : public engine::Behaviour {
 public:
  static void Bind();
  void UpdateObjects();
};
