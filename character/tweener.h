#pragma once
// A small fixed-step tween service: moves or turns transforms over a time and calls back at the
// end. One per scene, on the camera root.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "core/scene_singleton.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"

class Tweener : public core::SceneSingleton<Tweener> {
 public:
  using OnFinish = std::function<void()>;

  class Tween {
   public:
    virtual ~Tween() = default;
    engine::Handle<engine::Transform> Transform;
    float Time = 0;
    float Timeout = 0;
    OnFinish callback;
    virtual void Update() = 0;
  };
  class TweenPos : public Tween {
   public:
    engine::Vector3 TargetPos, StartPos;
    void Update() override;
  };
  class TweenRot : public Tween {
   public:
    engine::Quaternion TargetRot, StartRot;
    void Update() override;
  };

  static void Bind();
  // The scene's tweener (on the camera root); throws "Tweener is not initialized" without one.
  static Tweener* Instance();

  void MoveTo(engine::Transform* t, engine::Vector3 targetPos, float time, OnFinish onFinish = {});
  void RotateTo(engine::Transform* t, engine::Quaternion rotation, float time, OnFinish onFinish = {});

  void FixedUpdate() override;

  std::vector<std::shared_ptr<Tween>> tweens;
  std::vector<std::shared_ptr<Tween>> finishedTweens;
};
