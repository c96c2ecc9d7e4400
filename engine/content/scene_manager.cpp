/*
 * Loads, unloads and switches the scenes listed in scenes.json. Load and unload requests are only
 * queued; each world's SceneLoader works them off at the end of a frame: synchronous loads first,
 * then one step of the front asynchronous load, then unloads. A load parses its document, creates
 * all roots and sets their fields outside any scene, and only a complete build is committed, so a
 * broken document leaves the open scenes as they are. SetActiveScene and LoadFirstScene act at
 * once.
 */
#include "engine/content/scene_manager.h"

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/content/object_document.h"
#include "engine/content/resources.h"
#include "engine/serialization/json.h"

namespace engine {
namespace {

// Objects and components built per frame by an asynchronous load.
constexpr size_t kBuildStepsPerFrame = 256;

// root records which data folder the entries came from. loaded is separate because an empty list
// is also a cached result: a failed read is not repeated until the data root changes.
struct SceneListCache {
  std::string root;
  bool loaded = false;
  std::vector<SceneListEntry> entries;
};

SceneListCache& ListCache() {
  static SceneListCache c;
  return c;
}

// All or nothing: one bad entry logs an error and gives an empty list, even when earlier entries
// were valid.
std::vector<SceneListEntry> ReadSceneList() {
  std::vector<SceneListEntry> out;
  std::string file = Resources::FilePath("scenes.json");
  std::string text, error;
  if (!Resources::ReadContentFile("scenes.json", text, error)) {
    Log::Error(file + ": the scene list cannot be read (" + error + ")");
    return out;
  }
  auto json = ParseJson(text, error);
  if (!json) {
    Log::Error(file + ": " + error);
    return out;
  }
  auto fail = [&](const std::string& what) {
    Log::Error(file + ": " + what);
    return std::vector<SceneListEntry>{};
  };
  if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array())
    return fail("expected {\"scenes\": [...]}");
  const Json& list = (*json)["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    std::string where = "scenes[" + std::to_string(i) + "]";
    // Presence is tested before the values are looked at, and the size test rejects entries with
    // additional members.
    if (!e.is_object() || !e.contains("name") || !e.contains("path") || !e["name"].is_string() ||
        !e["path"].is_string() || e.size() != 2)
      return fail(where + ": expected {\"name\": text, \"path\": text}");
    SceneListEntry entry{e["name"].get<std::string>(), e["path"].get<std::string>()};
    if (!Resources::IsContentPath(entry.path))
      return fail(where + ": the path '" + entry.path + "' is not a path inside the content folder");
    // Names must be unique because FindEntry looks scenes up by name and stops at the first match.
    for (const auto& prev : out)
      if (prev.name == entry.name) return fail(where + ": the scene name '" + entry.name + "' appears twice");
    out.push_back(std::move(entry));
  }
  return out;
}

// The pointer leads into the cached list and holds only until the list is read again after a
// change of data root. QueueLoad copies the entry for that reason.
const SceneListEntry* FindEntry(const std::string& name) {
  for (const auto& e : SceneManager::sceneList())
    if (e.name == name) return &e;
  return nullptr;
}

void LogUnknownScene(const std::string& name) {
  Log::Error("Scene '" + name + "' is not in the scene list (" + Resources::FilePath("scenes.json") + ")");
}

}  // namespace

// Pending loads and unloads of the current world; they take effect at the end of a frame.
class SceneLoader final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::SceneLoading; }
  // State of one load between calls of Step. nextRoot counts the roots already moved out of doc,
  // whose array keeps its length so that Progress can still use it.
  struct Load {
    SceneListEntry entry;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoadOperation> op;  // null for a synchronous load
    std::string file;
    std::unique_ptr<ObjectDocumentBuild> build;
    std::optional<Json> doc;
    size_t nextRoot = 0;
    bool parsed = false;
    bool failed = false;
  };
  // Keeps the handle, not the scene pointer: a load committed earlier in the same end of frame may
  // already have closed the scene.
  struct Unload {
    int handle;
    std::shared_ptr<AsyncOperation> op;
  };

  Event<Scene&, LoadSceneMode> loaded;
  Event<const std::string&> unloaded;
  Event<const std::string&, const std::string&> activeChanged;

  void QueueLoad(const SceneListEntry& entry, LoadSceneMode mode, std::shared_ptr<SceneLoadOperation> op) {
    auto l = std::make_unique<Load>();
    l->entry = entry;
    l->mode = mode;
    l->op = std::move(op);
    l->file = Resources::FilePath(entry.path);
    // The operation decides the queue, so a null one makes the load synchronous.
    if (l->op)
      async_.push_back(std::move(l));
    else
      sync_.push_back(std::move(l));
  }
  std::shared_ptr<SceneLoadOperation> NewOperation(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    return op;
  }
  void QueueUnload(Scene* s, std::shared_ptr<AsyncOperation> op) { unloads_.push_back({s->handle(), std::move(op)}); }

  // Builds the whole scene now and commits it; false when the document is broken.
  bool LoadNow(Load& l) {
    // With an unlimited budget, Step runs from parsing through to the last field without pausing.
    while (!Step(l, SIZE_MAX)) {
    }
    if (l.failed) return false;
    Commit(l);
    return true;
  }

  void OnEndOfFrame() override {
    // Lets go of the operations that finished at the previous end of frame.
    retired_.clear();
    // Synchronous loads, in the order asked.
    auto sync = std::move(sync_);
    sync_.clear();
    // Works on a moved-out list, so a LoadScene called by a hook or event handler during a commit
    // is queued for the next frame and does not disturb this loop.
    for (auto& l : sync) LoadNow(*l);
    // The asynchronous load at the front advances one step per frame.
    if (!async_.empty()) {
      // Only the front load advances. A finished one with allowSceneActivation off stays there,
      // and the loads behind it wait; Step simply reports it complete again each frame.
      Load& l = *async_.front();
      bool built = Step(l, kBuildStepsPerFrame);
      if (built) {
        if (l.failed) {
          Finish(l, true);
        } else if (l.op->allowSceneActivation) {
          // Commit comes before Finish, so the scene is in place when the operation completes.
          Commit(l);
          Finish(l, false);
        }
      }
    }
    auto unloads = std::move(unloads_);
    unloads_.clear();
    // Unloads come last, after this frame's loads have been committed.
    for (auto& u : unloads) DoUnload(u);
  }

 private:
  // Advances the off-world build; true when it is complete (or failed).
  bool Step(Load& l, size_t budget) {
    if (l.failed) return true;
    if (!l.parsed) {
      l.parsed = true;
      std::string text, error;
      if (!Resources::ReadContentFile(l.entry.path, text, error)) return Failed(l, l.file + ": the scene document cannot be read (" + error + ")");
      l.doc = ParseJson(text, error);
      if (!l.doc) return Failed(l, l.file + ": " + error);
      if (!l.doc->is_object()) return Failed(l, l.file + ": expected {\"objects\": [...]}");
      for (auto it = l.doc->begin(); it != l.doc->end(); ++it)
        if (it.key() != "objects") return Failed(l, l.file + ": unknown member \"" + it.key() + "\" of a scene");
      if (!l.doc->contains("objects") || !(*l.doc)["objects"].is_array())
        return Failed(l, l.file + ": expected {\"objects\": [...]}");
      l.build = std::make_unique<ObjectDocumentBuild>(l.file);
      Progress(l);
      // Parsing takes a whole step of its own in an asynchronous load; a synchronous one goes
      // straight on.
      if (budget != SIZE_MAX) return false;
    }
    Json& objects = (*l.doc)["objects"];
    size_t used = 0;
    // Each root costs one step, whatever its number of children. With 300 roots and a budget of
    // 256, the first call parses, the second adds 256 roots, and the third adds 44 and sets the
    // fields of up to 212 components.
    while (l.nextRoot < objects.size() && used < budget) {
      if (!l.build->AddRoot(std::move(objects[l.nextRoot++]))) return Failed(l, l.build->error());
      ++used;
    }
    // No fields are set until every root exists, because a reference by path may point into a
    // later root.
    if (l.nextRoot < objects.size()) {
      Progress(l);
      return false;
    }
    // When the last roots use up the budget exactly, the fields wait for the next call.
    if (used < budget) {
      if (!l.build->ApplyFields(budget - used)) return Failed(l, l.build->error());
    }
    Progress(l);
    return l.build->fieldsDone();
  }

  void Progress(Load& l) {
    if (!l.op || !l.doc) return;
    size_t roots = (*l.doc)["objects"].size();
    size_t total = roots + (l.build ? l.build->componentCount() : 0);
    size_t done = l.nextRoot + (l.build ? l.build->appliedCount() : 0);
    // With 10 roots, 4 of them built and 6 components known, f is 4 / 16 = 0.25, halved to 0.125,
    // and 0.1125 is reported. An empty scene counts as done. The factor 0.9 keeps the last tenth
    // for the time after the build.
    float f = total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
    // Components are only known once every root is built.
    if (l.nextRoot < roots) f *= 0.5f;
    l.op->SetProgress(0.9f * f);
  }

  // Returns true so that Step can end with it: a failed load is a finished one. The log line must
  // come before the resets, because error may refer to the string inside l.build.
  bool Failed(Load& l, const std::string& error) {
    Log::Error(error);
    l.failed = true;
    l.build.reset();
    l.doc.reset();
    return true;
  }

  void Finish(Load& l, bool failed) {
    // keep holds the load alive after it leaves the queue, since l still refers to it below.
    auto keep = std::move(async_.front());
    async_.pop_front();
    // Set before Complete, so code that reacts to completion already sees the outcome.
    l.op->failed_ = failed;
    l.op->Complete();
    // Kept one more frame: a waiting routine reads it when it resumes.
    retired_.push_back(l.op);
  }

  void Commit(Load& l) {
    World& w = World::Current();
    // Release must precede the reset, or the destructor of the build would destroy the roots.
    std::vector<GameObject*> roots = l.build->Release();
    l.build.reset();
    l.doc.reset();
    // Name and handle are copied because the scene they come from may be closed below.
    std::string previous = w.activeScene() ? w.activeScene()->name() : std::string();
    int previousHandle = w.activeScene() ? w.activeScene()->handle() : 0;
    if (l.mode == LoadSceneMode::Single) {
      for (Scene* s : w.loadedScenes()) {
        std::string name = s->name();
        w.CloseScene(s);
        unloaded.Invoke(name);
      }
    }
    Scene* scene = w.CreateScene(l.entry.name, l.entry.path);
    if (l.mode == LoadSceneMode::Single) {
      // The new scene becomes active before the objects join it, so any code that Adopt runs
      // already finds it active.
      w.SetActiveScene(scene);
      w.ResetTimeSinceLevelLoad();
    }
    Instantiator::Adopt(roots, *scene);
    // Compares handles, as the old scene may be gone. An additive load that leaves the active
    // scene unchanged raises no event here.
    if (w.activeScene() && w.activeScene()->handle() != previousHandle)
      activeChanged.Invoke(previous, w.activeScene()->name());
    // Raised last, and only if the scene is still loaded after Adopt and the activeChanged
    // handlers have run.
    if (scene->isLoaded()) loaded.Invoke(*scene, l.mode);
  }

  // If the handle matches no loaded scene, nothing is closed and no event is raised, but the
  // operation still completes, so a waiting caller is released.
  void DoUnload(Unload& u) {
    World& w = World::Current();
    Scene* target = nullptr;
    for (Scene* s : w.loadedScenes())
      if (s->handle() == u.handle) target = s;
    if (target) {
      std::string name = target->name();
      // Name and active state are noted before the close, as the events need them afterwards.
      bool wasActive = w.activeScene() == target;
      w.CloseScene(target);
      unloaded.Invoke(name);
      if (wasActive && w.activeScene()) activeChanged.Invoke(name, w.activeScene()->name());
    }
    u.op->Complete();
    retired_.push_back(u.op);
  }

  std::vector<std::unique_ptr<Load>> sync_;
  std::deque<std::unique_ptr<Load>> async_;
  std::vector<Unload> unloads_;
  std::vector<std::shared_ptr<AsyncOperation>> retired_;
};

namespace {
SceneLoader& Loader() { return World::Current().Module<SceneLoader>(); }
}  // namespace

// Read on first use and again when the data root differs from the cached one. The result refers to
// the cache itself, so a later reread replaces its content.
const std::vector<SceneListEntry>& SceneManager::sceneList() {
  SceneListCache& c = ListCache();
  if (!c.loaded || c.root != Resources::dataRoot()) {
    c.root = Resources::dataRoot();
    c.entries = ReadSceneList();
    c.loaded = true;
  }
  return c.entries;
}

// The current scenes stay as they are until the end of the frame. An unknown name is logged and
// queues nothing.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  const SceneListEntry* e = FindEntry(name);
  if (!e) {
    LogUnknownScene(name);
    return;
  }
  Loader().QueueLoad(*e, mode, nullptr);
}

// Gives null for an unknown name, so callers must check before waiting on it. The queue and the
// caller share the operation, through which the caller can hold back activation.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  const SceneListEntry* e = FindEntry(name);
  if (!e) {
    LogUnknownScene(name);
    return nullptr;
  }
  auto op = Loader().NewOperation(name);
  Loader().QueueLoad(*e, mode, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  World& w = World::Current();
  bool loadedNow = false;
  // The pointer is only compared until it is found among the loaded scenes, so null, as from an
  // unknown name, ends in the error below.
  for (Scene* s : w.loadedScenes()) loadedNow |= s == scene;
  if (!loadedNow) {
    Log::Error("Unload: no such loaded scene");
    return nullptr;
  }
  if (w.loadedScenes().size() <= 1) {
    Log::Error("Unloading the last loaded scene '" + scene->name() + "' is not supported; load another scene instead");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Loader().QueueUnload(scene, op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

// Takes effect at once, unlike loads and unloads. Choosing the scene that is already active
// succeeds without raising the event.
bool SceneManager::SetActiveScene(Scene* scene) {
  World& w = World::Current();
  bool loadedNow = false;
  for (Scene* s : w.loadedScenes()) loadedNow |= s == scene;
  if (!loadedNow) {
    Log::Error("Only a loaded scene can be made the active one");
    return false;
  }
  Scene* old = w.activeScene();
  if (old == scene) return true;
  std::string previous = old ? old->name() : std::string();
  w.SetActiveScene(scene);
  Loader().activeChanged.Invoke(previous, scene->name());
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return World::Current().FindScene(name); }

Scene* SceneManager::GetSceneAt(int index) {
  // An index outside 0 to count - 1 gives null.
  auto scenes = World::Current().loadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)];
}

int SceneManager::sceneCount() { return static_cast<int>(World::Current().loadedScenes().size()); }

// The events belong to the loader of the current world, so a handler added here hears only that
// world's changes.
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Loader().loaded; }
Event<const std::string&>& SceneManager::sceneUnloaded() { return Loader().unloaded; }
Event<const std::string&, const std::string&>& SceneManager::activeSceneChanged() { return Loader().activeChanged; }

bool SceneManager::LoadFirstScene() {
  const auto& list = sceneList();
  if (list.empty()) {
    Log::Error("The scene list " + Resources::FilePath("scenes.json") + " has no scene to start with");
    return false;
  }
  // Skips the queue: the load lives on the stack, has no operation and is committed before the
  // return. False means an empty list or a broken first scene, already logged.
  SceneLoader::Load l;
  l.entry = list.front();
  l.mode = LoadSceneMode::Single;
  l.file = Resources::FilePath(l.entry.path);
  return Loader().LoadNow(l);
}

}  // namespace engine
