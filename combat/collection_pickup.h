#pragma once
#include <memory>
#include <string>

#include "combat/collection_types.h"
#include "combat/pick_up.h"
#include "engine/audio/audio_clip.h"

// One element of a collection: counted, saved, paid, and never shown again once found.
class CollectionPickup : public PickUp {
 public:
  static void Bind();
  static constexpr int Reward = 2000;
  CollectionTypes CollectionType = CollectionTypes::Tolvane;
  std::shared_ptr<engine::AudioClip> collectionPickupSound;
  std::string m_ShowedName;
  void TakePickUp() override;
};
