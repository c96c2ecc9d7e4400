#pragma once
// The on-screen message log: each line is its type's preset format filled with a text, translated,
// in the type's colour.
#include <deque>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "contracts/message_type.h"

class InGameLogManager : public engine::Behaviour {
 public:
  struct MessagePreset {
    MessageType type = MessageType::Money;
    // "{0}" is replaced by the message's text.
    std::string format = "{0}";
    engine::Color color{1, 1, 1, 1};
  };
  struct Line {
    MessageType type;
    std::string text;
    engine::Color color;
  };

  static InGameLogManager* Instance() { return instance_.get(); }

  std::vector<MessagePreset> presets;
  // Most lines kept; the oldest go first.
  int MaxLines = 8;

  void RegisterNewMessage(MessageType messageType, const std::string& specificString);
  const std::deque<Line>& Lines() const { return lines_; }

  InGameLogManager() = default;
  InGameLogManager(const InGameLogManager& o) : engine::Behaviour(o), presets(o.presets), MaxLines(o.MaxLines) {}

  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  std::deque<Line> lines_;
  static inline engine::Handle<InGameLogManager> instance_;
};
