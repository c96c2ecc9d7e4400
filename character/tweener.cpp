/*
 * Eases transforms toward a target position or rotation. MoveTo and RotateTo note the starting
 * pose at the call and append a tween; FixedUpdate advances the list in order, calls back those
 * whose time is up and then drops them. Two tweens of one kind on the same transform both write to
 * it, and the later in the list wins.
 */
#include "character/tweener.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

void Tweener::TweenPos::Update() {
  Timeout += engine::Time::deltaTime();
  // The last step often overshoots: with Time 0.05 and steps of 0.02, the third gives 1.2, clamped
  // to 1 so the move ends on TargetPos.
  if (Transform)
    Transform->set_position(engine::Vector3::Lerp(StartPos, TargetPos, engine::Mathf::Clamp01(Timeout / Time)));
}

void Tweener::TweenRot::Update() {
  Timeout += engine::Time::deltaTime();
  if (Transform) Transform->set_rotation(engine::Quaternion::Slerp(StartRot, TargetRot, Timeout / Time));
}

Tweener* Tweener::Instance() { return &Require("Tweener"); }

void Tweener::MoveTo(engine::Transform* t, engine::Vector3 targetPos, float time, OnFinish onFinish) {
  auto tw = std::make_shared<TweenPos>();
  tw->Transform = t;
  tw->Time = time;
  tw->callback = std::move(onFinish);
  tw->StartPos = t->position();
  tw->TargetPos = targetPos;
  tweens.push_back(std::move(tw));
}

void Tweener::RotateTo(engine::Transform* t, engine::Quaternion rotation, float time, OnFinish onFinish) {
  auto tw = std::make_shared<TweenRot>();
  tw->Transform = t;
  tw->Time = time;
  tw->callback = std::move(onFinish);
  tw->StartRot = t->rotation();
  tw->TargetRot = rotation;
  tweens.push_back(std::move(tw));
}

void Tweener::FixedUpdate() {
  // Tweens added by a callback wait for the next pass.
  size_t n = tweens.size();
  for (size_t i = 0; i < n && i < tweens.size(); ++i) {
    // The shared copy keeps the tween alive through its callback, even if that callback grows the
    // list.
    std::shared_ptr<Tween> tw = tweens[i];
    tw->Update();
    if (tw->Timeout >= tw->Time) {
      if (tw->callback) tw->callback();
      finishedTweens.push_back(tw);
    }
  }
  for (auto& done : finishedTweens) tweens.erase(std::remove(tweens.begin(), tweens.end(), done), tweens.end());
  finishedTweens.clear();
}


void Tweener::Bind() { engine::RegisterType<Tweener>("Tweener"); }
