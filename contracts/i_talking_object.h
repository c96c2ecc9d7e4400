#pragma once
// An NPC's voice (TalkingObject), found on objects.
#include "contracts/npc_controller_type.h"

namespace contracts {

class ITalkingObject {
 public:
  virtual ~ITalkingObject() = default;
  virtual void TalkPhraseOfType(npc_types::PhraseType type) = 0;
  // True while the owning NPC walks quietly.
  virtual bool IsGreetingAvaible() = 0;
};

}  // namespace contracts
