/*
 * Lists the actions a camera event can take and pairs each with its text name.
 */
#pragma once
#include "engine/base/enum_names.h"

namespace Game::Character {

// A new value needs a name below and a case in CameraEvent's entry and restore switches.
enum class EventType { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };
ENUM_NAMES(EventType, "Game.Character.EventType", {EventType::Effect, "Effect"},
           {EventType::ConfigParam, "ConfigParam"}, {EventType::ConfigMode, "ConfigMode"},
           {EventType::LookAt, "LookAt"}, {EventType::CustomMessage, "CustomMessage"})

}  // namespace Game::Character
