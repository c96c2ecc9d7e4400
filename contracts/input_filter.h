#pragma once
// Smoothing of a stream of samples: the value is the weighted mean of the newest numSamples - 1
// samples with weights 1, weightCoef, weightCoef^2, ... from the newest.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Game::Character::Input {

template <typename V>
class SampleFilter {
 public:
  // samplesNum must be above 1 (with one sample there is nothing to average).
  SampleFilter(int samplesNum, float coef) : samples(samplesNum > 0 ? samplesNum : 1), weightCoef(coef), numSamples(samplesNum > 0 ? samplesNum : 1) {}

  void AddSample(V sample) {
    for (int i = numSamples - 1; i > 0; --i) samples[i] = samples[i - 1];
    samples[0] = sample;
    V sum{};
    float weight = 1.0f, total = 0.0f;
    for (int i = 0; i < numSamples - 1; ++i) {
      sum = sum + samples[i] * weight;
      total += weight;
      weight *= weightCoef;
    }
    value = total > 0.0f ? sum / total : V{};
  }
  V GetValue() const { return value; }
  const std::vector<V>& GetSamples() const { return samples; }

 protected:
  void Fill(V v) {
    for (auto& s : samples) s = v;
  }

  V value{};
  std::vector<V> samples;
  float weightCoef;
  int numSamples;
};

// 2-vectors (pointer positions, sticks). Reset fills the samples and leaves the value until the
// next sample.
class InputFilter : public SampleFilter<engine::Vector2> {
 public:
  using SampleFilter::SampleFilter;
  void Reset(engine::Vector2 v) { Fill(v); }
};

// 3-vectors (positions, velocities). Reset fills the samples and adds v, so the value is v at once.
class PositionFilter : public SampleFilter<engine::Vector3> {
 public:
  using SampleFilter::SampleFilter;
  void Reset(engine::Vector3 v) {
    Fill(v);
    AddSample(v);
  }
};

}  // namespace Game::Character::Input
