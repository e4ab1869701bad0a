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
  // Messages break their lines with a carriage return.
  auto text = [](const std::string& bytes) {
    return QString::fromStdString(cp1252::toUtf8(bytes)).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  };
  main.hooks.reportError = [&window, text](const std::string& bytes) {
    QMessageBox::critical(&window, QStringLiteral("Tavolux"), text(bytes));
  };
  main.hooks.showMessage = [&window, text](const std::string& bytes) {
    QMessageBox::information(&window, QStringLiteral("Tavolux"), text(bytes));
  };
  ApplyBackgroundPictureNow(main);
  main.LayoutRefresh();
  window.show();
  main.ResultsTimer.start();
  int rc = app.exec();
  ShutDown(main);
  return rc;
}
