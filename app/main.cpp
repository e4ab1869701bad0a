#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/welcome.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    std::cerr << error << '\n' << kUsage;
    return 2;
  }
  if (cl->help) {
    std::cout << kUsage << '\n' << kHelp;
    return 0;
  }
  if (cl->version) {
    std::cout << kVersion;
    return 0;
  }
  if (cl->fromMenu && cl->workingDir.empty()) {
    // The menu starts programs in the home folder, which is no place for a meet's files.
    const char* home = std::getenv("HOME");
    std::string why;
    std::filesystem::path folder = MenuWorkingFolder(home ? home : "", ConfigFolder(), &why);
    if (folder.empty()) {
      std::cerr << "no working folder for the menu start: " << why << '\n';
      return 2;
    }
    cl->workingDir = folder.string();
  }
  if (!cl->workingDir.empty() && !QDir::setCurrent(QString::fromStdString(cl->workingDir))) {
    std::cerr << "cannot use working folder " << cl->workingDir << ": it does not exist or cannot be entered\n";
    return 2;
  }
#ifdef TAVOLUX_HAS_GUI
  if (!cl->headless && !cl->once) {
    // The next start from the menu comes back here; a scripted run is no venue's.
    if (cl->dumpScreens.empty() && cl->clicks.empty() && cl->snapshot.empty())
      RememberWorkingFolder(ConfigFolder(), std::filesystem::current_path());
    return RunWindows(*cl, argc, argv);
  }
#endif
  return RunHeadless(*cl, argc, argv);
}
