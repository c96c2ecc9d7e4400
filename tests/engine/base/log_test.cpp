/*
 * Checks a logger that sends each line to two places, a hook with subscribed handlers and the
 * console on standard error. The fixture subscribes a recording handler and captures standard
 * error, so a test can look at both results of the same call. The log's settings are static and
 * outlive a test, so teardown puts them back. Further tests cover when a call stack is turned into
 * text, and handlers that themselves log or throw.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <algorithm>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;

namespace {
struct Received {
  std::string text, stack;
  LogLevel level;
};

// Subscribes to the hook and captures the console; restores the log settings afterwards.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taking the stack as a std::string makes this handler read it, which builds the text of an
    // error's stack. A test that needs an unread stack must remove this handler first.
    handler = Log::MessageReceived().Add([this](const std::string& text, const std::string& stack, LogLevel level) {
      received.push_back({text, stack, level});
    });
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override {
    // Googletest allows one capture of standard error at a time, so a capture still open here
    // would break the next test's SetUp.
    StopCapture();
    Log::MessageReceived().Remove(handler);
    Log::SetConsoleOutput(true);
    Log::SetMinimumConsoleLevel(LogLevel::Info);
    Log::SetContextNamer(nullptr);
  }
  // May be called repeatedly: the first call ends the capture and keeps its text, later ones
  // return that text. Tests call it to compare the console output, and TearDown calls it again.
  std::string StopCapture() {
    if (capturing) {
      capturing = false;
      console = ::testing::internal::GetCapturedStderr();
    }
    return console;
  }
  std::vector<Received> received;
  std::string console;
  bool capturing = true;
  Log::Handler handler;
};
}  // namespace

TEST_F(LogTest, HookReceivesTextStackAndLevel) {
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  // The stack passed in reaches the handlers unchanged, whereas Error supplies one of its own.
  Log::Exception("failed", "  at Game.Update\n");
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].text, "hello");
  EXPECT_EQ(received[0].stack, "");
  EXPECT_EQ(received[0].level, LogLevel::Info);
  EXPECT_EQ(received[1].level, LogLevel::Warning);
  EXPECT_EQ(received[2].text, "broken");
  EXPECT_EQ(received[2].level, LogLevel::Error);
  EXPECT_NE(received[2].stack, "");  // errors carry the call stack
  EXPECT_EQ(received[3].text, "failed");
  EXPECT_EQ(received[3].stack, "  at Game.Update\n");
  EXPECT_EQ(received[3].level, LogLevel::Exception);
}

// An error's stack is put into words when a handler first reads it, and reads as the stack of
// the line's caller; nothing reads the stack of an info line.
TEST_F(LogTest, AnErrorsStackIsBuiltOnFirstReadAsTheCallersStack) {
  std::string first, again;
  auto reader = Log::MessageReceived().Add([&](const std::string&, const engine::LogStack& stack, LogLevel level) {
    // The info line returns here before its stack is read and leaves first and again as the error
    // set them.
    if (level != LogLevel::Error) return;
    first = stack.text();
    again = stack;
  });
  Log::Error("broken");
  const std::string here = Log::StackText(1);
  Log::Info("plain");
  // The reader writes to locals of this test by reference, so it must be unsubscribed before they
  // go out of scope.
  Log::MessageReceived().Remove(reader);
  EXPECT_EQ(again, first);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].stack, first);
  // The same frames as a stack taken in this function: they differ only in the first lines (the
  // call sites in this function, and a frame of the log itself that an optimised build keeps).
  auto lines = [](const std::string& s) {
    std::vector<std::string> out;
    // Cuts at line breaks and drops whatever follows the last one: "a\nb\n" gives two lines, not a
    // third empty one.
    for (size_t at = 0, end; (end = s.find('\n', at)) != std::string::npos; at = end + 1) out.push_back(s.substr(at, end - at));
    return out;
  };
  const auto got = lines(first), want = lines(here);
  // Up to two leading lines may differ, so with two or fewer there would be nothing left to
  // compare.
  ASSERT_GT(want.size(), 2u);
  ASSERT_EQ(got.size(), want.size()) << first << "-- against --\n" << here;
  // Counts the leading lines that differ. From the first equal line on, the two stacks must match
  // to the end.
  size_t differing = 0;
  while (differing < got.size() && got[differing] != want[differing]) ++differing;
  EXPECT_LE(differing, 2u) << first << "-- against --\n" << here;
  EXPECT_TRUE(std::equal(got.begin() + differing, got.end(), want.begin() + differing)) << first << "-- against --\n" << here;
  EXPECT_EQ(received[1].stack, "");

  std::vector<bool> built;
  auto ignoring = Log::MessageReceived().Add(
      [&](const std::string&, const engine::LogStack& stack, LogLevel) { built.push_back(stack.built()); });
  // The fixture's handler would read the stack and so build it, which would spoil what this part
  // observes.
  Log::MessageReceived().Remove(handler);
  Log::Error("unread");
  Log::Exception("given", "  at A\n");
  Log::MessageReceived().Remove(ignoring);
  // The error's stack has not been built because nobody read it; the one given as text counts as
  // built from the start.
  EXPECT_EQ(built, (std::vector<bool>{false, true}));
}

TEST_F(LogTest, ExceptionObjectsLogTheirMessage) {
  Log::Exception(std::runtime_error("NullReference"));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].text, "NullReference");
  EXPECT_EQ(received[0].level, LogLevel::Exception);
  EXPECT_NE(StopCapture().find("NullReference\n"), std::string::npos);
}

TEST_F(LogTest, ConsoleShowsExceptionAsMessageThenStack) {
  Log::Info("plain line");
  Log::Exception("boom", "  at A\n  at B\n");
  // An empty stack adds no line of its own, not even a blank one.
  Log::Exception("no stack", "");
  EXPECT_EQ(StopCapture(), "[info] plain line\n[exception] boom\n  at A\n  at B\n[exception] no stack\n");
}

TEST_F(LogTest, ConsoleSwitchesDoNotSilenceTheHook) {
  Log::SetMinimumConsoleLevel(LogLevel::Warning);
  Log::Info("hidden");
  Log::Warning("shown");
  Log::SetConsoleOutput(false);
  Log::Error("also hidden");
  EXPECT_EQ(StopCapture(), "[warning] shown\n");
  // The hook gets the info line below the minimum level and the error logged with the console off,
  // besides the warning that was shown.
  EXPECT_EQ(received.size(), 3u);
}

TEST_F(LogTest, ContextObjectsAreNamedOnTheConsole) {
  Log::SetContextNamer([](const engine::Object*) { return std::string("Player"); });
  int dummy = 0;
  // The namer ignores its argument, so any non-null address will do as a context. The pointer does
  // not refer to a real engine object and must not be dereferenced.
  Log::Warning("no ammo", reinterpret_cast<const engine::Object*>(&dummy));
  Log::Warning("no context");
  EXPECT_EQ(StopCapture(), "[warning] no ammo (Player)\n[warning] no context\n");
}

TEST_F(LogTest, HandlerThatLogsDoesNotRecurse) {
  auto inner = Log::MessageReceived().Add([](const std::string& text, const engine::LogStack&, LogLevel) {
    // A line logged from inside a handler goes to the console but not back to the hook. Otherwise
    // this handler would call itself without end, and received would hold more than one entry.
    Log::Info("seen: " + text);
  });
  Log::Info("outer");
  Log::MessageReceived().Remove(inner);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].text, "outer");
  EXPECT_EQ(StopCapture(), "[info] outer\n[info] seen: outer\n");
}

TEST_F(LogTest, FailingHandlerDoesNotBreakTheCaller) {
  auto failing = Log::MessageReceived().Add(
      [](const std::string&, const engine::LogStack&, LogLevel) { throw std::runtime_error("handler broke"); });
  // The log catches what a handler throws and reports its text on the console instead of passing
  // it to the caller.
  EXPECT_NO_THROW(Log::Info("still fine"));
  Log::MessageReceived().Remove(failing);
  Log::Info("next");
  EXPECT_EQ(received.back().text, "next");
  EXPECT_NE(StopCapture().find("handler broke"), std::string::npos);
}
