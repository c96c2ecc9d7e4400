#pragma once
// A damped spring stepped with semi-implicit Euler.
namespace Game::Character::CameraEffects {

class Spring {
 public:
  float mass = 1, distance = 0, springConstant = 0, damping = 0, acceleration = 0, velocity = 0, springForce = 0;

  void Setup(float m, float d, float k, float damp) {
    mass = m;
    distance = d;
    springConstant = k;
    damping = damp;
    velocity = 0;
  }
  void AddForce(float f) { velocity += f; }
  // The new displacement; a massless spring does not move.
  float Calculate(float dt) {
    springForce = -springConstant * distance - velocity * damping;
    acceleration = mass != 0 ? springForce / mass : 0;
    velocity += acceleration * dt;
    distance += velocity * dt;
    return distance;
  }
};

}  // namespace Game::Character::CameraEffects
