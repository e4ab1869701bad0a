#include "app/command_line.h"

const char* const kUsage =
    "usage: tavolux [--working-dir DIR] [--headless] [--once] [--set NAME=VALUE]... [--dump-screens FILE]\n"
    "               [--scoreboard-port PATH] [--click NAME[=VALUE]]...\n";

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--once") {
      cl.once = true;
    } else if (a == "--working-dir") {
      if (!value(cl.workingDir)) return std::nullopt;
    } else if (a == "--dump-screens") {
      if (!value(cl.dumpScreens)) return std::nullopt;
    } else if (a == "--scoreboard-port") {
      if (!value(cl.scoreboardPort)) return std::nullopt;
    } else if (a == "--click") {
      std::string c;
      if (!value(c)) return std::nullopt;
      cl.clicks.push_back(c);
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return std::nullopt;
      cl.sets.push_back(s);
    } else {
      *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return cl;
}
