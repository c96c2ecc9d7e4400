/*
 * Reads the arguments in one pass from left to right and stops at the first one it cannot accept.
 * Options that take a value share one helper, and a repeated option overwrites the earlier value.
 * How options fit together, such as a screenshot without a frame count, is left to the callers.
 */
#include "app/src/options.h"

#include <charconv>

namespace app {

std::string HelpText() {
  return "usage: game [options]\n"
         "  --headless         run without a window\n"
         "  --frames N         run N frames, then exit\n"
         "  --script FILE      play a script of timed input and UI actions\n"
         "  --screenshot FILE  write a PNG of the last frame (with --frames)\n"
         "  --data DIR         game content folder (default: the built-in data folder)\n"
         "  --user-dir DIR     user data folder (saved profile, settings)\n"
         "  --help             show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moves i on to the value, so the loop's own ++i then steps past it. The next argument is
      // taken whatever it looks like: "--script --headless" names a script "--headless".
      out = args[++i];
      if (out.empty()) {
        error = a + " needs a value, not an empty text";
        return false;
      }
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The whole text has to be used up: "12x" stops at the x and is refused, as are "-5" and a
      // number too large for int. 0 is accepted.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--user-dir") {
      if (!value(o.userDir)) return std::nullopt;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
