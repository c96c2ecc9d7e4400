#pragma once
// The optional content bundle of the game scene: downloaded on its own 5 s after the scene starts
// when remote configuration allows it, or offered at the fence's trigger. A downloaded bundle must
// match the checksum remote configuration gives; one that does not is refused and dropped from
// the cache.
#include <functional>
#include <string>

#include "core/bundle/download_bundle_view_controller.h"
#include "engine/platform/content_bundle_cache.h"

class DownloadBundleManager : public engine::Behaviour {
 public:
  using Fetch = std::function<void(const std::string& url, int version, engine::ContentBundleCache::Callback done)>;

  int version = 0;
  std::string bundleServerURL;
  // Set in the scene; nothing reads them yet.
  engine::Handle<engine::Object> targetMaterial;
  std::string textureName;
  engine::Handle<engine::GameObject> airportFence;
  engine::Handle<DownloadBundleViewController> panelViewController;
  // The bundle is present and checked.
  bool alreadyLoad = false;

  static DownloadBundleManager* Instance() { return instance_.get(); }

  void InitiateDownload();
  void StartDownload();
  void PlayerGetInTrigger();
  static bool RemoteConfigPermission();

  // Where bundles come from (the platform's bundle cache unless replaced, e.g. by a test).
  static void SetFetch(Fetch fetch) { fetch_ = std::move(fetch); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Bind();

 private:
  engine::Routine DownloadAndCache();
  engine::Routine InitiateAfterDelay();
  static inline engine::Handle<DownloadBundleManager> instance_;
  static inline Fetch fetch_;
};
