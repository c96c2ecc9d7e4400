/*
 * Formats log lines for stderr and passes each message to a hook. The entry points end in the
 * Write that takes a LogStack, which prints first and then invokes the hook. The settings are
 * shared through one LogState behind a mutex, while the per-thread inHook flag stops a logging
 * handler from recursing. Error and Exception capture call frames when something may read them,
 * and LogStack turns those frames into text on first use.
 */
#include "engine/base/log.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace engine {
namespace {
// Neither the namer nor the hook is called with mu held: either may log, and that would lock the
// non-recursive mutex again on the same thread.
struct LogState {
  std::mutex mu;  // console settings and output
  bool console = true;
  LogLevel minLevel = LogLevel::Info;
  // Write copies this pointer under the lock and calls through the copy, so a namer replaced
  // meanwhile stays alive until that call ends.
  std::shared_ptr<const std::function<std::string(const Object*)>> namer;
  Log::MessageEvent hook;
};
LogState& State() {
  static LogState s;
  return s;
}
// Set while this thread runs the hook: a handler that logs reaches the console, not the hook again.
thread_local bool inHook = false;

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
namespace {
// Whether anything may read the stack text of a line at that level: a handler, or the console
// (which prints it for exceptions).
bool StackWanted(LogLevel level) {
  // Inside a handler the hook does not count as a reader, so there an Error needs no frames at all
  // and an Exception needs them for the console only.
  auto& s = State();
  if (!inHook && !s.hook.empty()) return true;
  if (level != LogLevel::Exception) return false;
  std::lock_guard<std::mutex> lock(s.mu);
  return s.console && level >= s.minLevel;
}
}  // namespace

void Log::Error(std::string_view msg, const Object* c) {
  if (!StackWanted(LogLevel::Error)) return Write(LogLevel::Error, msg, LogStack(), c);
  // Skipping 2 drops the frames of Here and of this function, so the text starts at the caller.
  Write(LogLevel::Error, msg, LogStack::Here(2), c);
}
void Log::Exception(const std::exception& e, const Object* c) {
  if (!StackWanted(LogLevel::Exception)) return Write(LogLevel::Exception, e.what(), LogStack(), c);
  Write(LogLevel::Exception, e.what(), LogStack::Here(2), c);
}
void Log::Exception(std::string_view msg, std::string_view stack, const Object* c) {
  Write(LogLevel::Exception, msg, stack, c);
}

void Log::Write(LogLevel level, std::string_view msg, std::string_view stack, const Object* context) {
  Write(level, msg, LogStack(stack), context);
}

void Log::Write(LogLevel level, std::string_view msg, const LogStack& st, const Object* context) {
  auto& s = State();
  std::string text(msg);
  std::shared_ptr<const std::function<std::string(const Object*)>> namer;
  bool console;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    // The level filters the console only: with minLevel Warning, an Info line is not printed but
    // still reaches the hook.
    console = s.console && level >= s.minLevel;
    namer = s.namer;
  }
  if (console) {
    // The namer runs outside the lock so that it may log itself.
    std::string ctx;
    if (context && namer && *namer) ctx = " (" + (*namer)(context) + ")";
    std::string line = "[";
    line += LevelName(level);
    line += "] ";
    line += text;
    line += ctx;
    if (level == LogLevel::Exception) {
      // message + "\n" + stack
      line += '\n';
      line += st.text();
    }
    // Stack text built from frames already ends in a newline, so an exception line gets no blank
    // line after it.
    if (line.empty() || line.back() != '\n') line += '\n';
    std::lock_guard<std::mutex> lock(s.mu);
    // The line goes out in one write under the lock, which keeps lines from different threads from
    // mixing.
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (inHook) return;
  inHook = true;
  // Logging never throws: a failing handler is reported on the console and the caller goes on.
  std::string failure;
  try {
    s.hook.Invoke(text, st, level);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }
  inHook = false;
  if (!failure.empty()) {
    // Written directly because inHook is already false: logging it through Write would call the
    // failing handler again.
    std::string line = "[error] log message handler failed: " + failure + "\n";
    std::lock_guard<std::mutex> lock(s.mu);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

Log::MessageEvent& Log::MessageReceived() { return State().hook; }
void Log::SetConsoleOutput(bool on) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().console = on;
}
void Log::SetMinimumConsoleLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().minLevel = level;
}
void Log::SetContextNamer(std::function<std::string(const Object*)> namer) {
  // An empty function is stored as a null pointer, which makes Write leave out the context name.
  auto p = namer ? std::make_shared<const std::function<std::string(const Object*)>>(std::move(namer))
                 : nullptr;
  std::lock_guard<std::mutex> lock(State().mu);
  State().namer = std::move(p);
}

LogStack LogStack::Here(int skip) {
  LogStack out;
  out.count_ = backtrace(out.frames_, kFrames);
  out.skip_ = skip;
  // With no frame left after the skip, for example 2 captured and 2 skipped, the count becomes 0
  // and text() returns an empty string.
  if (out.count_ <= skip) out.count_ = 0;
  return out;
}

const std::string& LogStack::text() const {
  if (count_ == 0) return text_;
  char** syms = backtrace_symbols(frames_, count_);
  for (int i = skip_; i < count_ && syms; ++i) {
    text_ += "  at ";
    text_ += syms[i];
    text_ += "\n";
  }
  std::free(syms);
  // Zero marks the text as built, so later calls return the cached string instead of appending the
  // frames again.
  count_ = 0;
  return text_;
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
