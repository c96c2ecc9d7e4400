#pragma once
// Remote configuration: defaults installed by the game, values fetched from the service and then
// activated. Values are text read as string, integer, double or boolean. Completions arrive on
// the main thread. Instance() is the local backend unless another one was installed.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class ConfigValue {
 public:
  enum class Source { Static, Default, Remote };

  ConfigValue() = default;
  ConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  // 0 when the text is not a whole integer.
  int64_t LongValue() const;
  // 0 when the text is not a number.
  double DoubleValue() const;
  // True for "1", "true", "t", "yes", "y", "on" in any case; false otherwise.
  bool BooleanValue() const;
  Source source() const { return source_; }

 private:
  std::string text_;
  Source source_ = Source::Static;
};

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };
enum class TaskState { Completed, Faulted, Canceled };

struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
  FetchFailureReason failureReason = FetchFailureReason::None;
  int64_t fetchTimeMs = 0;           // Unix milliseconds of the last successful fetch
  int64_t throttledEndTimeMs = 0;    // while throttled: when fetching is allowed again
};

class RemoteConfigService {
 public:
  using DefaultValue = std::variant<std::string, int64_t, double, bool>;
  using Defaults = std::map<std::string, DefaultValue>;

  virtual ~RemoteConfigService() = default;

  // Replaces the defaults.
  virtual void SetDefaults(const Defaults& defaults, std::function<void()> done) = 0;
  // Fetches values unless the last successful fetch is younger than cacheExpirationSeconds
  // (0: always fetch). Fetched values take effect on Activate.
  virtual void Fetch(double cacheExpirationSeconds, std::function<void(TaskState)> done) = 0;
  // Makes the last fetched values active; done(true) when that changed anything.
  virtual void Activate(std::function<void(bool)> done) = 0;
  // The active fetched value, else the default, else an empty Static value.
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  virtual FetchInfo Info() const = 0;

  // The text form of a default: decimal numbers, "true"/"false".
  static std::string DefaultText(const DefaultValue& value);

  static RemoteConfigService& Instance();
  static void SetInstance(std::unique_ptr<RemoteConfigService> service);
};

}  // namespace engine
