/*
 * Switches the windows of a modal panel and keeps the game's pause in step with it: opening
 * pauses, ClosePanel resumes. OpenQuestionPanel stores the yes action, AcceptDownload runs it, and
 * the loader then reports through LoadingFailed or LoadingSucessfull. panelIsOpen guards all this,
 * so a second opening is ignored.
 */
#include "core/bundle/download_bundle_view_controller.h"

#include "core/gameplay_utils.h"
#include "engine/serialization/type_registry.h"

void DownloadBundleViewController::Show(const engine::Handle<engine::GameObject>& window, bool shown) {
  if (engine::GameObject* w = window.get()) w->SetActive(shown);
}

void DownloadBundleViewController::OpenQuestionPanel(std::function<void()> onYes) {
  if (panelIsOpen) return;
  Show(panelView, true);
  Show(questionWindow, true);
  GameplayUtils::PauseGame();
  currentYesAction = std::move(onYes);
  panelIsOpen = true;
}

void DownloadBundleViewController::AcceptDownload() {
  Show(questionWindow, false);
  // Shown before the action runs, so an action that reports failure at once still ends with the
  // fail window up and this one hidden.
  Show(progressWindow, true);
  if (currentYesAction) currentYesAction();
}

void DownloadBundleViewController::ClosePanel() {
  Show(panelView, false);
  Show(questionWindow, false);
  Show(progressWindow, false);
  Show(failWindow, false);
  Show(sorryWindow, false);
  // Only an open panel paused the game.
  if (panelIsOpen) GameplayUtils::ResumeGame();
  currentYesAction = nullptr;
  panelIsOpen = false;
}

void DownloadBundleViewController::LoadingFailed() {
  // A download started without the question, or one whose panel was closed meanwhile, fails
  // without bringing up a window.
  if (!panelIsOpen) return;
  Show(progressWindow, false);
  Show(failWindow, true);
}

void DownloadBundleViewController::LoadingSucessfull() {
  if (panelIsOpen) ClosePanel();
}

void DownloadBundleViewController::ContentNotAvailable() {
  if (panelIsOpen) return;
  Show(panelView, true);
  Show(sorryWindow, true);
  GameplayUtils::PauseGame();
  panelIsOpen = true;
}

void DownloadBundleViewController::Bind() {
  using V = DownloadBundleViewController;
  engine::RegisterType<V>("DownloadBundleViewController")
      .Field("panelView", &V::panelView)
      .Field("questionWindow", &V::questionWindow)
      .Field("progressWindow", &V::progressWindow)
      .Field("failWindow", &V::failWindow)
      .Field("sorryWindow", &V::sorryWindow)
      .Method("AcceptDownload", &V::AcceptDownload)
      .Method("ClosePanel", &V::ClosePanel);
}
