#pragma once
// How many cameras draw the view and which fraction of the total view distance each one covers,
// nearest first.
#include <vector>

#include "engine/content/assets.h"

namespace Game::Character {

class MultiCamerasConfig : public engine::DataAsset {
 public:
  int CamerasNumber = 1;
  std::vector<float> camerasFarClipPlans;

  // The fraction of camera n (counted from 1); 0 with a logged error outside the list.
  float GetFarClipPlan(int cameraNumber) const;
};

}  // namespace Game::Character
