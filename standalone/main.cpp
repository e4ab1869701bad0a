#include <QApplication>

#include "standalone/lumaro_app.h"
#include "standalone/windows/lumaro_dialogs.h"
#include "standalone/windows/scb_window.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(lumaro::kAppTitle);
  lumaro::LumaroApp app;
  lumaro::QtDialogs dialogs;
  lumaro::ScbWindow window(app, dialogs);
  window.show();
  return QApplication::exec();
}
