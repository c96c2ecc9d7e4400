/*
 * Reads the mark with a default of false, so the high level is applied only while the mark isn't
 * set; a benchmark that stored it earlier keeps the level it chose.
 */
#include "core/performance/performance_detecting_manager.h"

#include "core/async_scene_loader.h"
#include "core/profile/base_profile.h"
#include "core/quality/quality_manager.h"
#include "engine/serialization/type_registry.h"

void PerformanceDetectingManager::Start() {
  if (AsyncSceneLoader* loader = AsyncSceneLoader::Instance()) loader->ShowLoading();
  if (!BaseProfile::ResolveValue<bool>("PerformanceDetected", false)) {
    QualityManager::ChangeQuality(QualityManager::HighQualityLevelIndex, true);
    BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
  }
}

void PerformanceDetectingManager::Bind() { engine::RegisterType<PerformanceDetectingManager>("PerformanceDetectingManager"); }
