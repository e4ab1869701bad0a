#pragma once
// The composition root: owns the run-time state, the forms, the links and the
// sport modules, wires them together and runs the operator's commands.
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "app/event_desk.h"
#include "app/live_feeds.h"
#include "app/main_form.h"
#include "app/remote_copies.h"
#include "app/results_poll.h"
#include "app/sport_modules.h"
#include "app/video_scoreboard.h"
#include "app/web_output.h"
#include "app/welcome.h"
#include "core/activity_log.h"
#include "core/country_table.h"
#include "core/operator_ui.h"
#include "core/run_state.h"
#include "data/competitors_form.h"
#include "displays/display_context.h"
#include "displays/display_windows.h"
#include "displays/sport_context.h"
#include "web/sport_web.h"
#include "platform/qt/dde_link.h"
#include "platform/day_log.h"
#include "platform/serial_port.h"
#include "scoreboard/scoreboard_controller.h"
#include "scoreboard/scoreboard_link.h"
#include "scoreboard/sports_timer.h"
#include "web/upload_channel.h"

class Tavolux : public QObject {
  Q_OBJECT

 public:
  Tavolux(std::filesystem::path workingFolder, OperatorUi& ui, QObject* parent = nullptr);
  ~Tavolux() override;

  TMainForm Form;
  RunState State;
  CommandRegistry Commands;  // services register theirs when built
  DisplayWindows Displays;
  DrawSources Sources;
  TSpyForm SpyForm;
  TCompetitors Competitors;
  CountryTable Countries;

  bool StartupDone = false;  // until then layout requests do nothing

 private:
  OperatorUi& ui_;
  std::filesystem::path workingFolder_;
  TerminalSerialPort serialPort_;
  DBusDdeConversation dde_;

 public:
  ScoreboardLink ScbLink;
  ScoreboardController ScbController;
  SportModules Modules;
  ResultsPoll Poll;
  SportsTimer Timer;
  VideoScoreboard Video;
  EventDesk Events;
  RemoteCopies Remote;
  std::unique_ptr<UploadChannel> Upload;
  LiveFeeds Feeds;  // the live overlay and MQTT
  WebOutput Web;
  std::unique_ptr<TWelcomeForm> Welcome;  // a first start's, once opened
  DayLog DayLogFile;  // every log line and every message, in the Log folder
  void LogLine(std::string_view source, std::string_view line) { DayLogFile.Write(source, line); }
  // Each second, so a link that changes on its own shows without a click.
  QTimer StatusTimer;

  const std::filesystem::path& WorkingFolder() const { return workingFolder_; }
  OperatorUi& Ui() { return ui_; }
  SportMode ResMode() const { return State.ResMode; }
  SportModule& Sport() const { return Modules.Get(State.ResMode); }
  // Standings of the current sport are loaded: there is something to draw again.
  bool SportLoaded() const;
  // After a control changed.
  void Redraw() {
    if (SportLoaded()) Sport().Rerun();
  }
  SportContext MakeSportContext();
  SportWebContext MakeSportWebContext();
  DisplayContext MakeDisplayContext() { return {Displays, State, Form, Sources}; }

  // --- operator commands ---
  void DisplayFileChange(int slot);
  void DisplayFileDblClick(int slot);
  void GreenTimerTimer();
  void CursorTimerTimer();
  void ClockTimerTimer();  // the countdown window's text
  void FormActivate();
  void FormDeactivate();
  void ButtonAction(bool start, bool required);  // a Sports Timer press

  // Forgets the last age, then lays the windows out twice.
  void LayoutRefresh();
  void ApplyLayout();  // from the output tabs' settings
  void ApplyBackgroundPictureNow();
  // A message box, or a log line and stderr without windows.
  void Message(const std::string& text);
  // An error the body raises is reported and the program goes on.
  void Guarded(const char* where, const std::function<void()>& body);

 signals:
  void changed();  // something the windows show may have changed
  void remoteDisplayCommand(int command);  // for the remote display copies
  void countdownClock(bool running);  // the countdown tab was chosen or left
  void sponsorPictureWanted();  // the promo tab was chosen
  // The web results of an event were rebuilt for a status (mode 2: finished).
  void eventResultsRebuilt(const std::string& code, int mode);
  void eventStatusChanged(const std::string& event, const std::string& letter);
  void displayFileForced(int slot);  // by a double click

  // Start-up and shutdown steps of the parts that plug in: a part that cannot
  // clears the flag; with nobody connected the step succeeds.
  void createVideoWindow(bool& created);
  void bindDeviceLibrary(bool& bound);
  void settingsRead();  // Resolution.ini has been read
  void started();
  void closeRequested(bool& canClose);

 private:
  std::pair<int, int> lastCursor_{-1, -1};
};
