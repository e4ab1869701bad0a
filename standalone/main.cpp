#include <QApplication>

#include "lumaro_app.h"
#include "windows/lumaro_dialogs.h"
#include "windows/scb_window.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(lumaro::kAppTitle);
  lumaro::LumaroApp app;
  lumaro::QtDialogs dialogs;
  lumaro::ScbWindow window(app, dialogs);
  window.show();
  return QApplication::exec();
}
