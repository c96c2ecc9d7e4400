#pragma once
// The kinds of behaviour controller an NPC can run, and the kinds of phrase it says.
#include "engine/base/enum_names.h"

namespace npc_types {
enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };
ENUM_NAMES(NPCControllerType, "BaseNPC+NPCControllerType",
           {NPCControllerType::None, "None"},
           {NPCControllerType::Simple, "Simple"},
           {NPCControllerType::Smart, "Smart"},
           {NPCControllerType::Pedestrian, "Pedestrian"})

enum class PhraseType { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };
ENUM_NAMES(PhraseType, "TalkingObject+PhraseType",
           {PhraseType::Greeting, "Greeting"},
           {PhraseType::Alarm, "Alarm"},
           {PhraseType::RunOut, "RunOut"},
           {PhraseType::Attack, "Attack"})
}  // namespace npc_types
