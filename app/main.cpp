#include <QDir>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"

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
  if (!cl->workingDir.empty() && !QDir::setCurrent(QString::fromStdString(cl->workingDir))) {
    std::cerr << "cannot use working folder " << cl->workingDir << ": it does not exist or cannot be entered\n";
    return 2;
  }
#ifdef TAVOLUX_HAS_GUI
  if (!cl->headless && !cl->once) return RunWindows(*cl, argc, argv);
#endif
  return RunHeadless(*cl, argc, argv);
}
