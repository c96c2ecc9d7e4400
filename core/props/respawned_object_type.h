/*
 * Tells a respawn point what kind of copy it handles; the name table gives each value its text
 * form.
 */
#pragma once
#include "engine/base/enum_names.h"

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };
ENUM_NAMES(RespawnedObjectType, "RespawnedObjectType",
           {RespawnedObjectType::None, "None"},
           {RespawnedObjectType::Entity, "Entity"},
           {RespawnedObjectType::Pickup, "Pickup"},
           {RespawnedObjectType::CollectionItem, "CollectionItem"})
