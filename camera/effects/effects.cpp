// The effect life cycle, the manager and the effect kinds.
#include <algorithm>
#include <cmath>

#include "camera/camera_manager.h"
#include "camera/effects/earthquake.h"
#include "camera/effects/effect_manager.h"
#include "camera/effects/explosion_cfx.h"
#include "camera/effects/fall.h"
#include "camera/effects/fire_kick.h"
#include "camera/effects/no.h"
#include "camera/effects/smooth_random.h"
#include "camera/effects/sprint_shake.h"
#include "camera/effects/stomp.h"
#include "camera/effects/yes.h"
#include "camera/utils/interpolation.h"
#include "engine/math/mathf.h"
#include "engine/scene/time.h"

namespace Game::Character::CameraEffects {

using engine::Mathf;
using engine::Vector3;
using Utils::Interpolation;

namespace {
// Euler angles in degrees, each brought into [0, 360).
Vector3 Euler(const engine::Transform* t) {
  Vector3 e = t->eulerAngles();
  // fmod keeps the sign of its input, so a negative result is lifted by a full turn: -390 gives
  // -30, then 330.
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
  };
  return {wrap(e.x), wrap(e.y), wrap(e.z)};
}
}  // namespace

// Life cycle

void CameraEffect::Init() {
  Playing = false;
  if (CameraManager* m = CameraManager::Instance()) unityCamera = m->ViewCamera.get();
}

void CameraEffect::Start() {
  // An effect made through EffectManager::Create normally has its camera by now. Running Init
  // again would clear Playing and cut off an effect already started.
  if (unityCamera) return;
  if (EffectManager* m = EffectManager::Instance()) {
    m->Register(this);
    Init();
  }
}

void CameraEffect::Play() {
  timeout = 0;
  // The fades are cut to Length and written back, so with Length 0.3 a FadeIn of 0.5 stays 0.3 for
  // later plays. The inner max keeps the clamp bounds in order when Length is negative.
  FadeIn = std::clamp(FadeIn, 0.0f, std::max(Length, 0.0f));
  FadeOut = std::clamp(FadeOut, 0.0f, std::max(Length, 0.0f));
  Playing = true;
  OnPlay();
}

void CameraEffect::Stop() {
  Playing = false;
  OnStop();
}

void CameraEffect::Delete() {
  if (EffectManager* m = EffectManager::Instance()) m->Delete(this);
}

void CameraEffect::PostUpdate() {
  timeout += engine::Time::deltaTime();
  timeoutNormalized = Length > 0 ? Mathf::Clamp01(timeout / Length) : 1.0f;
  fadeState = FadeState::Full;
  if (FadeIn > 0) {
    if (timeout < FadeIn) {
      fadeInNormalized = timeout / FadeIn;
      fadeState = FadeState::FadeIn;
    } else {
      fadeInNormalized = 1;
    }
  }
  // Tested after the fade-in, so the fade-out wins where they overlap: with Length 1, FadeIn 0.8
  // and FadeOut 0.5, a timeout of 0.6 gives FadeOut at 0.2.
  if (FadeOut > 0) {
    if (timeout > Length - FadeOut) {
      fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
      fadeState = FadeState::FadeOut;
    } else {
      fadeOutNormalized = 0;
    }
  }
  if (timeout > Length) {
    if (Loop) {
      Play();
    } else {
      Playing = false;
      OnStop();
    }
  }
  // Also runs on the frame that ends the effect, after OnStop.
  OnUpdate();
}

float CameraEffect::Faded(float a) const {
  switch (fadeState) {
    case FadeState::FadeIn:
      // Takes the part of the fade-in still to go, 0.75 when a quarter is done, while the fade-out
      // below takes the part already done.
      return Interpolation::LerpS3(0.0f, a, 1 - fadeInNormalized);
    case FadeState::FadeOut:
      return Interpolation::LerpS2(a, 0.0f, fadeOutNormalized);
    default:
      return a;
  }
}

// Manager

void EffectManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::IEffectManager>::Connect(this);
}

void EffectManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::IEffectManager>::Disconnect(this);
}

void EffectManager::PlayFall(float impactVelocity) {
  // Create returns the one Fall on this object, so a landing during a dip restarts it.
  // Fall::OnUpdate reads ImpactVelocity to cap the depth.
  Fall* fall = Create<Fall>();
  fall->ImpactVelocity = impactVelocity;
  fall->Play();
}

// Each call with on true restarts the shake from time zero, so call it when the state changes and
// not every frame. Turning it off stops at once, without the fade-out.
void EffectManager::SetSprintShake(bool on) {
  CameraEffect* shake = Create(Type::SprintShake);
  if (!shake) return;
  if (on) {
    shake->Loop = true;
    shake->Play();
  } else if (shake->Playing) {
    shake->Stop();
  }
}

CameraEffect* EffectManager::Create(Type type) {
  switch (type) {
    case Type::Explosion: return Create<ExplosionCFX>();
    case Type::Stomp: return Create<Stomp>();
    case Type::Earthquake: return Create<Earthquake>();
    case Type::Yes: return Create<Yes>();
    case Type::No: return Create<No>();
    case Type::FireKick: return Create<FireKick>();
    case Type::SprintShake: return Create<SprintShake>();
  }
  return nullptr;
}

void EffectManager::Register(CameraEffect* effect) {
  // A second entry would step the effect twice a frame.
  if (!effect || IsRegistered(effect)) return;
  effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
  std::erase_if(effects, [&](const auto& h) { return h.get() == effect; });
}

bool EffectManager::IsRegistered(const CameraEffect* effect) const {
  return std::any_of(effects.begin(), effects.end(), [&](const auto& h) { return h.get() == effect; });
}

void EffectManager::StopAll() {
  for (auto& e : effects)
    if (e) {
      e->Playing = false;
      e->OnStop();
    }
}

void EffectManager::PostUpdate() {
  // Indexed, with the size read each time, because a step may register another effect and make the
  // vector reallocate.
  for (size_t i = 0; i < effects.size(); ++i)
    if (CameraEffect* e = effects[i].get(); e && e->Playing) e->PostUpdate();
}

// Kinds

namespace {
// Takes out last frame's offset before adding the new one, so offsets don't pile up on a camera
// that kept its rotation: at 10 degrees, with diff 2 and a new offset of 3, the result is 11.
template <typename Shake>
void RotatingShake(engine::Transform* cam, float size, float speed, Vector3& diff) {
  if (!cam) return;
  Vector3 v = SmoothRandom::GetVector3(speed);
  cam->set_eulerAngles(Euler(cam) - diff + v * size);
  diff = v * size;
}
float SpringWeight(CameraEffect::FadeState s, float in, float out) {
  switch (s) {
    case CameraEffect::FadeState::FadeIn: return Interpolation::LerpS3(0.0f, 1.0f, 1 - in);
    case CameraEffect::FadeState::FadeOut: return Interpolation::LerpS2(1.0f, 0.0f, out);
    default: return 1;
  }
}
}  // namespace

void SprintShake::OnUpdate() {
  size = Faded(Size);
  RotatingShake<SprintShake>(cameraTransform(), size, Speed, diff);
}

void Earthquake::OnUpdate() {
  size = Faded(Size);
  RotatingShake<Earthquake>(cameraTransform(), size, Speed, diff);
}

void ExplosionCFX::OnPlay() {
  posSpring.Setup(Mass, Distance, Strength, Damping);
  engine::Transform* cam = cameraTransform();
  Vector3 d = cam ? position - cam->position() : Vector3();
  // Unit direction from the camera towards position, fixed at play time, so position must be set
  // before Play. Closer than 0.00001 there is no usable direction, and the zero vector leaves just
  // the shake.
  v0 = d.magnitude() < 0.00001f ? Vector3() : d.normalized();
  diff = Vector3();
}

void ExplosionCFX::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  float d = posSpring.Calculate(engine::Time::deltaTime());
  size = Faded(Size);
  float w = SpringWeight(fadeState, fadeInNormalized, fadeOutNormalized);
  RotatingShake<ExplosionCFX>(cam, size, Speed, diff);
  cam->set_position(cam->position() + v0 * (w * d));
}

void Stomp::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  float d = spring.Calculate(engine::Time::deltaTime());
  float w = SpringWeight(fadeState, fadeInNormalized, fadeOutNormalized);
  // Earlier shifts aren't taken out, so this counts on the camera mode setting the position afresh
  // each frame.
  cam->set_position(cam->position() + Vector3::up() * (w * d));
}

void Fall::Init() {
  CameraEffect::Init();
  spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
  frameCounter = ForceFrames;
  spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  if (frameCounter > 0) {
    spring.AddForce(Force);
    --frameCounter;
  }
  float d = spring.Calculate(engine::Time::deltaTime());
  // An impact of 5 caps the dip at 1 unit, 10 or more at 2, and 0 at none. Only the downward side
  // is capped; a negative d passes through and lifts the camera.
  DistanceMax = 2 * Mathf::Clamp01(ImpactVelocity / 10);
  d = std::min(d, DistanceMax);
  float w = SpringWeight(fadeState, fadeInNormalized, fadeOutNormalized);
  cam->set_position(cam->position() - Vector3::up() * (w * d));
}

void Yes::OnPlay() {
  diff = 0;
  if (engine::Transform* cam = cameraTransform()) origPos = cam->position();
}

void Yes::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  size = Faded(Angle);
  // Holds the camera where the nod began, then blends towards its current position during the
  // fade-out to hand it back gradually.
  currPos = fadeState == FadeState::FadeOut ? Interpolation::LerpS2(origPos, cam->position(), fadeOutNormalized)
                                            : origPos;
  float s = std::sin(timeout * Speed);
  cam->set_position(currPos);
  Vector3 e = Euler(cam);
  cam->set_eulerAngles(Vector3(e.x - diff + size * s, e.y, e.z));
  diff = size * s;
}

void No::OnPlay() {
  diff = 0;
  if (engine::Transform* cam = cameraTransform()) origPos = cam->position();
}

void No::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  size = Faded(Angle);
  currPos = fadeState == FadeState::FadeOut ? Interpolation::LerpS2(origPos, cam->position(), fadeOutNormalized)
                                            : origPos;
  float s = std::sin(timeout * Speed);
  cam->set_position(currPos);
  // Turns about y in local angles, where Yes tilts x through eulerAngles.
  Vector3 e = cam->localEulerAngles();
  cam->set_localEulerAngles(Vector3(e.x, e.y - diff + size * s, e.z));
  diff = size * s;
}

void FireKick::OnPlay() {
  diff = 0;
  KickTime = std::clamp(KickTime, 0.0f, std::max(Length, 0.0f));
}

void FireKick::OnUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  float k;
  // With KickTime 0 this branch is skipped, which avoids a division by zero. With Length 1 and
  // KickTime 0.2, a timeout of 0.1 is halfway through the kick and 0.6 halfway through the return.
  if (timeout < KickTime) {
    k = Interpolation::LerpS2(0.0f, KickAngle, timeout / KickTime);
  } else {
    float rest = Length - KickTime;
    k = Interpolation::LerpS(KickAngle, 0.0f, rest > 0 ? Mathf::Clamp01((timeout - KickTime) / rest) : 1.0f);
  }
  Vector3 e = Euler(cam);
  // diff holds -k of the last frame, so this adds the old kick back and subtracts the new one:
  // going from 3 to 5 lowers x by 2.
  cam->set_eulerAngles(Vector3(e.x - diff - k, e.y, e.z));
  diff = -k;
}

}  // namespace Game::Character::CameraEffects
