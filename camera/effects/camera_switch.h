#pragma once
// A development aid: cycles through a set of objects (cameras), one active at a time, and shows
// the current one's name.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Game::Character::CameraEffects {

class CameraSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::GameObject>> objects;
  int currentActiveObject = 0;
  engine::Handle<engine::Text> text;

  // The next object of the set (the first after the last) becomes the only active one.
  void NextCamera();

  void OnEnable() override;

 private:
  void ShowName();
};

}  // namespace Game::Character::CameraEffects
