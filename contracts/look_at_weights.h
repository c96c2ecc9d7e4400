#pragma once
// Weights of the head look-at, one set per kind of look (idle, aim, aim in flight).

namespace animation_controller_detail {

struct LookAtWeights {
  float weight = 1;
  float bodyWeight = 0.2f;
  float headWeight = 2.5f;
  float eyesWeight = 0;
  float clampWeight = 0.5f;
};

}  // namespace animation_controller_detail
