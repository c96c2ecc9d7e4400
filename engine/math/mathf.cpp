/*
 * Moves a value smoothly toward a target, carrying the velocity from call to call through the
 * caller's reference.
 */
#include "engine/math/mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) cheaply: x = 1 gives 0.3683 against 0.3679.
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the temporary target then lies at most maxChange away.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float result = target + (change + temp) * k;
  // True when the step reached or passed the real target, so it stops there instead of
  // overshooting.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
  }
  return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime, float maxSpeed) {
  // Unwraps the target to the short way round: from 350 to 10 it becomes 370.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace engine
