/*
 * Appends records to a file in the persistent data folder, one JSON object per line, opening and
 * closing the file for each record.
 */
#include "engine/platform/json_lines_file.h"

#include <chrono>
#include <fstream>

#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace engine {

std::filesystem::path JsonLinesFile::Path() const { return Platform::PersistentDataPath() / fileName_; }

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  using namespace std::chrono;
  nlohmann::ordered_json line;
  line["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Fields follow "time" in the record's order; a field itself named "time" replaces the stamp.
  for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = it.value();
  std::filesystem::path file = Path();
  std::ofstream out(file, std::ios::app);
  // Invalid UTF-8 in a text is replaced rather than failing the record.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out.flush();
  // Tested after the flush, which brings out errors of buffered writes. The flag is never cleared
  // here, so one object logs one failure.
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Error("Cannot write " + file.string());
  }
}

}  // namespace engine
