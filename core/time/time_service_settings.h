#pragma once
// Where the network time service is and the access token it wants. Read from the user data
// folder's "time_service.json" ({"baseUrl": "...", "token": "...", "timeoutSeconds": n}); a file
// that is not such a document is refused whole. The environment variables GAME_TIME_SERVICE_URL
// and GAME_TIME_SERVICE_TOKEN take precedence. No setting value is ever logged.
#include <string>

struct TimeServiceSettings {
  std::string baseUrl;
  std::string token;
  double timeoutSeconds = 10.0;

  static constexpr const char* kFileName = "time_service.json";
  static constexpr const char* kPath = "getTime_1_0";
  static constexpr double kMaxTimeoutSeconds = 600.0;

  // Loads the settings (once; Reload reads them again).
  static const TimeServiceSettings& Get();
  static void Reload();
  // The request address: base address + "getTime_1_0"; empty when no base address is set.
  std::string Url() const;
};
