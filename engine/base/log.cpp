#include "engine/base/log.h"

#include <execinfo.h>

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
  std::mutex mu;
  bool console = true;
  LogLevel minLevel = LogLevel::Info;
  std::function<std::string(const Object*)> namer;
  Event<const std::string&, const std::string&, LogLevel> hook;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view msg, const Object* c) { Write(LogLevel::Info, msg, "", c); }
void Log::Warning(std::string_view msg, const Object* c) { Write(LogLevel::Warning, msg, "", c); }
void Log::Error(std::string_view msg, const Object* c) { Write(LogLevel::Error, msg, StackText(2), c); }
void Log::Exception(const std::exception& e, const Object* c) { Exception(e.what(), StackText(2), c); }
void Log::Exception(std::string_view msg, std::string_view stack, const Object* c) {
  Write(LogLevel::Exception, msg, stack, c);
}

void Log::Write(LogLevel level, std::string_view msg, std::string_view stack, const Object* context) {
  auto& s = State();
  std::string text(msg);
  std::string st(stack);
  {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.console && level >= s.minLevel) {
      std::string ctx;
      if (context && s.namer) ctx = " (" + s.namer(context) + ")";
      if (level == LogLevel::Exception)
        std::fprintf(stderr, "[%s] %s\n%s%s\n", LevelName(level), text.c_str(), st.c_str(), ctx.c_str());
      else
        std::fprintf(stderr, "[%s] %s%s\n", LevelName(level), text.c_str(), ctx.c_str());
    }
  }
  s.hook.Invoke(text, st, level);
}

Event<const std::string&, const std::string&, LogLevel>& Log::MessageReceived() { return State().hook; }
void Log::SetConsoleOutput(bool on) { State().console = on; }
void Log::SetMinimumConsoleLevel(LogLevel level) { State().minLevel = level; }
void Log::SetContextNamer(std::function<std::string(const Object*)> namer) {
  State().namer = std::move(namer);
}

std::string Log::StackText(int skip) {
  void* frames[32];
  int n = backtrace(frames, 32);
  char** syms = backtrace_symbols(frames, n);
  std::string out;
  for (int i = skip; i < n && syms; ++i) {
    out += "  at ";
    out += syms[i];
    out += "\n";
  }
  std::free(syms);
  return out;
}

}  // namespace engine
