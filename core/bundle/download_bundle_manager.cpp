/*
 * Fetches a versioned content bundle, compares its SHA-256 with the checksum from remote
 * configuration and reports the outcome to the panel. Both the delayed start and the trigger path
 * ask RemoteConfigPermission first and end in DownloadAndCache; on the trigger path the player's
 * yes comes in between. DownloadAndCache waits by polling once a frame, and the alreadyLoad flag
 * it sets stops further offers at the trigger.
 */
#include "core/bundle/download_bundle_manager.h"

#include <memory>
#include <optional>

#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/serialization/type_registry.h"

namespace {
constexpr int kAPStartDownloading = 32;
core::IServiceReports& Reports() { return core::Seam<core::IServiceReports>::Get(); }

// Changes only the hex letters A to F, so "AB12" becomes "ab12". It is applied to the expected
// checksum alone, so the comparison relies on FileSha256 giving lower case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

void DownloadBundleManager::Awake() {
  // The first manager to wake holds the slot; a later one leaves it alone while the first exists.
  if (!instance_) instance_ = engine::Handle<DownloadBundleManager>(this);
}

void DownloadBundleManager::OnDestroy() {
  // Only the registered manager clears the slot, so destroying a second one does not unregister
  // the first.
  if (instance_.get() == this) instance_ = nullptr;
}

void DownloadBundleManager::Start() { StartCoroutine(InitiateAfterDelay()); }

engine::Routine DownloadBundleManager::InitiateAfterDelay() {
  co_await engine::WaitForSeconds(5.0f);
  InitiateDownload();
}

bool DownloadBundleManager::RemoteConfigPermission() { return Reports().IsAirportReadyToDownload(); }

void DownloadBundleManager::InitiateDownload() {
  if (RemoteConfigPermission()) StartCoroutine(DownloadAndCache());
}

void DownloadBundleManager::StartDownload() { StartCoroutine(DownloadAndCache()); }

void DownloadBundleManager::PlayerGetInTrigger() {
  if (alreadyLoad) return;
  DownloadBundleViewController* panel = panelViewController.get();
  if (!RemoteConfigPermission()) {
    if (panel) panel->ContentNotAvailable();
    return;
  }
  // The player may answer after this manager is destroyed, so the callback tests a handle instead
  // of capturing this.
  engine::Handle<DownloadBundleManager> self(this);
  if (panel)
    panel->OpenQuestionPanel([self] {
      if (self) self->StartDownload();
    });
}

engine::Routine DownloadBundleManager::DownloadAndCache() {
  Reports().SendAnalyticsEvent(kAPStartDownloading, "");
  while (!engine::ContentBundleCache::IsReady()) co_await engine::NextFrame();
  // Owned jointly with the callback, which can then still store its result if this routine has
  // ended before the fetch finishes.
  auto result = std::make_shared<std::optional<engine::ContentBundleCache::Result>>();
  Fetch fetch = fetch_ ? fetch_ : Fetch(&engine::ContentBundleCache::Request);
  fetch(bundleServerURL, version, [result](const engine::ContentBundleCache::Result& r) { *result = r; });
  while (!result->has_value()) co_await engine::NextFrame();
  const engine::ContentBundleCache::Result& r = **result;
  std::string error = r.error;
  if (error.empty()) {
    // Only a bundle whose checksum is the one remote configuration gives is kept.
    const std::string expected = Lower(Reports().AirportBundleChecksum());
    const std::string actual = engine::ContentBundleCache::FileSha256(r.file);
    // A missing checksum refuses the bundle; it does not skip the check.
    if (expected.empty())
      error = "The bundle " + bundleServerURL + " has no checksum in remote configuration; it is not used";
    else if (actual != expected)
      error = "The bundle " + bundleServerURL + " does not match its checksum; it is not used";
    // Without this the refused file would stay cached under the same URL and version.
    if (!error.empty()) engine::ContentBundleCache::Remove(bundleServerURL, version);
  }
  // Looked up only after the waits, since the panel can be destroyed during them.
  DownloadBundleViewController* panel = panelViewController.get();
  if (!error.empty()) {
    engine::Log::Error(error);
    // Leaves the trigger free to offer the download again.
    alreadyLoad = false;
    if (panel) panel->LoadingFailed();
    co_return;
  }
  engine::Log::Info("The bundle was load");
  alreadyLoad = true;
  if (panel) panel->LoadingSucessfull();
}

void DownloadBundleManager::Bind() {
  using M = DownloadBundleManager;
  engine::RegisterType<M>("DownloadBundleManager")
      .Field("version", &M::version)
      .Field("bundleServerURL", &M::bundleServerURL)
      .Field("textureName", &M::textureName)
      .Field("airportFence", &M::airportFence)
      .Field("panelViewController", &M::panelViewController)
      .Method("PlayerGetInTrigger", &M::PlayerGetInTrigger);
}
