#pragma once
// Remote configuration from a local JSON document (an object of key -> value) that a fetch reads:
// "remote_config.json" in the persistent data path unless another document is given. A missing
// or unreadable document is a failed fetch and the defaults stay in force.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/remote_config_service.h"

namespace engine {

class LocalRemoteConfigService : public RemoteConfigService {
 public:
  static constexpr const char* kDocumentName = "remote_config.json";

  // A fresh backend installed as RemoteConfigService::Instance().
  static LocalRemoteConfigService& Install();

  LocalRemoteConfigService();
  ~LocalRemoteConfigService() override;

  void SetDefaults(const Defaults& defaults, std::function<void()> done) override;
  void Fetch(double cacheExpirationSeconds, std::function<void(TaskState)> done) override;
  void Activate(std::function<void(bool)> done) override;
  ConfigValue GetValue(const std::string& key) const override;
  FetchInfo Info() const override { return info_; }

  // The document file; empty goes back to the default one.
  void SetDocumentPath(const std::filesystem::path& file);
  // The document's text itself, read by the next fetches in place of a file.
  void SetDocumentText(const std::string& json);
  // The next fetch fails this way (Throttled: for throttleSeconds from then).
  void FailNextFetch(FetchFailureReason reason, double throttleSeconds = 0);

  int fetchCount() const { return fetchCount_; }

 private:
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool fetchedPending_ = false;
  FetchInfo info_;
  std::filesystem::path documentPath_;
  std::optional<std::string> documentText_;
  FetchFailureReason nextFailure_ = FetchFailureReason::None;
  double nextThrottle_ = 0;
  int fetchCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
