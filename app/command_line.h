#pragma once
// The program's options.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::string workingDir;
  bool headless = false;
  bool once = false;
  bool pollOnly = false;
  std::vector<std::string> sets;
  std::string dumpScreens;
  std::string snapshot;  // a folder for one picture per visible window
  std::string scoreboardPort;
  std::vector<std::string> clicks;
  int overlayPort = 0;  // 0: as Resolution.ini says
  bool fromMenu = false;  // started by the desktop entry: a folder of its own
  bool help = false;
  bool version = false;
};

// Nothing, with the reason in *error, when the arguments do not parse.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
extern const char* const kUsage;
// The usage line and what each option does.
extern const char* const kHelp;
extern const char* const kVersion;
// The Help > About text: version, licence and where the README is.
std::string AboutText();
