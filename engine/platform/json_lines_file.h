#pragma once
// Appends one JSON record per line to a file in the persistent data path; the local service
// backends keep what they were sent this way. A failed write is logged once per file.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

  // Adds "time" (Unix milliseconds) in front of the record's members.
  void Append(const nlohmann::ordered_json& record);
  std::filesystem::path Path() const;

 private:
  std::string fileName_;
  bool reportedFailure_ = false;
};

}  // namespace engine
