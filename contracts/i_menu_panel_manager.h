#pragma once
// A screen's panel switcher (MenuPanelManager), found on objects.
namespace engine {
class Animator;
}

namespace contracts {

class IMenuPanelManager {
 public:
  virtual ~IMenuPanelManager() = default;
  // The panel the manager opens first, or null.
  virtual engine::Animator* FirstOpenPanel() const = 0;
  // Closes the open panel and opens the given one.
  virtual void OpenPanel(engine::Animator* panel) = 0;
  // The open panel, or null.
  virtual engine::Animator* CurrentPanel() const = 0;
};

}  // namespace contracts
