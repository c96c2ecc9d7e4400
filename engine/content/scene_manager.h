#pragma once
// Scene management: the scene list, loading by name (single or additive; synchronous loads take
// effect at the end of the frame, asynchronous ones build over several frames with progress),
// unloading, the active scene and the loaded, unloaded and active-scene-changed notifications.
//
// The scene list is the document "scenes.json" in the content folder:
//   {"scenes": [{"name": "Boot", "path": "Scenes/Boot.scene.json"}, ...]}
// Its first entry is the boot scene. A scene document holds {"objects": [...]} (object_document.h).
// A scene whose document is broken is not loaded at all: the error names the file, the object and
// the field, and the scenes loaded before stay as they were.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

struct SceneListEntry {
  std::string name;
  std::string path;  // document path inside the content folder
};

// An asynchronous scene load: progress runs to 0.9 while the scene is built off-world; with
// allowSceneActivation it then takes effect (at the end of a frame) and is done.
class SceneLoadOperation : public AsyncOperation {
 public:
  const std::string& sceneName() const { return name_; }
  // Done, but the scene was not loaded (its document is broken).
  bool failed() const { return failed_; }

 private:
  friend class SceneLoader;
  std::string name_;
  bool failed_ = false;
};

class SceneManager {
 public:
  static const std::vector<SceneListEntry>& sceneList();
  static int sceneCountInBuildSettings() { return static_cast<int>(sceneList().size()); }

  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error in the log) for a name that is not in the scene list.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error in the log) when the scene is not loaded or is the last loaded one.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  static Scene* GetActiveScene();
  // False when the scene is not loaded.
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetSceneAt(int index);
  static int sceneCount();

  // After the scene's objects woke and before their first update.
  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  // With the name of the scene, once its objects are gone.
  static Event<const std::string&>& sceneUnloaded();
  // Previous and new active scene names.
  static Event<const std::string&, const std::string&>& activeSceneChanged();

  // Start-up: loads the first scene of the list at once. False when the list is empty or the
  // scene does not load.
  static bool LoadFirstScene();
};

}  // namespace engine
