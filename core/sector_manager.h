#pragma once
// A square grid of sectors centred on the manager. It follows the viewer (the main camera) and
// keeps the active sectors around it, telling listeners which sectors became active and which
// stopped being active.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/slow_update_proc.h"
#include "engine/scene/world.h"

class SectorManager : public engine::Behaviour {
 public:
  static void Bind();
  using SectorStatusChange = std::function<void(const std::vector<int>&)>;

  static constexpr float VelocityEpsilon = 0.1f;
  static constexpr float ExtraSectorsAtVelocity = 15.0f;

  // Settings (from the scene).
  float SectorUpdateTime = 2.0f;
  float SectorUpdateTimeSpeedFactor = 0.2f;
  float SectorSize = 100.0f;
  int SectorLineCount = 10;
  bool IsDebug = false;
  // The viewer; when not set, the object tagged "MainCamera" is found and remembered.
  engine::Handle<engine::Transform> dynamicWorldCenter;

  SectorManager() = default;
  SectorManager(const SectorManager& o);

  // The registered manager; throws "SectorManager is not initialized" when there is none.
  static SectorManager& Instance();
  static SectorManager* instance() { return instance_.get(); }

  engine::Vector3 StartPoint() const;
  engine::Vector3 EndPoint() const;

  // The sector of a world position; -1 outside the grid (logged unless exactly on a far edge).
  int GetSector(engine::Vector3 position) const;
  int SectorByCoords(int x, int z) const;
  void GetSectorCoords(int sector, int& x, int& z) const;
  engine::Vector3 GetSectorCenter(int sector) const;
  float DistanceInSectors(int a, int b) const;
  // The sectors around centre (those inside the grid), centre last; empty for an invalid index.
  std::vector<int> GetAroundSectors(int centre) const;
  // The active set followed by the viewer's sector.
  std::vector<int> GetAllActiveSectors() const;
  // Appends the active set and the viewer's sector to list (not cleared).
  void GetAllActiveSectorsNonAlloc(std::vector<int>& list) const;
  bool IsInActiveSector(engine::Vector3 position) const;

  void AddOnActivateListener(SectorStatusChange callback);
  void AddOnDeactivateListener(SectorStatusChange callback);

  // At the next update every active sector is deactivated; one update later the block around
  // the viewer is activated again.
  void PlayerDieEvent() { refreshSectors = true; }

  engine::Vector3 DynamicWorldCenter() const;
  float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2.0f : SectorSize; }
  bool IsExtraSectors() const { return dynamicCenterVelocity.magnitude() > ExtraSectorsAtVelocity; }
  float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }

  // Inspection.
  int ViewerSector() const { return viewerSector; }
  const std::vector<int>& ActiveSectors() const { return activeSectors; }
  engine::Vector3 DynamicCenterVelocity() const { return dynamicCenterVelocity; }
  const SlowUpdateProc* UpdateProc() const { return sectorUpdateProc.get(); }
  const std::vector<int>& DebugActiveSectors() const { return debugActiveSectors; }
  const std::vector<int>& DebugDeactiveSectors() const { return debugDeactiveSectors; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // One update of the active set (the timer's callback).
  void SectorStatusUpdate();

 private:
  // warn: log once when there is no main camera.
  engine::Transform* Viewer(bool warn);

  std::vector<SectorStatusChange> activateSectors;
  std::vector<SectorStatusChange> deactivateSectors;
  std::unique_ptr<SlowUpdateProc> sectorUpdateProc;
  int viewerSector = -1;
  std::vector<int> activeSectors;
  std::vector<int> debugActiveSectors;
  std::vector<int> debugDeactiveSectors;
  engine::Vector3 dynamicCenterVelocity;
  engine::Vector3 dynamicWorldCenterOld;
  bool refreshSectors = false;
  bool viewerMissingLogged_ = false;
  bool haveOldCenter_ = false;  // dynamicWorldCenterOld holds a viewer position

  static inline engine::Handle<SectorManager> instance_;
};

// The text form of a position in log lines, "(x.xx, y.yy, z.zz)".
std::string PositionText(engine::Vector3 v);
