#pragma once
// How panels report pop-ups shown and closed: straight to the analytics service as "popup_show" /
// "popup_close" with the panel's name (prefixed with the active scene's name when asked).
#include <string>

namespace combat {
void LogPopup(bool shown, const std::string& uiName, bool isScenePrefix);
}  // namespace combat
