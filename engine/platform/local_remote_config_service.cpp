/*
 * Serves configuration values from three maps: defaults, the last fetched document and the active
 * values. Fetch reads and parses the document into the fetched map, Activate copies that map over
 * the active one, and GetValue looks in the active values first and then in the defaults. Fetched
 * values therefore have no effect until Activate is called. The work is done inside each call;
 * only the completion callback waits for the main thread, and it is dropped if the service is gone
 * by then.
 */
#include "engine/platform/local_remote_config_service.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/serialization/json.h"

namespace engine {
namespace {
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Strings are taken without the quotes that dump would add; numbers, arrays and objects become
// their JSON text, so 5 gives "5".
std::string ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}

// Reads the document's values; false with the reason when it cannot be used.
bool ParseDocument(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
  std::string parseError;
  std::optional<Json> parsed = ParseJson(text, parseError);
  if (!parsed) {
    error = "not valid JSON (" + parseError + ")";
    return false;
  }
  const Json& doc = *parsed;
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // A null member counts as absent, so the key falls back to its default.
    if (it.value().is_null()) continue;
    out[it.key()] = ValueText(it.value());
  }
  return true;
}
}  // namespace

LocalRemoteConfigService& LocalRemoteConfigService::Install() {
  auto service = std::make_unique<LocalRemoteConfigService>();
  auto& ref = *service;
  SetInstance(std::move(service));
  return ref;
}

LocalRemoteConfigService::LocalRemoteConfigService() = default;
LocalRemoteConfigService::~LocalRemoteConfigService() { *alive_ = false; }

void LocalRemoteConfigService::SetDefaults(const Defaults& defaults, std::function<void()> done) {
  // Replaces the whole set: keys missing from the new defaults are gone. The new ones apply at
  // once, before done runs.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, done = std::move(done)] {
    if (!alive.expired() && done) done();
  });
}

void LocalRemoteConfigService::Fetch(double cacheExpirationSeconds, std::function<void(TaskState)> done) {
  ++fetchCount_;
  TaskState state = TaskState::Completed;
  int64_t now = NowMs();
  // With an expiration of 3600 and a fetch 10 minutes ago, 600000 ms is below 3600000 ms and the
  // document is not read again. An expiration of 0 always reads it.
  bool cacheFresh = cacheExpirationSeconds > 0 && info_.fetchTimeMs > 0 &&
                    now - info_.fetchTimeMs < static_cast<int64_t>(cacheExpirationSeconds * 1000);
  // Holds only while the last failure was a throttle; a different failure in between ends it
  // early.
  bool throttled = info_.failureReason == FetchFailureReason::Throttled && now < info_.throttledEndTimeMs;

  auto fail = [&](FetchFailureReason reason) {
    info_.lastFetchStatus = FetchStatus::Failure;
    info_.failureReason = reason;
    state = TaskState::Faulted;
  };
  // A failure set by FailNextFetch comes first, then a running throttle, then the cache, so a
  // throttled fetch fails even when the cache is fresh. With a fresh cache no branch runs: the
  // fetch completes and info_ stays unchanged.
  if (nextFailure_ != FetchFailureReason::None) {
    fail(nextFailure_);
    if (nextFailure_ == FetchFailureReason::Throttled)
      info_.throttledEndTimeMs = now + static_cast<int64_t>(nextThrottle_ * 1000);
    // Used up by one fetch.
    nextFailure_ = FetchFailureReason::None;
  } else if (throttled) {
    fail(FetchFailureReason::Throttled);
  } else if (!cacheFresh) {
    std::string text, error;
    if (documentText_) {
      text = *documentText_;
    } else {
      std::filesystem::path file =
          documentPath_.empty() ? Platform::PersistentDataPath() / kDocumentName : documentPath_;
      std::ifstream in(file, std::ios::binary);
      if (in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
      } else {
        error = "cannot read " + file.string();
      }
    }
    // Parsed into a local map, so a bad document leaves the earlier fetched values intact and
    // still ready to activate.
    std::map<std::string, std::string> values;
    if (error.empty() && ParseDocument(text, values, error)) {
      fetched_ = std::move(values);
      fetchedPending_ = true;
      info_.lastFetchStatus = FetchStatus::Success;
      info_.failureReason = FetchFailureReason::None;
      // Moves only on success, so failed fetches do not prolong the cache.
      info_.fetchTimeMs = now;
    } else {
      Log::Error("Remote configuration document: " + error);
      fail(FetchFailureReason::Error);
    }
  }
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, state, done = std::move(done)] {
    if (!alive.expired() && done) done(state);
  });
}

void LocalRemoteConfigService::Activate(std::function<void(bool)> done) {
  // Compared before the copy below. Fetching and activating an identical document again reports
  // false.
  bool changed = fetchedPending_ && fetched_ != active_;
  // The active values are replaced as a whole, so keys dropped from the document return to their
  // defaults. The flag, not the map's size, marks a new fetch, so an empty object clears the
  // active values too.
  if (fetchedPending_) active_ = fetched_;
  fetchedPending_ = false;
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, changed, done = std::move(done)] {
    if (!alive.expired() && done) done(changed);
  });
}

ConfigValue LocalRemoteConfigService::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ConfigValue::Source::Remote);
  if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ConfigValue::Source::Default);
  return ConfigValue();
}

void LocalRemoteConfigService::SetDocumentPath(const std::filesystem::path& file) {
  documentPath_ = file;
  // Fetch prefers the text to any file, so it must be cleared for the path to take effect.
  documentText_.reset();
}

void LocalRemoteConfigService::SetDocumentText(const std::string& json) { documentText_ = json; }

void LocalRemoteConfigService::FailNextFetch(FetchFailureReason reason, double throttleSeconds) {
  // Passing None cancels a failure that is still waiting.
  nextFailure_ = reason;
  nextThrottle_ = throttleSeconds;
}

}  // namespace engine
