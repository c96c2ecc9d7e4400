/*
 * Pairs each stage that a RagdollWakeUper can be in with a text name for it.
 */
#pragma once
// The stage of a knocked-down body.
#include "engine/base/enum_names.h"

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };
ENUM_NAMES(RagdollState, "RagdollState",
           {RagdollState::Animated, "Animated"},
           {RagdollState::Ragdolled, "Ragdolled"},
           {RagdollState::BlendToAnim, "BlendToAnim"})
