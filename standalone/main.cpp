/*
 * Starts Lumaro: answers --help and --version on the terminal; otherwise it builds the application
 * state, the Qt dialogs and the operator window that drives both, then runs the Qt event loop.
 */
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "standalone/lumaro_app.h"
#include "standalone/windows/lumaro_dialogs.h"
#include "standalone/windows/scb_window.h"

int main(int argc, char** argv) {
  // Answered before any window exists, so a terminal (and the manual page's
  // generator) gets its text without a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: lumaro\n"
          "\n"
          "Lumaro puts the meet manager's scoreboard file (Main.txt) on a second screen or projector\n"
          "as a 12-line board. Start it in the folder that should hold its settings (Resolution.ini);\n"
          "the watched file is chosen on the board's window.\n"
          "\n"
          "  --help     this text\n"
          "  --version  the version\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Lumaro %s\n", TAVOLUX_VERSION);
      return 0;
    }
  }
  // app and dialogs are declared before window, which holds references to both, so on return they
  // are destroyed after it.
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(lumaro::kAppTitle);
  lumaro::LumaroApp app;
  lumaro::QtDialogs dialogs;
  lumaro::ScbWindow window(app, dialogs);
  window.show();
  return QApplication::exec();
}
