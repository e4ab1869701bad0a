#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <iostream>

#include "cp1252.h"
#include "display_window_set.h"
#include "main_form.h"
#include "main_window.h"
#include "program.h"
#include "startup.h"

int RunWindows(const CommandLine& cl, int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavolux"));
  TMainForm main(std::filesystem::current_path());
  main.hooks.pumpMessages = [] { QCoreApplication::processEvents(); };
  std::string error = PrepareMainForm(main, cl);
  if (!error.empty()) {
    std::cerr << error << '\n';
    return 2;
  }
  MainWindow window(main);
  DisplayWindowSet displays(main, &window);  // destroyed before the operator window
  main.hooks.reportError = [&window](const std::string& text) {
    QMessageBox::critical(&window, QStringLiteral("Tavolux"), QString::fromStdString(cp1252::toUtf8(text)));
  };
  main.hooks.showMessage = [&window](const std::string& text) {
    QMessageBox::information(&window, QStringLiteral("Tavolux"), QString::fromStdString(cp1252::toUtf8(text)));
  };
  ApplyBackgroundPictureNow(main);
  main.LayoutRefresh();
  window.show();
  main.ResultsTimer.start();
  int rc = app.exec();
  ShutDown(main);
  return rc;
}
