/*
 * Makes the core module known to the rest of the program. Install first connects the time-stamp
 * seam to a small adapter over DataMaster, then passes the module's components and assets to the
 * engine's type registry. It should run before code uses that seam or content names one of these
 * types.
 */
#include "core/install.h"

#include "core/async_scene_loader.h"
#include "core/bundle/download_bundle_manager.h"
#include "core/bundle/download_bundle_trigger.h"
#include "core/bundle/download_bundle_view_controller.h"
#include "core/dev/clear_prefs_button.h"
#include "core/dev/fps_counter.h"
#include "core/dev/level_reset.h"
#include "core/dev/tests_helper.h"
#include "core/game_event.h"
#include "core/game_manager.h"
#include "core/load_scene_controller.h"
#include "core/main_thread_executer.h"
#include "core/performance/cpu_test.h"
#include "core/performance/fps_test.h"
#include "core/performance/instantiate_test.h"
#include "core/performance/performance_detecting.h"
#include "core/performance/performance_detecting_manager.h"
#include "core/pool_manager.h"
#include "core/props/controlable_object_respawner.h"
#include "core/props/dont_go_through_things.h"
#include "core/props/object_respawner.h"
#include "core/props/pdo_configuration.h"
#include "core/props/pdo_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "core/props/real_fixed_joint.h"
#include "core/props/rigid_body_slow_down.h"
#include "core/props/transform_mover.h"
#include "core/quality/quality_button.h"
#include "core/quality/quality_manager.h"
#include "core/quality/quality_slider.h"
#include "core/quality/waiting_panel_controller.h"
#include "core/sector_manager.h"
#include "core/seams.h"
#include "core/stash_manager.h"
#include "core/time/data_master.h"
#include "engine/serialization/type_registry.h"

namespace core {
namespace {
// Stateless adapter: code that holds only the ITimeStamps interface can have the stored properties
// deleted without depending on DataMaster.
class TimeStamps final : public ITimeStamps {
 public:
  void DeleteAllPropertys() override { DataMaster::DeleteAllPropertys(); }
};
}  // namespace

void Install() {
  // Static, so the object outlives this function: the seam is given its address, and calls through
  // the seam come later. A repeated Install connects the same object again.
  static TimeStamps stamps;
  Seam<ITimeStamps>::Connect(&stamps);
  // A component or asset class added to this module belongs in this list as well. Registration is
  // what makes types, fields and methods available by name; GameEventListener, for example, finds
  // its target methods through the registry and logs an error when none matches.
  engine::RegisterTypes<
      PoolManager,
      SectorManager,
      CityObject,
      StashManager,
      StashHelper,
      MainThreadExecuter,
      GameEvent,
      GameEventListener,
      GameManager,
      AsyncSceneLoader,
      LoadSceneController,
      QualityManager,
      WaitingPanelController,
      QualityButton,
      QualitySlider,
      PerformanceTest,
      FpsTest,
      InstantiateTest,
      CPUTest,
      PerformanceDetecting,
      PerformanceDetectingManager,
      DownloadBundleViewController,
      DownloadBundleManager,
      DownloadBundleTrigger,
      FPSCounter,
      ClearPrefsButton,
      LevelReset,
      TestsHelper,
      PdoConfiguration,
      PDOManager,
      PseudoDynamicObject,
      ObjectRespawner,
      ControlableObjectRespawner,
      DontGoThroughThings,
      RealFixedJoint,
      RigidBodySlowDown,
      TransformMover>();
}

}  // namespace core
