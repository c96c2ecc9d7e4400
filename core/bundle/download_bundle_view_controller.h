#pragma once
// The modal panel of the content download: question, progress, failure and "not available"
// windows. An open panel pauses the game.
#include <functional>

#include "engine/scene/world.h"

class DownloadBundleViewController : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> panelView;
  engine::Handle<engine::GameObject> questionWindow;
  engine::Handle<engine::GameObject> progressWindow;
  engine::Handle<engine::GameObject> failWindow;
  engine::Handle<engine::GameObject> sorryWindow;
  bool panelIsOpen = false;

  // Ignored while the panel is open.
  void OpenQuestionPanel(std::function<void()> onYes);
  // The question's yes button.
  void AcceptDownload();
  // The close buttons.
  void ClosePanel();
  void LoadingFailed();
  void LoadingSucessfull();
  void ContentNotAvailable();

  static void Bind();

 private:
  static void Show(const engine::Handle<engine::GameObject>& window, bool shown);
  std::function<void()> currentYesAction;
};
