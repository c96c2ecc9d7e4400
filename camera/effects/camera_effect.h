#pragma once
// A short procedural motion laid over the pose the camera mode has just set: played, faded in,
// held, faded out, stopped or looped. One instance per kind lives on the effects manager's object.
#include "camera/multi_camera/multi_camera.h"
#include "engine/scene/component.h"

namespace Game::Character::CameraEffects {

class CameraEffect : public engine::Behaviour {
 public:
  enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

  bool Playing = false;
  bool Loop = false;
  float Length = 1;
  float FadeIn = 0.5f;
  float FadeOut = 0.5f;

  virtual void Init();
  virtual void OnPlay() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}

  void Play();
  void Stop();
  // Leaves the manager.
  void Delete();
  // One frame while playing.
  void PostUpdate();

  float timeoutValue() const { return timeout; }
  FadeState fade() const { return fadeState; }

  void Start() override;

 protected:
  engine::Transform* cameraTransform() const { return unityCamera ? unityCamera->transform() : nullptr; }
  // The amplitude a scaled by the fade (rising in, full, falling out).
  float Faded(float a) const;

  float timeout = 0;
  float timeoutNormalized = 0;
  float fadeInNormalized = 0;
  float fadeOutNormalized = 0;
  FadeState fadeState = FadeState::Full;
  engine::Handle<MultiCamera> unityCamera;
};

}  // namespace Game::Character::CameraEffects
