/*
 * Registers the animator type with its saved properties. The controller property is saved as a
 * content path, and two maps translate between paths and loaded controllers, so animators naming
 * the same path share one controller for as long as something holds it.
 */
#include "engine/animation/animation_registration.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/content/resources.h"
#include "engine/serialization/type_registry.h"

namespace engine {

namespace {

struct ControllerCache {
  // Weak, so the cache keeps no controller alive; once the last user lets go, the next request for
  // the path loads it again.
  std::map<std::string, std::weak_ptr<RuntimeAnimatorController>> byPath;
  std::map<const RuntimeAnimatorController*, std::string> pathOf;
};

ControllerCache& Cache() {
  static ControllerCache c;
  return c;
}

std::string ControllerPath(const Animator* a) {
  const auto& c = a->runtimeAnimatorController();
  if (!c) return {};
  auto& cache = Cache();
  auto it = cache.pathOf.find(c.get());
  if (it == cache.pathOf.end()) return {};
  auto known = cache.byPath.find(it->second);
  // pathOf entries outlive their controllers, and a new controller may get an old address. The
  // path counts only if its cached controller is this very object.
  return known != cache.byPath.end() && known->second.lock() == c ? it->second : std::string();
}

void SetControllerPath(Animator* a, const std::string& path) {
  if (path.empty()) {
    a->set_runtimeAnimatorController(nullptr);
    return;
  }
  auto& cache = Cache();
  std::shared_ptr<RuntimeAnimatorController> c = cache.byPath[path].lock();
  if (!c) {
    // Reached only on a cache miss. A path that failed leaves no live entry, so it is checked
    // again and throws each time.
    if (path.find("..") != std::string::npos || path.front() == '/')
      throw std::runtime_error("the controller path '" + path + "' is not inside the content folder");
    c = RuntimeAnimatorController::Load(Resources::FilePath(path + ".json"));
    if (!c) throw std::runtime_error("the animator controller '" + path + "' cannot be loaded");
    cache.byPath[path] = c;
    cache.pathOf[c.get()] = path;
  }
  a->set_runtimeAnimatorController(std::move(c));
}

}  // namespace

void RegisterAnimationTypes() {
  RegisterType<Animator>("Animator")
      .Property("controller", &ControllerPath, &SetControllerPath)
      .Property("applyRootMotion", &Animator::applyRootMotion, &Animator::set_applyRootMotion)
      .Property("speed", &Animator::speed, &Animator::set_speed)
      .Property("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable,
                &Animator::set_keepAnimatorStateOnDisable);
}

}  // namespace engine
