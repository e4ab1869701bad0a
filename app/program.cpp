#include "program.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <filesystem>
#include <iostream>

#include "main_form.h"
#include "quit_signals.h"
#include "screen_dump.h"
#include "startup.h"

std::string PrepareMainForm(TMainForm& main, const CommandLine& cl) {
  StartUp(main);
  for (const auto& s : cl.sets) {
    std::string error = SetByName(main, s);
    if (!error.empty()) return "--set " + s + ": " + error;
  }
  // A ticked controller option opens its link as if the operator had ticked it.
  if (main.UseScoreboard.checked) main.ScbController.UseScoreboardClick();
  // A port that will not open is reported by the link; results still flow.
  if (!cl.scoreboardPort.empty()) main.ScbLink.Connect(cl.scoreboardPort);
  main.LayoutRefresh();
  if (!cl.dumpScreens.empty()) {
    std::filesystem::path file = std::filesystem::absolute(cl.dumpScreens);
    main.hooks.afterProcessingRun = [&main, file] {
      std::string error;
      if (!WriteScreenDump(main, file, &error)) std::cerr << "--dump-screens: " << error << '\n';
    };
  }
  return {};
}

std::unique_ptr<TMainForm> CreateMainForm(const CommandLine& cl) {
  QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));
  auto main = std::make_unique<TMainForm>(std::filesystem::current_path());
  main->hooks.pumpMessages = [] { QCoreApplication::processEvents(); };
  std::string error = PrepareMainForm(*main, cl);
  if (error.empty()) return main;
  std::cerr << error << '\n';
  return nullptr;
}

int RunHeadless(const CommandLine& cl, int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Before start-up: a stop asked for while it runs still gets the shutdown.
  int fd = cl.once ? -1 : InstallQuitSignals();
  std::unique_ptr<TMainForm> form = CreateMainForm(cl);
  if (!form) return 2;
  TMainForm& main = *form;
  if (cl.once) {
    main.LastFileAge = 0;
    main.Guarded("ResultsTimerTimer", [&] { main.ResultsTimerTimer(); });
    if (main.hooks.afterProcessingRun) main.hooks.afterProcessingRun();
    return 0;
  }
  QSocketNotifier quit(fd, QSocketNotifier::Read);
  QObject::connect(&quit, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  main.ResultsTimer.start();
  int rc = app.exec();
  ShutDown(main);
  return rc;
}
