/*
 * Creates copies of scene templates in the physics step and takes points off Result for failures.
 * Init works out the pace, FixedUpdate calls CreateOne batch by batch, and EndTesting reports once
 * the wanted number of attempts is reached.
 */
#include "core/performance/instantiate_test.h"

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

void InstantiateTest::Init() {
  IsEnd = false;
  interval_ = InstantiateObjectsCount > 0.0f ? DetectingTime / InstantiateObjectsCount : 0.0f;
  const float step = engine::Time::fixedDeltaTime();
  // More than one object per step is needed when the interval is shorter than the step: 125
  // objects in 1 s give 0.008 s, and a 0.02 s step then gives 2.5, which FixedUpdate cuts to 2.
  batch_ = interval_ < step && interval_ > 0.0f ? step / interval_ : 1.0f;
  timer_ = interval_;
  created_ = 0;
  running_ = true;
}

void InstantiateTest::FixedUpdate() {
  if (!running_ || IsEnd) return;
  timer_ -= engine::Time::fixedDeltaTime();
  if (timer_ > 0.0f) return;
  for (int i = 0; i < static_cast<int>(batch_) && static_cast<float>(created_) < InstantiateObjectsCount; ++i) {
    // Counted before the attempt, so failures count too and the test ends even if every creation
    // fails. Ten failures lower Result by 100.
    ++created_;
    try {
      CreateOne();
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
      Result -= 10.0f;
    }
  }
  // A wanted count of 0 creates nothing and ends the test on the first physics step.
  if (static_cast<float>(created_) >= InstantiateObjectsCount) EndTesting();
}

void InstantiateTest::CreateOne() {
  // These checks throw before anything is instantiated, so a failed attempt leaves objects_ as it
  // was; FixedUpdate catches the exception and charges the points.
  if (InstantiateObjects.empty()) throw std::runtime_error("InstantiateTest: no templates to create");
  if (InstantiatePoints.empty()) throw std::runtime_error("InstantiateTest: no places to create at");
  engine::GameObject* original = InstantiateObjects[engine::Random::Range(0, static_cast<int>(InstantiateObjects.size()))].get();
  engine::Transform* place = InstantiatePoints[engine::Random::Range(0, static_cast<int>(InstantiatePoints.size()))].get();
  if (!original) throw std::runtime_error("InstantiateTest: a template is missing");
  if (!place) throw std::runtime_error("InstantiateTest: a place is missing");
  engine::GameObject* copy = engine::Instantiate(original, place->position(), place->rotation());
  copy->set_name(std::to_string(created_));
  objects_.push_back(engine::Handle<engine::GameObject>(copy));
  // New copies go to the back, so the front is the oldest: with a limit of 10, the eleventh copy
  // removes the first. If that one is already gone, only its entry is dropped.
  if (static_cast<float>(objects_.size()) > MaxObjectOnScene) {
    if (engine::GameObject* oldest = objects_.front().get()) engine::Object::Destroy(oldest);
    objects_.erase(objects_.begin());
  }
}

void InstantiateTest::EndTesting() {
  running_ = false;
  IsEnd = true;
  CallEndTestingEvent(Result, this);
  engine::Log::Info(gameObject()->name() + " " + std::to_string(Result));
}

void InstantiateTest::Bind() {
  engine::RegisterType<InstantiateTest>("InstantiateTest")
      .Base<PerformanceTest>()
      .Field("InstantiateObjects", &InstantiateTest::InstantiateObjects)
      .Field("InstantiatePoints", &InstantiateTest::InstantiatePoints)
      .Field("MaxObjectOnScene", &InstantiateTest::MaxObjectOnScene)
      .Field("InstantiateObjectsCount", &InstantiateTest::InstantiateObjectsCount);
}
