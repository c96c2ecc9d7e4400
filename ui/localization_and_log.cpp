/*
 * Translates text keys through the one live manager, and builds log lines from a preset format
 * translated that way.
 */
#include <algorithm>

#include "engine/base/log.h"
#include "ui/in_game_log_manager.h"
#include "ui/localization_manager.h"

void LocalizationManager::Awake() {
  LocalizationManager* live = Instance();
  // A later manager leaves before connecting, so the seam keeps pointing at the first.
  if (live && live != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  SceneSingleton::Awake();
  core::Seam<contracts::ILocalizationManager>::Connect(this);
  engine::Object::DontDestroyOnLoad(gameObject());
}

std::string LocalizationManager::Translate(const std::string& text) const {
  if (!LocalizationOn) return text;
  auto it = translations.find(text);
  if (it != translations.end()) return it->second;
  engine::Log::Warning("No translation for key \"" + text + "\"");
  return text;
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& specificString) {
  // A type without a preset keeps the defaults: the bare text in white.
  MessagePreset preset;
  preset.type = messageType;
  for (const auto& p : presets)
    if (p.type == messageType) {
      preset = p;
      break;
    }
  // The format is translated before it is filled, so its key still contains "{0}"; the inserted
  // text is not translated.
  std::string format = LocalizationManager::Tr(preset.format);
  std::string text;
  size_t at = format.find("{0}");
  // Only the first "{0}" is replaced: "Got {0}!" with "50" has at = 4 and gives "Got 50!".
  text = at == std::string::npos ? format : format.substr(0, at) + specificString + format.substr(at + 3);
  // The trim below keeps at least one line, even when MaxLines is 0 or negative.
  lines_.push_back({messageType, text, preset.color});
  while (static_cast<int>(lines_.size()) > std::max(1, MaxLines)) lines_.pop_front();
}
