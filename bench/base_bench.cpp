// Running an event with a few handlers, and an error line that nothing reads.
#include <benchmark/benchmark.h>

#include "engine/base/event.h"
#include "engine/base/log.h"

namespace {

void BM_EventInvoke(benchmark::State& state) {
  engine::Event<int, float> event;
  int sum = 0;
  for (int64_t i = 0; i < state.range(0); ++i) event.Add([&sum](int v, float) { sum += v; });
  for (auto _ : state) {
    event.Invoke(1, 2.0f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(8);

// No handler and the console off, as in a fuzz run.
void BM_LogErrorUnread(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  for (auto _ : state) engine::Log::Error("refused line");
  engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_LogErrorUnread);

// A handler that ignores the stack text.
void BM_LogErrorToAHandler(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  int lines = 0;
  auto h = engine::Log::MessageReceived().Add(
      [&lines](const std::string&, const engine::LogStack&, engine::LogLevel) { ++lines; });
  for (auto _ : state) engine::Log::Error("refused line");
  engine::Log::MessageReceived().Remove(h);
  engine::Log::SetConsoleOutput(true);
  benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_LogErrorToAHandler);

}  // namespace
