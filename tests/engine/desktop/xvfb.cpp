/*
 * Finds Xvfb on the PATH, starts it once as a child process and points DISPLAY at the display
 * number it reports. The outcome is kept in one static Server, so later calls repeat the stored
 * answer, even a failure, and its destructor stops the child at exit.
 */
#include "tests/engine/desktop/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace desktop_test {
namespace {

struct Server {
  pid_t pid = -1;
  std::string display;
  std::string error;
  bool tried = false;
  ~Server() {
    // A failed fork leaves pid at -1, and kill with -1 would signal every process the user may
    // signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

Server& S() {
  static Server s;
  return s;
}

std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= also visits an empty last entry, as in "/a:", which means the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path p = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
    start = end + 1;
  }
  return {};
}

}  // namespace

bool EnsureXvfb(std::string* why) {
  Server& s = S();
  if (!s.tried) {
    s.tried = true;
    std::string exe = FindXvfb();
    int fds[2];
    if (exe.empty()) {
      s.error = "Xvfb is not installed (Debian package xvfb)";
    } else if (pipe(fds) != 0) {
      s.error = "no pipe for Xvfb";
    } else {
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execl(exe.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and static destructors copied from the parent.
        _exit(127);
      }
      // With the parent's write end closed, a child that dies gives end of file at once instead of
      // a 15 second wait.
      close(fds[1]);
      s.pid = pid;
      std::string number;
      pollfd p{fds[0], POLLIN, 0};
      char c = 0;
      while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
      close(fds[0]);
      if (number.empty()) {
        s.error = "Xvfb did not start";
      } else {
        s.display = ":" + number;
        setenv("DISPLAY", s.display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // The final 0 keeps a driver that is already set.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
      }
    }
  }
  if (why) *why = s.error;
  return !s.display.empty();
}

const std::string& XvfbDisplay() { return S().display; }

}  // namespace desktop_test

// Allocations the D-Bus library under SDL keeps for the whole run; nothing else is suppressed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
