#pragma once
// A row of tab buttons (TabController), found on objects.
namespace engine {
class Button;
}

namespace contracts {

class ITabController {
 public:
  virtual ~ITabController() = default;
  virtual void Clear() = 0;
  virtual void Register(engine::Button* button) = 0;
  // Selects tab i (none when outside the row).
  virtual void Select(int i) = 0;
  // The selected tab, -1 for none.
  virtual int Selected() const = 0;
};

}  // namespace contracts
