#pragma once
// The game scene's flags: debug output and the robot-form game.
#include <vector>

#include "engine/scene/world.h"

class GameManager : public engine::Behaviour {
 public:
  static void Bind();
  // When on, many components log their debug traces.
  static inline bool ShowDebugs = false;

  bool IsTransformersGame = false;
  // The control types (ControlsType values, camera/controls_type.h) that count as robot forms.
  std::vector<int> TransformationTypes;

  // The registered manager, else the first one found in the loaded scenes (remembered); null
  // when there is none.
  static GameManager* Instance();

  void Awake() override;
  // Allows interstitials and shows the banner.
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameManager> instance_;
};
