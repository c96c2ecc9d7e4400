#pragma once
// Fuzz entry points, one per reader: each takes arbitrary bytes, must never crash, hang or leak,
// and aborts when a property of the reader does not hold (what it writes must read back).
// libFuzzer binaries (the fuzz preset) and the corpus replay test call the same functions.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

int JsonReader(const uint8_t* data, size_t size);
int JsonWriter(const uint8_t* data, size_t size);
int ProfileValue(const uint8_t* data, size_t size);
int ObjectGraph(const uint8_t* data, size_t size);
int DocumentBuilder(const uint8_t* data, size_t size);
int AnimatorController(const uint8_t* data, size_t size);
int InputAxes(const uint8_t* data, size_t size);
int PhysicsSettings(const uint8_t* data, size_t size);
int ScriptParser(const uint8_t* data, size_t size);
int ScriptRun(const uint8_t* data, size_t size);

struct Target {
  std::string_view name;  // also the corpus folder under tests/fuzz/
  Entry entry;
};
const std::vector<Target>& Targets();

// Silences the console log (readers log every refused input) and sets up the registries.
void Init();

// Aborts with a message when a checked property fails.
void Check(bool ok, const char* what);

}  // namespace fuzz
