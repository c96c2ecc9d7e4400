#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  int frames = -1;  // -1: run until quit
  std::string script;
  std::string screenshot;
  std::string dataDir;
  std::string userDir;
};

// Parses the command line; on a bad argument returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace app
