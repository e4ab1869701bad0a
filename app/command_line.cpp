/*
 * Holds the usage, help and version texts, builds the About text, and turns the argument list into
 * a CommandLine. ParseCommandLine walks the arguments once, from left to right. A flag sets a
 * boolean, an option with a value consumes the argument after it, and each --click and --set is
 * appended in order. The first bad argument stops the parse, puts the reason in *error and returns
 * no result. The parser does not check how options combine or whether paths exist, and --help and
 * --version are only flagged, so the caller decides what to print and run.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

const char* const kUsage =
    "usage: tavolux [--working-dir DIR] [--headless] [--once] [--set NAME=VALUE]... [--dump-screens FILE]\n"
    "               [--scoreboard-port PATH] [--overlay-port N] [--click NAME[=VALUE]]... [--poll-only]\n"
    "               [--snapshot DIR] [--from-menu]\n";

const char* const kHelp =
    "Tavolux shows the live results of a diving, synchro or trampoline event on display windows,\n"
    "a serial scoreboard, a scoreboard controller and TV files, from the standings file the meet\n"
    "manager rewrites after every score.\n"
    "\n"
    "Options:\n"
    "  --working-dir DIR      the folder of Resolution.ini, CountryNames.WLB, Diver.txt and the\n"
    "                         generated files (default: the current folder)\n"
    "  --from-menu            as the menu entry starts it: without --working-dir, work in the\n"
    "                         folder of the last run with windows, else in ~/Tavolux (created),\n"
    "                         never in the home folder itself\n"
    "  --headless             no windows: the results poll and the links run until Ctrl+C or\n"
    "                         SIGTERM, then the settings are saved\n"
    "  --once                 process the display file once and exit; settings are not saved\n"
    "  --set NAME=VALUE       before the run, set an operator control (DisplayFile=..., FreezeScb=1)\n"
    "                         or a [Settings] key of Resolution.ini (ResMode=2, SWidth=499)\n"
    "  --dump-screens FILE    write a JSON snapshot of every window after the first processing run,\n"
    "                         then after each run or change, and at the end\n"
    "  --scoreboard-port PATH\n"
    "                         connect the serial scoreboard on this port (/dev/ttyUSB0)\n"
    "  --overlay-port N       serve the live overlay (/scoreboard, /lower-third, /board,\n"
    "                         /live.json, /ws) on port N for this run\n"
    "  --click NAME[=VALUE]   after the first processing run, press a button or menu item by its\n"
    "                         name (NextPageButton, ClearScb, Close ...), choose a tab\n"
    "                         (OutputControl=7), tick a check box (FreezeScb=1) or press a key (Key=O)\n"
    "  --snapshot DIR         after the first processing run and at the end, save a picture of\n"
    "                         every visible window in DIR (TMainForm.png, TScreenForm.png ...)\n"
    "  --poll-only            find changed display files by the one-second poll alone, without\n"
    "                         file-system notices\n"
    "  --help                 this text\n"
    "  --version              the version\n";

// TAVOLUX_VERSION comes from project() in CMakeLists.txt.
const char* const kVersion = "Tavolux " TAVOLUX_VERSION "\n";

// The lines are joined with '\r', the same break the program's other message texts use. The
// version comes from the TAVOLUX_VERSION macro, so the text only changes with a rebuild.
std::string AboutText() {
  // The sources' README when the program runs from them; a package does not carry it.
  const std::string readme = TAVOLUX_README;
  // The error_code overload keeps a permission or I/O failure from throwing. Such a failure counts
  // as "not there", and the text then names the sources' README in words instead of a path.
  std::error_code error;
  const std::string where = std::filesystem::exists(readme, error) ? readme : "README.md of the Tavolux sources";
  return std::string("Tavolux ") + TAVOLUX_VERSION +
         "\rLive results for diving, synchro and trampoline.\r\r"
         "Licence: none chosen yet; all rights are reserved by the Tavolux authors "
         "(/usr/share/doc/tavolux/copyright).\r"
         "Read me: " + where + "\r"
         "Options: tavolux --help, or man tavolux";
}

// Every element must be an option or the value that follows one. A program name left at the front
// of args would be reported as an unknown option.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  // The value lambda advances i, so the loop's own ++i skips the argument that was consumed as a
  // value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value is taken verbatim, even when it looks like an option: "--working-dir --headless"
    // sets workingDir to "--headless".
    auto value = [&](std::string& into) {
      // Example: a trailing "--set" with nothing after it fails with "--set needs a value".
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    // Repeating a flag is harmless. A repeated single-value option overwrites the earlier one, so
    // of two --working-dir the second wins.
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--once") {
      cl.once = true;
    } else if (a == "--from-menu") {
      cl.fromMenu = true;
    } else if (a == "--poll-only") {
      cl.pollOnly = true;
    } else if (a == "--working-dir") {
      if (!value(cl.workingDir)) return std::nullopt;
    } else if (a == "--snapshot") {
      if (!value(cl.snapshot)) return std::nullopt;
    } else if (a == "--dump-screens") {
      if (!value(cl.dumpScreens)) return std::nullopt;
    } else if (a == "--scoreboard-port") {
      if (!value(cl.scoreboardPort)) return std::nullopt;
    } else if (a == "--overlay-port") {
      std::string port;
      if (!value(port)) return std::nullopt;
      char* end = nullptr;
      // Three tests reject the value: an empty string, trailing characters ("80x" leaves end at
      // 'x'), and anything outside 1..65535. "0" is rejected too, so overlayPort can only stay 0,
      // meaning Resolution.ini decides, by leaving the option out.
      long n = std::strtol(port.c_str(), &end, 10);
      if (port.empty() || *end != '\0' || n < 1 || n > 65535) {
        *error = "--overlay-port takes a port number from 1 to 65535";
        return std::nullopt;
      }
      // The range check above keeps n within int.
      cl.overlayPort = static_cast<int>(n);
    } else if (a == "--click") {
      std::string c;
      if (!value(c)) return std::nullopt;
      // Clicks keep their given order and duplicates are kept; they are only stored here, not run.
      cl.clicks.push_back(c);
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return std::nullopt;
      cl.sets.push_back(s);
    } else {
      *error = "unknown option \"" + a + "\" (tavolux --help lists the options)";
      return std::nullopt;
    }
  }
  // Flags are not exclusive: help, headless and once may all be set together.
  return cl;
}
