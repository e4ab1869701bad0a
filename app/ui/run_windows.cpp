#include <QApplication>
#include <QMessageBox>

#include "cp1252.h"
#include "display_window_set.h"
#include "main_form.h"
#include "main_window.h"
#include "program.h"
#include "startup.h"

int RunWindows(const CommandLine& cl, int argc, char** argv) {
  QApplication app(argc, argv);
  std::unique_ptr<TMainForm> form = CreateMainForm(cl);
  if (!form) return 2;
  TMainForm& main = *form;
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
