#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <iostream>
#include <memory>
#include <tuple>

#include "app/program.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "app/ui/welcome_window.h"
#include "app/ui/widget_ui.h"
#include "app/welcome.h"
#include "core/activity_log.h"
#include "displays/ui/display_widgets.h"
#include "displays/ui/display_window_set.h"
#include "platform/quit_signals.h"

namespace {

// One picture per window the forms show, named by its form, for a person to
// look at. The forms say what shows: at the end the toolkit may already have
// closed a window that was on screen.
void WriteSnapshots(const QString& folder, Tavolux& app, MainWindow& window, DisplayWindowSet& displays,
                    WelcomeWindow& welcome) {
  QDir().mkpath(folder);
  const DisplayWindows& forms = app.Displays;
  const std::vector<std::tuple<const char*, QWidget*, bool>> windows = {
      {"TMainForm", &window, true},
      {"TSpyForm", window.Spy(), app.SpyForm.visible},
      {"TScreenForm", &displays.Screen(), forms.Screen.visible},
      {"TSynchroForm", &displays.Synchro(), forms.Synchro.visible},
      {"TCommentatorForm", &displays.Commentator(), forms.Commentator.visible},
      {"TCommentatorFinalsForm", &displays.Finals(), forms.Finals.visible},
      {"TNumberBoardForm", &displays.NumberBoard(), forms.NumberBoard.visible},
      {"TVideoForm", &displays.Video(), forms.Video.visible && app.State.VideoScreenAvailable},
      {"TSponsorForm", &displays.Sponsor(), forms.Sponsor.visible},
      {"TCountDownForm", &displays.CountDown(), forms.CountDown.visible},
      {"TWelcomeForm", &welcome, app.Welcome && app.Welcome->visible},
  };
  for (const auto& [name, widget, shown] : windows) {
    if (!widget || !shown) continue;
    const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!widget->grab().save(file)) std::cerr << "--snapshot: could not write " << file.toStdString() << '\n';
  }
}

}  // namespace

int RunWindows(const CommandLine& cl, int argc, char** argv) {
  QApplication qt(argc, argv);
  // Before start-up: a stop asked for while it runs still gets the shutdown.
  const int quitFd = InstallQuitSignals();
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
  // The output tabs show the screens there are now and each window's full screen.
  QObject::connect(&displays, &DisplayWindowSet::screensChanged, &app, &Tavolux::changed);
  // The board's own letter keys choose its page in synchro and trampoline.
  displays.numberBoardKey = [&app](QKeyEvent* event) {
    QString text = event->text();
    if (!app.Sport().Layout().boardLetterKeys || text.size() != 1 || !text[0].isPrint()) return;
    char key = static_cast<char>(text[0].toLatin1());
    app.Guarded("NumberBoardKey", [&] { OperatorKey(app, key); });
  };
  QObject::connect(&app.Video, &VideoScoreboard::videoClipWanted, &displays.Video(), &VideoWindow::Play);
  QObject::connect(&displays.Video(), &VideoWindow::clipEnded, &app, [&app](const QString& problem) {
    if (!problem.isEmpty()) app.SpyForm.AddUploadLine(TimeStamp() + "  Clip not played: " + problem.toStdString());
    app.Guarded("VideoClipEnded", [&] { app.Video.VideoClipEnded(); });
  });
  app.ApplyBackgroundPictureNow();
  app.LayoutRefresh();
  window.show();
  // A folder that has never been closed in: ask what it needs, over the operator window.
  WelcomeWindow welcome(app, &window);
  QObject::connect(&app, &Tavolux::changed, &welcome, &WelcomeWindow::Refresh);
  if (IsFirstStart(app.WorkingFolder())) OpenWelcome(app);
  welcome.Refresh();
  if (!cl.snapshot.empty()) {
    const QString folder = QDir(QString::fromStdString(cl.snapshot)).absolutePath();
    // The windows are refreshed within the run, so they are filled by now.
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = QObject::connect(&app.Poll, &ResultsPoll::processed, &window, [&, folder, first] {
      QObject::disconnect(*first);
      WriteSnapshots(folder, app, window, displays, welcome);
    });
    // The end of the run: the application closes the windows as it quits.
    window.beforeClose = [&, folder] { WriteSnapshots(folder, app, window, displays, welcome); };
  }
  // A stop from the system (logout, shutdown, a service manager) saves the
  // settings and blanks the board as Close does; unlike the operator's Close
  // it is not refused while web posting is on: the session is ending anyway.
  std::unique_ptr<QSocketNotifier> quit;
  if (quitFd >= 0) {
    quit = std::make_unique<QSocketNotifier>(quitFd, QSocketNotifier::Read);
    QObject::connect(quit.get(), &QSocketNotifier::activated, &window, [&window, &app] {
      app.LogLine("status", std::string("stop signal (SIGINT or SIGTERM): the run ends") +
                                (app.Form.WebPosting.checked ? " with web posting on" : ""));
      window.EndRun();
    });
  }
  // Messages of the start-up appear over the window, once it is on screen.
  QTimer::singleShot(0, &window, [&] { ui.SetWindow(&window); });
  return RunLoop(app, cl);
}
