#pragma once
// An NPC's voice: phrases by kind, each with clips and a chance to be said.
#include <memory>
#include <vector>

#include "contracts/i_talking_object.h"
#include "contracts/npc_controller_type.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

class BaseNPC;

class TalkingObject : public engine::Behaviour, public contracts::ITalkingObject {
 public:
  static void Bind();
  using PhraseType = npc_types::PhraseType;
  struct Phrase {
    static void Bind();
    PhraseType Type = PhraseType::Greeting;
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    float ChanceToProc = 1;
  };
  static constexpr float SuccessfulPhraseCooldownCounter = 2;

  std::vector<Phrase> Phrases;

  TalkingObject() = default;
  TalkingObject(const TalkingObject& o) : engine::Behaviour(o), Phrases(o.Phrases) {}

  void TalkPhraseOfType(PhraseType type) override;
  // True while the owning NPC walks quietly (its controller is the simple kind).
  bool IsGreetingAvaible() override;
  float NextAvaibleTalkTime() const { return nextAvaibleTalkTime; }

  void Awake() override;

 private:
  float nextAvaibleTalkTime = 0;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<BaseNPC> parentNPC;
};
