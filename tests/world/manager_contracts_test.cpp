// The scene managers of world/ connect their contracts while they live.
#include <gtest/gtest.h>

#include <functional>

#include "contracts/i_locations_manager.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_traffic_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "world/locations_manager.h"
#include "world/point_sound_manager.h"
#include "world/traffic_manager.h"

namespace {
// Hides the manager's type behind plain functions, so one loop can run the same checks on
// different managers. The two lookups are kept apart: connected goes through the contract, found
// through the manager class itself.
struct Case {
  const char* name;
  std::function<engine::Component*(engine::GameObject*)> add;
  std::function<engine::Component*()> connected;
  std::function<engine::Component*()> found;
};

template <typename T, typename I>
Case Of(const char* name) {
  // The contract hands back an interface pointer. Casting it to T and then to Component makes it
  // comparable with what AddComponent returned, and a null passes through both casts as null.
  return {name, [](engine::GameObject* go) -> engine::Component* { return go->AddComponent<T>(); },
          [] { return static_cast<engine::Component*>(dynamic_cast<T*>(core::Seam<I>::Find())); },
          [] { return static_cast<engine::Component*>(T::Find()); }};
}
}  // namespace

TEST(WorldManagers, ConnectTheirContractWhileAwakeAndNoLongerOnceDestroyed) {
  const Case cases[] = {
      Of<Game::Traffic::TrafficManager, contracts::ITrafficManager>("traffic"),
      Of<PointSoundManager, contracts::IPointSoundManager>("point sounds"),
      Of<LocationsManager, contracts::ILocationsManager>("locations"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, and the two null checks after it prove that nothing stayed
    // connected from the case before.
    engine::World::Reset();
    EXPECT_EQ(c.found(), nullptr);
    EXPECT_EQ(c.connected(), nullptr);
    engine::Component* m = c.add(engine::GameObject::Create("Manager"));
    EXPECT_EQ(c.found(), m);
    EXPECT_EQ(c.connected(), m);
    // Destroyed at once, without waiting for a frame, so the disconnection must show on the next
    // lines. From here m must not be used.
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_EQ(c.found(), nullptr);
    EXPECT_EQ(c.connected(), nullptr);
  }
  engine::World::Reset();
}
