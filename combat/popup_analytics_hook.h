#pragma once
// Where panels report pop-ups shown and closed. The services' event logger installs itself here;
// without it the events go straight to the analytics service as "popup_show" / "popup_close"
// with the panel's name (prefixed with the active scene's name when asked).
#include <functional>
#include <string>

namespace combat {
using PopupLogger = std::function<void(bool shown, const std::string& uiName, bool isScenePrefix)>;
PopupLogger& PopupLog();
void LogPopup(bool shown, const std::string& uiName, bool isScenePrefix);
}  // namespace combat
