#pragma once
// A row of tab buttons of which one is selected: the selected tab's button is not pressable.
#include <vector>

#include "contracts/i_tab_controller.h"
#include "engine/scene/component.h"
#include "engine/ui/selectable.h"

class TabController : public engine::Behaviour, public contracts::ITabController {
 public:
  void Clear() override {
    tabs_.clear();
    selected_ = -1;
  }
  void Register(engine::Button* button) override { tabs_.emplace_back(button); }
  // Selects tab i (none when outside the row).
  void Select(int i) override {
    selected_ = i >= 0 && i < static_cast<int>(tabs_.size()) ? i : -1;
    for (size_t t = 0; t < tabs_.size(); ++t)
      if (engine::Button* b = tabs_[t].get()) b->set_interactable(static_cast<int>(t) != selected_);
  }
  int Selected() const override { return selected_; }
  int Count() const { return static_cast<int>(tabs_.size()); }

 private:
  std::vector<engine::Handle<engine::Button>> tabs_;
  int selected_ = -1;
};
