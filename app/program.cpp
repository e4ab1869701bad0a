#include "app/program.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/commands.h"
#include "app/control_channel.h"
#include "app/link_status.h"
#include "app/live_mqtt.h"
#include "app/live_overlay.h"
#include "app/screen_dump.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "core/operator_ui.h"
#include "core/text_ops.h"
#include "mqtt/mqtt_publisher.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "platform/quit_signals.h"

namespace {

// Without windows: messages go to the log, pending events run on request,
// and each question is answered as its default button would, printed with
// its answer so the person at the terminal knows what was decided.
class HeadlessUi : public OperatorUi {
 public:
  void PumpMessages() override { QCoreApplication::processEvents(); }
  bool AskYesNo(const std::string& text) override { return Answered(text, "Yes"); }
  bool Confirm(const std::string& text) override { return Answered(text, "OK"); }
  bool AskText(const std::string& caption, const std::string& label, std::string& text,
               const std::string& button) override {
    std::cerr << TerminalLines(caption + ": " + label) << " -> " << (text.empty() ? "(empty)" : text) << '\n';
    (void)button;
    return true;
  }
  // A file dialog takes the file its setting names (--set PdfFile=PATH).
  bool ChooseFile(const std::string&, const std::string&, std::string& path) override {
    return !path.empty() && fileExists(path);
  }

 private:
  static bool Answered(const std::string& question, const char* answer) {
    std::cerr << TerminalLines(question) << " -> " << answer << '\n';
    return true;
  }
};

void DumpScreensTo(const Tavolux& app, const std::filesystem::path& file) {
  std::string error;
  if (!WriteScreenDump(app, file, &error)) std::cerr << "--dump-screens: " << error << '\n';
}

// One line at start and one per processing run, so a person at the terminal
// sees that results flow.
void Announce(Tavolux& app) {
  std::string files;
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& edit = app.Form.DisplayFileSlot(slot);
    if (edit.visible && !edit.text.empty()) files += (files.empty() ? "" : ", ") + edit.text;
  }
  std::cerr << "Tavolux runs without windows in " << app.WorkingFolder().string() << ", watching "
            << (files.empty() ? std::string("no display file") : files)
            << (app.Poll.DisplayFilesExist() ? "" : " (not there yet)") << ". Stop with Ctrl+C.\n";
  QObject::connect(&app.Poll, &ResultsPoll::processed, &app, [&app] {
    std::cerr << TimeStamp() << " processed: " << app.Form.Label1.text << '\n';
  });
}

}  // namespace

std::string PrepareApp(Tavolux& app, const CommandLine& cl) {
  app.Poll.SetNotifications(!cl.pollOnly && !cl.once);
  StartUp(app);
  for (const auto& s : cl.sets) {
    std::string error = SetByName(app, s);
    if (!error.empty()) return "--set " + s + ": " + error;
  }
  // A ticked controller option opens its link as if the operator had ticked it.
  if (app.Form.UseScoreboard.checked) app.ScbController.UseScoreboardClick();
  // So is a ticked web posting box (--set WebPosting=1 --set Standby=0).
  if (app.Form.WebPosting.checked) app.Guarded("WebPostingClick", [&app] { app.Upload->ApplyStartState(); });
  // A port that will not open is reported by the link; results still flow.
  if (!cl.scoreboardPort.empty()) app.ScbLink.Connect(cl.scoreboardPort);
  // A single --once pass has nobody to serve, but its state goes to the broker.
  app.Feeds.StartMqtt();
  if (!cl.once) {
    app.Feeds.StartOverlay(cl.overlayPort);
    auto* control = new ControlChannel(app);  // owned by the app
    QString error;
    if (control->Open(&error)) app.SpyForm.AddExtended(TimeStamp() + " Control channel on the session bus: " + kControlService);
    else app.SpyForm.AddExtended(TimeStamp() + " No control channel: " + error.toStdString());
  }
  app.LayoutRefresh();
  if (!cl.dumpScreens.empty()) {
    std::filesystem::path file = std::filesystem::absolute(cl.dumpScreens);
    // The first snapshot follows the first processing run (a watcher takes it
    // as "up"); from then on every change is written too, once per turn of
    // the event loop, so a watcher can wait for each effect.
    // A change made inside a run (the board's frames) is in the run's own
    // snapshot: one file per run, not a second one a moment later.
    struct DumpState {
      bool started = false, queued = false, dirty = false;
    };
    auto state = std::make_shared<DumpState>();
    QObject::connect(&app.Poll, &ResultsPoll::processed, &app, [&app, file, state] {
      state->started = true;
      state->dirty = false;
      DumpScreensTo(app, file);
    });
    QObject::connect(&app, &Tavolux::changed, &app, [&app, file, state] {
      if (!state->started) return;
      state->dirty = true;
      if (state->queued) return;
      state->queued = true;
      QTimer::singleShot(0, &app, [&app, file, state] {
        state->queued = false;
        if (!state->dirty) return;
        state->dirty = false;
        DumpScreensTo(app, file);
      });
    });
  }
  return {};
}

std::unique_ptr<Tavolux> CreateApp(const CommandLine& cl, OperatorUi& ui, const std::function<void(Tavolux&)>& wire) {
  QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));
  auto app = std::make_unique<Tavolux>(std::filesystem::current_path(), ui);
  QObject::connect(app.get(), &Tavolux::bindDeviceLibrary, app.get(), [&app = *app](bool& bound) { bound = app.Timer.Bind(); });
  if (wire) wire(*app);
  std::string error = PrepareApp(*app, cl);
  if (error.empty()) return app;
  std::cerr << error << '\n';
  return nullptr;
}

int RunLoop(Tavolux& app, const CommandLine& cl) {
  int rc = 0;
  if (!cl.clicks.empty()) {
    // The clicks follow the first processing run, or the first tick that
    // finds nothing to process.
    QTimer::singleShot(0, &app, [&] {
      app.Poll.LastFileAge = 0;
      app.Guarded("ResultsTimerTimer", [&] { app.Poll.ResultsTimerTimer(); });
      if (!RunClicks(app, cl)) {
        rc = 2;
        QCoreApplication::quit();
      }
    });
  }
  app.Poll.ResultsTimer.start();
  int exec = QCoreApplication::exec();
  Finish(app, cl);
  return rc ? rc : exec;
}

bool RunClicks(Tavolux& app, const CommandLine& cl) {
  for (const std::string& click : cl.clicks) {
    std::string error = Click(app, click);
    if (!error.empty()) {
      std::cerr << "--click " << click << ": " << error << '\n';
      // A name it does not know: the names it does, from the registry.
      if (!app.Commands.Find(click.substr(0, click.find('=')))) {
        std::cerr << "The names --click knows:";
        for (const std::string& name : ClickNames(app)) std::cerr << ' ' << name;
        std::cerr << '\n';
      }
      return false;
    }
  }
  return true;
}

void Finish(Tavolux& app, const CommandLine& cl) {
  // What a run asked to publish goes out before it ends (posting off: nothing waits).
  if (!app.Upload->SendWaiting(cl.once ? 60000 : 10000))
    app.SpyForm.AddUploadStatus("not sent before the end: " + std::to_string(app.Upload->Queued()) + " requests");
  if (!cl.dumpScreens.empty()) DumpScreensTo(app, std::filesystem::absolute(cl.dumpScreens));
  if (!cl.once) ShutDown(app);
}

int RunHeadless(const CommandLine& cl, int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  // Before start-up: a stop asked for while it runs still gets the shutdown.
  int fd = cl.once ? -1 : InstallQuitSignals();
  HeadlessUi ui;
  if (!cl.snapshot.empty()) std::cerr << "--snapshot: there are no windows to picture without a display\n";
  std::unique_ptr<Tavolux> created = CreateApp(cl, ui);
  if (!created) return 2;
  Tavolux& app = *created;
  if (cl.once) {
    app.Poll.LastFileAge = 0;
    app.Guarded("ResultsTimerTimer", [&] { app.Poll.ResultsTimerTimer(); });
    bool clicked = RunClicks(app, cl);
    Finish(app, cl);
    // The broker is given a moment to take the state, not an open end.
    if (app.Feeds.Mqtt && !app.Feeds.Mqtt->WaitDelivered(std::chrono::seconds(5))) {
      UpdateLinkStatus(app);
      const std::string why = "MQTT: the state was not delivered within 5 s (" + app.Form.MqttStatus.text + ")";
      app.LogLine("status", why);
      std::cerr << why << '\n';
    }
    return clicked ? 0 : 2;
  }
  // Nobody sees a welcome window here: say what a new folder lacks.
  if (IsFirstStart(app.WorkingFolder())) {
    const auto given = [&cl](std::string_view key) {
      for (const std::string& s : cl.sets)
        if (s.size() > key.size() && s[key.size()] == '=' && cp1252::equalsIgnoreCase(std::string_view(s).substr(0, key.size()), key))
          return true;
      return false;
    };
    std::cerr << FirstStartAdvice(app.WorkingFolder(), given("ResMode"), given("DisplayFile"));
  }
  Announce(app);
  QSocketNotifier quit(fd, QSocketNotifier::Read);
  QObject::connect(&quit, &QSocketNotifier::activated, &qt, [&app] {
    app.LogLine("status", "stop signal (SIGINT or SIGTERM): the run ends");
    QCoreApplication::quit();
  });
  return RunLoop(app, cl);
}
