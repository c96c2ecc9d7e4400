#pragma once
// The on-screen message log: each line is its type's preset format filled with a text, translated,
// in the type's colour.
#include <deque>
#include <string>
#include <vector>

#include "contracts/i_in_game_log_manager.h"
#include "contracts/message_type.h"
#include "core/scene_singleton.h"
#include "engine/math/color.h"

// The last log to wake is the screen's log; it offers itself to the other subsystems.
class InGameLogManager : public core::SceneSingleton<InGameLogManager>, public contracts::IInGameLogManager {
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

  static InGameLogManager* Instance() { return Find(); }

  std::vector<MessagePreset> presets;
  // Most lines kept; the oldest go first.
  int MaxLines = 8;

  void RegisterNewMessage(MessageType messageType, const std::string& specificString) override;
  const std::deque<Line>& Lines() const { return lines_; }

  InGameLogManager() = default;
  InGameLogManager(const InGameLogManager& o)
      : core::SceneSingleton<InGameLogManager>(o), presets(o.presets), MaxLines(o.MaxLines) {}

  void Awake() override {
    SceneSingleton::Awake();
    core::Seam<contracts::IInGameLogManager>::Connect(this);
  }
  void OnDestroy() override {
    SceneSingleton::OnDestroy();
    core::Seam<contracts::IInGameLogManager>::Disconnect(this);
  }

 private:
  std::deque<Line> lines_;
};
