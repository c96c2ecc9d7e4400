/*
 * Holds a tab's icon, button and background, and swaps the icon's picture on request, doing
 * nothing while no icon is assigned.
 */
#pragma once
// A tab button of the upgrade screen.
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class StatGroupButton : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> m_Icon;
  engine::Handle<engine::Button> m_Button;
  engine::Handle<engine::Image> m_Background;

  void SetIcon(engine::Sprite* sprite) {
    if (m_Icon) m_Icon->sprite = sprite;
  }
};
