#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "app/program.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "app/ui/widget_ui.h"
#include "core/activity_log.h"
#include "displays/ui/display_widgets.h"
#include "displays/ui/display_window_set.h"

int RunWindows(const CommandLine& cl, int argc, char** argv) {
  QApplication qt(argc, argv);
  WidgetUi ui;
  std::unique_ptr<Tavolux> created = CreateApp(cl, ui, [](Tavolux& app) {
    QObject::connect(&app, &Tavolux::createVideoWindow, &app, [](bool& created) { created = VideoWindow::PlayerAvailable(); });
  });
  if (!created) return 2;
  Tavolux& app = *created;
  MainWindow window(app);
  // Destroyed before the operator window.
  DisplayWindowSet displays(app.MakeDisplayContext(), ui, &window);
  QObject::connect(&app, &Tavolux::changed, &displays, &DisplayWindowSet::Refresh);
  // The board's own letter keys choose its page in synchro and trampoline.
  displays.numberBoardKey = [&app](QKeyEvent* event) {
    QString text = event->text();
    if (app.ResMode() == SportMode::Diving || text.size() != 1 || !text[0].isPrint()) return;
    char key = static_cast<char>(text[0].toLatin1());
    app.Guarded("NumberBoardKey", [&] { OperatorKey(app, key); });
  };
  QObject::connect(&app, &Tavolux::videoClipWanted, &displays.Video(), &VideoWindow::Play);
  QObject::connect(&displays.Video(), &VideoWindow::clipEnded, &app, [&app](const QString& problem) {
    if (!problem.isEmpty()) app.SpyForm.AddUploadLine(TimeStamp() + "  Clip not played: " + problem.toStdString());
    app.Guarded("VideoClipEnded", [&] { app.VideoClipEnded(); });
  });
  app.ApplyBackgroundPictureNow();
  app.LayoutRefresh();
  window.show();
  // Messages of the start-up appear over the window, once it is on screen.
  QTimer::singleShot(0, &window, [&] { ui.SetWindow(&window); });
  return RunLoop(app, cl);
}
