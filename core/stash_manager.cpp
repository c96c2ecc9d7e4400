/*
 * Sorts the listed city objects into buckets by the sector they stand in, once at start-up, and
 * afterwards switches whole buckets on or off as the sector manager reports changes. The editing
 * step gathers marked objects into the list that start-up consumes, so it has to run before that.
 * Buckets are not re-sorted: an object that moves later still follows the sector it started in.
 */
#include "core/stash_manager.h"

#include <algorithm>

#include "core/sector_manager.h"
#include "engine/base/log.h"
#include "engine/serialization/type_registry.h"

using engine::GameObject;
using engine::Handle;

StashManager* StashManager::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<StashManager>();
  return instance_.get();
}

void StashManager::Awake() {
  if (!instance_) instance_ = this;
}

// A second manager can exist without being the registered one; its destruction must leave the
// registration alone.
void StashManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void StashManager::Start() {
  SectorManager& sectors = SectorManager::Instance();
  std::vector<int> active = sectors.GetAllActiveSectors();
  for (const auto& h : ObjectsToManage) {
    GameObject* go = h.get();
    if (!go) continue;
    int sector = sectors.GetSector(go->transform()->position());
    objectsMap[sector].emplace_back(go);
    go->SetActive(std::find(active.begin(), active.end(), sector) != active.end());
  }
  // The listeners hold a handle instead of this, so a notification that arrives after the manager
  // is destroyed does nothing.
  Handle<StashManager> self(this);
  sectors.AddOnActivateListener([self](const std::vector<int>& s) {
    if (self) self->SectorsToUnstash(s);
  });
  sectors.AddOnDeactivateListener([self](const std::vector<int>& s) {
    if (self) self->SectorsToStash(s);
  });
  // The buckets hold their own handles by now; clear alone would keep the vector's capacity.
  ObjectsToManage.clear();
  ObjectsToManage.shrink_to_fit();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool active) {
  for (int sector : sectors) {
    auto it = objectsMap.find(sector);
    if (it == objectsMap.end()) continue;
    for (const auto& h : it->second)
      if (GameObject* go = h.get()) go->SetActive(active);
  }
}

std::vector<GameObject*> StashManager::ObjectsIn(int sector) const {
  std::vector<GameObject*> out;
  auto it = objectsMap.find(sector);
  if (it == objectsMap.end()) return out;
  for (const auto& h : it->second)
    if (GameObject* go = h.get()) out.push_back(go);
  return out;
}

void StashManager::UpdateObjects() {
  // Dropping dead handles here also cleans the list of objects deleted since the last collection.
  std::vector<Handle<GameObject>> kept;
  for (const auto& h : ObjectsToManage)
    if (h) kept.push_back(h);
  // An object carrying several CityObject components is taken once.
  std::vector<GameObject*> found;
  if (GameObject* root = RootCity.get())
    for (CityObject* c : root->GetComponentsInChildren<CityObject>(true))
      if (std::find(found.begin(), found.end(), c->gameObject()) == found.end()) found.push_back(c->gameObject());
  int added = 0;
  for (GameObject* go : found) {
    bool listed = std::any_of(kept.begin(), kept.end(), [go](const Handle<GameObject>& h) { return h.get() == go; });
    if (listed) continue;
    kept.emplace_back(go);
    ++added;
  }
  ObjectsToManage = std::move(kept);
  // With three marked objects of which one was already listed, the text starts "Added 2/3".
  engine::Log::Info("Added " + std::to_string(added) + "/" + std::to_string(found.size()) +
                    " Managing objects found. \nManaging objects: " + std::to_string(ObjectsToManage.size()));
}

void StashHelper::UpdateObjects() {
  if (auto* stash = GetComponent<StashManager>()) stash->UpdateObjects();
}

void CityObject::Bind() {
  engine::RegisterType<CityObject>("CityObject");
}

void StashManager::Bind() {
  engine::RegisterType<StashManager>("StashManager")
      .Field("RootCity", &StashManager::RootCity)
      .Field("ObjectsToManage", &StashManager::ObjectsToManage);
}

void StashHelper::Bind() {
  engine::RegisterType<StashHelper>("StashHelper").Method("UpdateObjects", &StashHelper::UpdateObjects);
}
