#pragma once
// The world: every live object, the scenes, the clock and the frame loop.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/base/log.h"

namespace engine {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;
  const std::string& path() const { return path_; }

 private:
  friend class World;
  friend class Transform;
  friend class GameObject;
  friend class Instantiator;
  std::string name_;
  std::string path_;
  int handle_ = 0;
  bool loaded_ = true;
  std::deque<GameObject*> roots_;  // cheap to remove from either end (unloads go front to back)
};

// The frame, in order (World::Step):
//   Start hooks of behaviours that have not started yet;
//   fixed steps (as many as the elapsed scaled time holds): FixedUpdate hooks, the modules'
//     OnFixedStep (simulation, then contact callbacks), routines waiting for the fixed update;
//   the modules' OnInput (input sampling), the main-thread queue;
//   Start hooks, Update hooks by execution order, routines waiting for the next frame, delayed calls;
//   the modules' OnAnimate; LateUpdate hooks; the modules' OnLateFrame (layout, drawing);
//   routines waiting for the end of the frame; deferred destroys; the modules' OnEndOfFrame.
//
// Within a phase the modules run in this one order; one entry per engine module, so the order
// never depends on which module was created first. A new module takes its place in this list.
enum class ModuleOrder : int {
  ScriptedPlay,  // scripted play's virtual button presses (app/), read by this frame's sampling
  Input,         // samples devices and injected input
  DesktopControls,  // keyboard and mouse into the virtual axes and buttons (app/), after sampling
  Navigation,    // moves agents before animation reads their velocity
  Physics,       // the simulation of the fixed step
  Animation,     // animators and root motion
  Audio,         // listener and sources (input: pause; late frame: positions and volumes)
  Particles,     // particle simulation
  UI,            // event system (input), canvas tweens and layout (animate, late frame)
  Tween,         // tweens of values
  DebugGui,      // the debug GUI's command list
  SceneLoading,  // scene loads take effect
  Render,        // cameras and renderers: recording, then trails at the end of the frame
  DesktopDraw,   // the window's drawing
  Resources,     // loaded resources (no phase)
  VirtualInput,  // the virtual axes and buttons (no phase)
  Extension,     // a module from outside the engine (a tool, a test probe): after the engine's
};

// Engine parts that run at fixed points of the frame (physics, animation, input, UI, audio, scene
// loading). Created on first use through World::Module<T>() and dropped with the world.
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  // After the fixed-update hooks of one fixed step (simulation, then contact callbacks).
  virtual void OnFixedStep() {}
  // Input sampling, before the update hooks.
  virtual void OnInput() {}
  // After update hooks, routines and delayed calls.
  virtual void OnAnimate() {}
  // After the late-update hooks: camera and UI layout, drawing or recording.
  virtual void OnLateFrame() {}
  // After end-of-frame routines and deferred destroys (scene loads take effect here).
  virtual void OnEndOfFrame() {}
  // A game object is about to be destroyed (its components still exist).
  virtual void OnObjectDestroyed(GameObject& go) {}
  // The module's place in ModuleOrder.
  virtual ModuleOrder order() const = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The process-wide world; Reset drops every object and module and starts afresh (tests).
  static World& Current();
  static void Reset();

  // Runs one frame with the given real frame time in seconds.
  void Step(float realDeltaTime);
  // Runs n frames of dt each.
  void Run(int frames, float dt);

  // Scenes.
  Scene* CreateScene(const std::string& name, const std::string& path = "");
  void SetActiveScene(Scene* s);
  Scene* activeScene() const { return activeScene_; }
  std::vector<Scene*> loadedScenes() const;
  Scene* FindScene(const std::string& name) const;
  // Destroys a scene's objects at once and forgets it.
  void CloseScene(Scene* s);
  Scene* dontDestroyScene() const { return dontDestroy_; }
  void MoveToScene(GameObject* root, Scene* s);
  void ResetTimeSinceLevelLoad() { timeSinceLevelLoad_ = 0; }

  // Every root object of the loaded scenes, kept-across-loads ones last.
  void CollectRoots(std::vector<GameObject*>& out) const;

  // Modules.
  template <typename T>
  T& Module() {
    static const size_t slot = NewModuleSlot();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) return static_cast<T&>(*moduleSlots_[slot]);
    auto it = modules_.find(typeid(T));
    if (it == modules_.end()) {
      auto m = std::make_unique<T>();
      AddModule(typeid(T), std::move(m));
      it = modules_.find(typeid(T));
    }
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = it->second.get();
    return static_cast<T&>(*it->second);
  }
  template <typename T>
  T* FindModule() const {
    auto it = modules_.find(typeid(T));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Application events.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Clock state (read through Time).
  struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
    double time = 0, fixedTime = 0, unscaledTime = 0, realtime = 0, fixedUnscaledTime = 0;
    float timeScale = 1, maximumDeltaTime = 1.0f / 3.0f, smoothDeltaTime = 0;
    int frameCount = 0;
    bool inFixed = false;
    double accumulator = 0;
  };
  Clock& clock() { return clock_; }
  float timeSinceLevelLoad() const { return static_cast<float>(timeSinceLevelLoad_); }

  // Internal: used by objects and routines.
  void Register(GameObject* go);
  void Unregister(GameObject* go);
  void AddBehaviour(Behaviour* b);
  void RemoveBehaviour(Behaviour* b);
  // Run OnEnable / OnDisable once per transition, keeping start and routine bookkeeping.
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);
  uint64_t routinePass() const { return routinePass_; }
  // Destroyed objects and components stay allocated (dead, handles empty) until the end of the
  // frame, so raw pointers held by a running hook or loop never dangle.
  void RetireComponent(std::unique_ptr<Component> c);
  void FreeRetired();
  void ScheduleDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  Coroutine StartRoutine(Behaviour* owner, Routine&& r);
  void StopRoutine(uint64_t id);
  void StopRoutines(Behaviour* owner);
  bool IsRunning(uint64_t id) const;
  uint64_t AddInvoke(Behaviour* owner, std::string method, std::function<void()> fn, float delay, float rate);
  void CancelInvokes(Behaviour* owner, std::string_view method, uint64_t id, bool all);
  bool HasInvokes(const Behaviour* owner, std::string_view method, bool any) const;
  size_t routineCount() const { return routines_.size(); }
  size_t objectCount() const { return objects_.size(); }

  // Hook calls guarded against exceptions.
  template <typename F>
  static void Guard(const Object* ctx, F&& f);

 private:
  void AddModule(std::type_index t, std::unique_ptr<WorldModule> m);
  void MergePendingBehaviours();
  void RunStarts();
  void RunFixedStep();
  // Runs one hook (flag: the Behaviour hook bit) on every started, enabled and active behaviour.
  void RunHook(int list, uint8_t flag, void (Behaviour::*hook)());
  template <typename F>
  void ForActiveBehaviours(F&& f);
  void StepRoutines(WaitKind phase);
  void Resume(detail::RoutineState& s);
  void RunInvokes();
  void RunDeferredDestroys();
  void CompactBehaviours();
  template <typename F>
  void ForModules(F&& f);
  void DestroyObjectTree(GameObject* go);
  void DestroyHooks(GameObject* go);
  std::vector<Behaviour*> behaviourScratch_;

  struct PendingDestroy {
    std::shared_ptr<detail::Life> life;
    double at;
  };
  struct Invocation {
    uint64_t id;
    Behaviour* owner;
    std::shared_ptr<detail::Life> life;
    std::string method;
    std::function<void()> fn;
    double at;
    float rate;  // < 0: once
    bool cancelled = false;
  };

  Clock clock_;
  double timeSinceLevelLoad_ = 0;
  bool quit_ = false;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* dontDestroy_ = nullptr;
  int nextSceneHandle_ = 1;
  // Objects are owned here; roots are found through their transforms.
  std::vector<std::unique_ptr<GameObject>> objects_;  // each knows its slot
  bool Owns(const GameObject* go) const;
  std::unique_ptr<GameObject> TakeObject(GameObject* go);

 public:
  struct BehaviourEntry {
    int order;
    uint64_t seq;
    Behaviour* b;  // null once removed; compacted between passes
  };

 private:
  std::vector<BehaviourEntry> behaviours_;  // sorted by (order, seq)
  // Per hook (update, fixed update, late update): started behaviours not yet found idle.
  static constexpr int kHookLists = 3;
  std::vector<BehaviourEntry> hookLists_[kHookLists];
  std::vector<Behaviour*> startedPending_;  // started since the last merge
  std::vector<BehaviourEntry> mergeScratch_;
  std::vector<Behaviour*> pendingBehaviours_;
  std::vector<Behaviour*> unstarted_;
  std::vector<Behaviour*> startBatch_;
  std::vector<std::unique_ptr<Component>> retiredComponents_;
  std::vector<std::unique_ptr<GameObject>> retiredObjects_;
  uint64_t routinePass_ = 0;
  int iterating_ = 0;
  void Teardown();
  bool behavioursDirty_ = false;
  uint64_t nextSeq_ = 1;
  std::vector<std::unique_ptr<detail::RoutineState>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<Invocation> invokes_;
  uint64_t nextInvokeId_ = 1;
  std::vector<PendingDestroy> pendingDestroys_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldModule>> modules_;
  // Modules by a number given to each module type on first use, found without hashing its name.
  static size_t NewModuleSlot();
  std::vector<WorldModule*> moduleSlots_;
  std::vector<WorldModule*> moduleOrder_;
  friend class GameObject;
  friend class Scene;
};

}  // namespace engine

namespace engine {
template <typename F>
void World::Guard(const Object* ctx, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(e, ctx);
  } catch (...) {
    Log::Exception("unknown exception", Log::StackText(1), ctx);
  }
}
}  // namespace engine
