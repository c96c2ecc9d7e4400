#pragma once
// A preference store of the running test's own: a fresh folder under the temp folder, named after
// a prefix, the process and the test, serves as the persistent data path until it is closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace test_support {

inline std::filesystem::path OpenTestProfile(const std::string& prefix) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (prefix + "_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath(dir);
  return dir;
}

inline void CloseTestProfile(const std::filesystem::path& dir) {
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
  std::filesystem::remove_all(dir);
}

}  // namespace test_support
