/*
 * Times single math operations, with DoNotOptimize keeping the compiler from dropping the results.
 * The rotation, Euler and damping loops feed each result into the next iteration, so their steps
 * form a dependent chain and cannot be hoisted out of the loop. The curve loop moves its sample
 * time forward instead, and the random loop draws one integer and one float from a generator
 * seeded with a fixed value.
 */
#include <benchmark/benchmark.h>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"

static void BM_QuaternionRotate(benchmark::State& state) {
  engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
  engine::Vector3 v(1, 2, 3);
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_QuaternionRotate);

// Euler angles to a rotation and back, as the camera blend does for every frame.
static void BM_EulerRoundTrip(benchmark::State& state) {
  engine::Vector3 e(10, 20, 30);
  for (auto _ : state) {
    e = engine::Quaternion::Euler(e).eulerAngles();
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_EulerRoundTrip);

static void BM_SmoothDampVector3(benchmark::State& state) {
  engine::Vector3 pos, vel, target(10, 5, -3);
  for (auto _ : state) {
    pos = engine::Vector3::SmoothDamp(pos, target, vel, 0.3f, 0.02f);
    benchmark::DoNotOptimize(pos);
  }
}
BENCHMARK(BM_SmoothDampVector3);

// A designer curve of n keys evaluated at times spread over and beyond its range (looping).
static void BM_CurveEvaluate(benchmark::State& state) {
  engine::AnimationCurve curve;
  // Keys sit at times 0 to n-1: with 8 keys the range ends at 7, so the twentieth step, t = 7.4,
  // already wraps.
  for (int i = 0; i < state.range(0); ++i) curve.AddKey(engine::Keyframe(float(i), float(i % 3), 0.5f, -0.5f));
  curve.postWrapMode = engine::WrapMode::Loop;
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t += 0.37f;
    if (t > 1000.0f) t = 0.0f;
  }
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(8)->Arg(64);

static void BM_RandomRange(benchmark::State& state) {
  engine::RandomSource r(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.Range(0, 100));
    benchmark::DoNotOptimize(r.Range(-1.0f, 1.0f));
  }
}
BENCHMARK(BM_RandomRange);
