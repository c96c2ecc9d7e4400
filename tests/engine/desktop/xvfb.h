#pragma once
// A private X server (Xvfb) for the desktop tests: started once per test process on a free
// display, with Mesa's software renderer, and stopped at exit. Tests skip when Xvfb is missing.
#include <string>

namespace desktop_test {

// Starts the server on first use; false (with the reason) when it cannot run here.
bool EnsureXvfb(std::string* why);
// ":N" of the running server.
const std::string& XvfbDisplay();

}  // namespace desktop_test

#define REQUIRE_XVFB()                                   \
  do {                                                   \
    std::string why_;                                    \
    if (!desktop_test::EnsureXvfb(&why_)) GTEST_SKIP() << why_; \
  } while (0)
