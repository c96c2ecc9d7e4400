/*
 * Runs once per GUI event; the caller keeps the open flag and the chosen index between calls.
 */
#include "camera/utils/popup.h"

#include "engine/ui/gui.h"

namespace Game::Character::Utils {

bool Popup::List(engine::Rect position, bool& showList, int& listEntry, std::string_view content,
                 const std::vector<std::string>& list, const std::function<void()>& callback) {
  engine::GuiEvent& event = engine::GuiEvent::current();
  bool done = false;
  if (event.type == engine::GuiEventType::MouseDown && position.Contains(event.mousePosition)) {
    showList = true;
    // Marks the press as used so that controls handled later do not react to it too.
    event.Use();
  } else if (showList && event.type == engine::GuiEventType::MouseUp) {
    showList = false;
    done = true;
  }
  engine::GUI::Label(position, content);
  // The grid is still drawn on the closing release, so a choice made by that event reaches
  // listEntry before the callback runs.
  if (showList || done) {
    engine::Rect listRect(position.x, position.y + position.height, position.width, 20.0f * static_cast<float>(list.size()));
    listEntry = engine::GUI::SelectionGrid(listRect, listEntry, list, 1);
  }
  if (done && callback) callback();
  return done;
}

}  // namespace Game::Character::Utils
