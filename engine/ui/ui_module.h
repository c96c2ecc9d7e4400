#pragma once
// The UI's place in the frame: pointer events after input sampling, cross-fades after the
// update hooks, layout and the draw record after the late-update hooks.
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {

class BaseRaycaster;
class EventSystem;
class Graphic;

namespace detail {

class UIModule final : public WorldModule {
 public:
  UIModule();
  ModuleOrder order() const override { return ModuleOrder::UI; }
  void OnInput() override;
  void OnAnimate() override;
  void OnLateFrame() override;

  // Scalers, root rectangles and layout groups of every canvas.
  void Layout();
  void RecordDraw();
  // parentSize: the size of t's parent's rectangle when the caller knows it.
  void RecordTree(Transform* t, float alpha, const Vector2* parentSize);

  template <typename T>
  static void Remove(std::vector<T*>& v, T* x) {
    for (auto& p : v)
      if (p == x) p = nullptr;
    std::erase(v, nullptr);
  }

  std::vector<Canvas*> canvases;
  std::vector<BaseRaycaster*> raycasters;
  std::vector<EventSystem*> eventSystems;
  std::vector<Handle<Graphic>> fading;
  std::vector<UIDrawItem> drawn;
  struct DrawRoot {
    int order;
    Canvas* canvas;
  };
  std::vector<DrawRoot> drawRoots;  // RecordDraw's scratch
};

UIModule& UI();
// Null while the world is being replaced.
UIModule* FindUI();

}  // namespace detail
}  // namespace engine
