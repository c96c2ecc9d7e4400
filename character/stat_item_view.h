#pragma once
// One statistic's row on the upgrade screen: picture, name, progress of spent points and the
// raise button with its plus sign.
#include <string>

#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class StatItemView : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> m_Icon;
  engine::Handle<engine::Slider> m_ProgressBar;
  engine::Handle<engine::Text> m_NameLabel;
  engine::Handle<engine::Image> m_PlusBackground;
  engine::Handle<engine::Button> m_RaiseButton;

  void SetIcon(engine::Sprite* sprite);
  // The translated text of the key.
  void SetName(const std::string& key);
  void SetColorPlus(engine::Color color);
  // The progress bar runs from 0 to n.
  void SetMaxProgress(int n);
  void SetProgress(int n);
  // Shows or hides the plus sign.
  void SetActivePlus(bool on);
};
