/*
 * Defines the melee attack states with their text names, and the record that combines melee state,
 * ranged state, weapon types, aim and permission to attack. One record carries both the melee and
 * the ranged side, so a reader has to look at the states to see which applies.
 */
#pragma once
// The attack summary a body hands to the movement controller each step.
#include "contracts/melee_weapon_type.h"
#include "contracts/ranged_attack_state.h"
#include "contracts/ranged_weapon_type.h"
#include "engine/base/enum_names.h"

// Values are grouped in blocks with gaps between them: punches from 0, stabs from 20, double-arm
// hits from 30, axe hits from 40 and kicks from 100. The numbers are explicit, so a new state can
// join its block without shifting others. None and Idle are negative, which keeps every actual
// attack at 0 or above.
enum class MeleeAttackState {
  None = -2,
  Idle = -1,
  PunchLeft1 = 0,
  PunchLeft2 = 1,
  PunchLeft3 = 2,
  PunchRight1 = 3,
  PunchRight2 = 4,
  PunchRight3 = 5,
  PunchRight4 = 6,
  StabRight1 = 20,
  StabRight2 = 21,
  StabRight3 = 22,
  DoubleArmHit1 = 30,
  DoubleArmHit2 = 31,
  DoubleArmHit3 = 32,
  BattleAxeHit1 = 40,
  BattleAxeHit2 = 41,
  LowKickLeft1 = 100,
  LowKickRight1 = 101,
  HighKickLeft1 = 102,
  HighKickRight1 = 103,
  HighKickRight2 = 104,
  HighKick360Right1 = 105,
  GroundSmash = 125,
};
// Has to be kept in step with the enum, one entry per state.
ENUM_NAMES(MeleeAttackState, "MeleeAttackState",
           {MeleeAttackState::None, "None"},
           {MeleeAttackState::Idle, "Idle"},
           {MeleeAttackState::PunchLeft1, "PunchLeft1"},
           {MeleeAttackState::PunchLeft2, "PunchLeft2"},
           {MeleeAttackState::PunchLeft3, "PunchLeft3"},
           {MeleeAttackState::PunchRight1, "PunchRight1"},
           {MeleeAttackState::PunchRight2, "PunchRight2"},
           {MeleeAttackState::PunchRight3, "PunchRight3"},
           {MeleeAttackState::PunchRight4, "PunchRight4"},
           {MeleeAttackState::StabRight1, "StabRight1"},
           {MeleeAttackState::StabRight2, "StabRight2"},
           {MeleeAttackState::StabRight3, "StabRight3"},
           {MeleeAttackState::DoubleArmHit1, "DoubleArmHit1"},
           {MeleeAttackState::DoubleArmHit2, "DoubleArmHit2"},
           {MeleeAttackState::DoubleArmHit3, "DoubleArmHit3"},
           {MeleeAttackState::BattleAxeHit1, "BattleAxeHit1"},
           {MeleeAttackState::BattleAxeHit2, "BattleAxeHit2"},
           {MeleeAttackState::LowKickLeft1, "LowKickLeft1"},
           {MeleeAttackState::LowKickRight1, "LowKickRight1"},
           {MeleeAttackState::HighKickLeft1, "HighKickLeft1"},
           {MeleeAttackState::HighKickRight1, "HighKickRight1"},
           {MeleeAttackState::HighKickRight2, "HighKickRight2"},
           {MeleeAttackState::HighKick360Right1, "HighKick360Right1"},
           {MeleeAttackState::GroundSmash, "GroundSmash"})

// Members carry the names of their types, so the types are written with their global scope.
// A new record holds the zero value of every member; Clear() gives the "no attack" record.
class AttackState {
 public:
  ::MeleeAttackState MeleeAttackState{};
  ::RangedAttackState RangedAttackState{};
  ::RangedWeaponType RangedWeaponType{};
  // In a new record the melee state is 0, which is PunchLeft1 and not None, so Clear() is needed
  // before the record can mean no attack.
  melee_weapon_detail::MeleeWeaponType MeleeWeaponType{};
  bool Aim = false;
  bool CanAttack = false;

  // None, None, None, Hand, no aim, cannot attack.
  void Clear() {
    // The leading :: reaches the enum type, because inside the class the plain name means the
    // member.
    MeleeAttackState = ::MeleeAttackState::None;
    RangedAttackState = ::RangedAttackState::None;
    RangedWeaponType = ::RangedWeaponType::None;
    MeleeWeaponType = melee_weapon_detail::MeleeWeaponType::Hand;
    Aim = false;
    CanAttack = false;
  }
};
