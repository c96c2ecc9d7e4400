#pragma once
// What the game may ask about the device. Each value is read from this machine where it has
// one and can be set for tests; ResetOverrides() goes back to the machine's values.
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

class DeviceInfo {
 public:
  // Installed memory in megabytes.
  static int SystemMemorySize();
  static int ProcessorCount();
  // Maker and product name of the machine, e.g. "ThinkPad X1 (LENOVO)".
  static std::string DeviceModel();
  // Kernel, release and distribution, e.g. "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)".
  static std::string OperatingSystem();
  // The mobile system's API level; 0 on a system that has none.
  static int OperatingSystemApiLevel();
  // The English name of the user's language from the locale ("English", "Russian", ...);
  // "Unknown" when the locale names none.
  static std::string SystemLanguage();
  // Stable per machine and application: a hash of the machine id, never the id itself.
  static std::string DeviceUniqueIdentifier();
  // Empty where the system has no advertising identifier.
  static std::string AdvertisingIdentifier();
  static std::string ApplicationVersion();
  static std::string ApplicationIdentifier();
  // A default route on a network interface counts as local-area reachability.
  static NetworkReachability InternetReachability();

  static void SetSystemMemorySize(int megabytes);
  static void SetProcessorCount(int count);
  static void SetDeviceModel(const std::string& model);
  static void SetOperatingSystem(const std::string& text);
  static void SetOperatingSystemApiLevel(int level);
  static void SetSystemLanguage(const std::string& language);
  static void SetDeviceUniqueIdentifier(const std::string& id);
  static void SetAdvertisingIdentifier(const std::string& id);
  static void SetApplicationVersion(const std::string& version);
  static void SetApplicationIdentifier(const std::string& id);
  static void SetInternetReachability(NetworkReachability reachability);
  static void ResetOverrides();

  // The language name of a locale text such as "ru_RU.UTF-8"; "Unknown" when none matches.
  static std::string LanguageFromLocale(const std::string& locale);
};

}  // namespace engine
