#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>

#include <iostream>
#include <memory>

#include "app/program.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "app/ui/widget_ui.h"
#include "core/activity_log.h"
#include "displays/ui/display_widgets.h"
#include "displays/ui/display_window_set.h"

namespace {

// One picture per visible window, named by its form, for a person to look at.
void WriteSnapshots(const QString& folder, MainWindow& window, DisplayWindowSet& displays) {
  QDir().mkpath(folder);
  std::vector<std::pair<const char*, QWidget*>> windows = {
      {"TMainForm", &window},
      {"TSpyForm", window.Spy()},
      {"TScreenForm", &displays.Screen()},
      {"TSynchroForm", &displays.Synchro()},
      {"TCommentatorForm", &displays.Commentator()},
      {"TCommentatorFinalsForm", &displays.Finals()},
      {"TNumberBoardForm", &displays.NumberBoard()},
      {"TVideoForm", &displays.Video()},
      {"TSponsorForm", &displays.Sponsor()},
      {"TCountDownForm", &displays.CountDown()},
  };
  for (auto [name, widget] : windows) {
    if (!widget || !widget->isVisible()) continue;
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!widget->grab().save(file)) std::cerr << "--snapshot: could not write " << file.toStdString() << '\n';
  }
}

}  // namespace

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
  if (!cl.snapshot.empty()) {
    const QString folder = QDir(QString::fromStdString(cl.snapshot)).absolutePath();
    // After the first run the windows have been filled; the pictures wait
    // for the refresh that follows it.
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = QObject::connect(&app.Poll, &ResultsPoll::processed, &window, [&, folder, first] {
      QObject::disconnect(*first);
      QTimer::singleShot(0, &window, [&, folder] { WriteSnapshots(folder, window, displays); });
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window,
                     [&, folder] { WriteSnapshots(folder, window, displays); });
  }
  // Messages of the start-up appear over the window, once it is on screen.
  QTimer::singleShot(0, &window, [&] { ui.SetWindow(&window); });
  return RunLoop(app, cl);
}
