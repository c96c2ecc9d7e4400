#pragma once
// The analytics service the game reports to: events with typed parameters, user properties and
// the user id. Results of asynchronous calls arrive on the main thread. Instance() is the local
// backend unless another one was installed.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  bool operator==(const AnalyticsParameter&) const = default;
};

// Whether the service's platform dependencies can be used.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  // The standard user property naming how the user signed up.
  static constexpr const char* kSignUpMethodProperty = "sign_up_method";

  virtual ~AnalyticsService() = default;

  // Checks and, where it can, fixes the dependencies; the result arrives on the main thread.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // While disabled nothing is collected.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetSessionTimeout(double seconds) = 0;
  virtual void SetDebugLogging(bool on) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;

  static AnalyticsService& Instance();
  static void SetInstance(std::unique_ptr<AnalyticsService> service);
};

}  // namespace engine
