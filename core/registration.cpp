/*
 * Enters the core components and assets in the engine's type registry, pairing each text name with
 * a class and its members. The quality components are not among them; each of those has its own
 * Bind.
 */
#include "core/registration.h"

#include "core/async_scene_loader.h"
#include "core/game_event.h"
#include "core/game_manager.h"
#include "core/load_scene_controller.h"
#include "core/main_thread_executer.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "core/stash_manager.h"
#include "engine/serialization/type_registry.h"

namespace core {

// The compiler checks the member pointers but not the strings. Renaming a member breaks the build
// here, while changing a string builds and leaves documents that use the old name without a match.
// A new member stays out of the registry until it is added to its chain.
void RegisterTypes() {
  using engine::RegisterType;
  RegisterType<PoolManager>("PoolManager").Field("IsDebug", &PoolManager::IsDebug);
  RegisterType<SectorManager>("SectorManager")
      .Field("SectorUpdateTime", &SectorManager::SectorUpdateTime)
      .Field("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor)
      .Field("SectorSize", &SectorManager::SectorSize)
      .Field("SectorLineCount", &SectorManager::SectorLineCount)
      .Field("IsDebug", &SectorManager::IsDebug);
  // Registered by name alone, so this entry exposes no members.
  RegisterType<CityObject>("CityObject");
  RegisterType<StashManager>("StashManager")
      .Field("RootCity", &StashManager::RootCity)
      .Field("ObjectsToManage", &StashManager::ObjectsToManage);
  // Exposes a method and no fields, which is enough for a call list to bind it.
  RegisterType<StashHelper>("StashHelper").Method("UpdateObjects", &StashHelper::UpdateObjects);
  RegisterType<MainThreadExecuter>("MainThreadExecuter").Field("RunsPerFrame", &MainThreadExecuter::RunsPerFrame);
  RegisterType<GameEvent>("GameEvent");
  RegisterType<GameEventListener>("GameEventListener")
      .Field("Event", &GameEventListener::Event)
      .Field("Response", &GameEventListener::Response);
  RegisterType<GameManager>("GameManager")
      .Field("IsTransformersGame", &GameManager::IsTransformersGame)
      .Field("TransformationTypes", &GameManager::TransformationTypes);
  // The registered names include the m_ prefix, so documents must spell it too.
  RegisterType<AsyncSceneLoader>("AsyncSceneLoader")
      .Field("m_Slider", &AsyncSceneLoader::m_Slider)
      .Field("m_Panel", &AsyncSceneLoader::m_Panel);
  RegisterType<LoadSceneController>("LoadSceneController")
      .Field("SceneToLoad", &LoadSceneController::SceneToLoad)
      .Field("MenuState", &LoadSceneController::MenuState)
      .Field("buttonMode", &LoadSceneController::buttonMode)
      .Field("Loader", &LoadSceneController::Loader)
      .Field("Delay", &LoadSceneController::Delay)
      .Method("Load", &LoadSceneController::Load);
}

}  // namespace core
