#pragma once
// The composition root: owns the run-time state, the forms, the links and the
// sport modules, wires them together and runs the operator's commands.
#include <QObject>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_registry.h"
#include "app/event_desk.h"
#include "app/live_feeds.h"
#include "app/main_form.h"
#include "app/remote_copies.h"
#include "app/results_poll.h"
#include "app/sport_modules.h"
#include "app/video_scoreboard.h"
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
#include "platform/file_age.h"
#include "platform/serial_port.h"
#include "scoreboard/scoreboard_controller.h"
#include "scoreboard/scoreboard_link.h"
#include "scoreboard/sports_timer.h"
#include "data/event_select.h"
#include "web/event_dialogs.h"
#include "web/timetable.h"
#include "web/live_data_files.h"
#include "web/site_maintenance.h"
#include "web/upload_channel.h"
#include "synchro/synchro_tv_page.h"

class OverlayServer;

class Tavolux : public QObject {
  Q_OBJECT

 public:
  Tavolux(std::filesystem::path workingFolder, OperatorUi& ui, QObject* parent = nullptr);
  ~Tavolux() override;

  TMainForm Form;
  RunState State;
  // The operator's commands by name; services register theirs when built.
  CommandRegistry Commands;
  DisplayWindows Displays;
  DrawSources Sources;
  TSpyForm SpyForm;
  TCompetitors Competitors;
  CountryTable Countries;

  // The sport's folder on the results site.
  std::string WebLinkTarget = "/diving/Generic";
  // Until start-up has read the settings, layout requests do nothing.
  bool StartupDone = false;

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
  // The live overlay and MQTT.
  LiveFeeds Feeds;
  // The live data files of Flash mode.
  std::unique_ptr<LiveDataFiles> LiveData;
  // The welcome window of a first start with windows, once opened.
  std::unique_ptr<TWelcomeForm> Welcome;
  // The "Output File" menu: which page is the live file (1 Results.html,
  // 2 Resultsb.html, 3 Resultsc.html); the sport may have its own.
  int OutputMode = 1;
  std::string MainLiveFileName() const;
  // The upload channel's main and companion live files, from the mode, the
  // sport and the Flash option as they are now.
  void UpdateLiveFileNames();
  // The web build of the current sport after a run; `slot` is the display file.
  void BuildWebResults(int slot);
  // The titles the upload counter writes ("7 uploads", "T X - 7 uploads");
  // empty until the first upload.
  std::string AppTitle, WindowCaption;
  // The day's log file in the Log folder: every log line and every message.
  DayLog DayLogFile;
  void LogLine(std::string_view source, std::string_view line) { DayLogFile.Write(source, line); }
  // Refreshes the status line every second, so a link that changes on its
  // own (a lost port, a dropped server) shows without a click.
  QTimer StatusTimer;

  const std::filesystem::path& WorkingFolder() const { return workingFolder_; }
  OperatorUi& Ui() { return ui_; }
  SportMode ResMode() const { return State.ResMode; }
  // The module of the sport chosen now.
  SportModule& Sport() const { return Modules.Get(State.ResMode); }
  // Standings of the current sport are loaded: there is something to draw again.
  bool SportLoaded() const;
  // Draws the loaded standings again after a control changed.
  void Redraw() {
    if (SportLoaded()) Sport().Rerun();
  }
  // What every sport module is given.
  SportContext MakeSportContext();
  SportWebContext MakeSportWebContext();
  // What the display windows draw from.
  DisplayContext MakeDisplayContext() { return {Displays, State, Form, Sources}; }

  // --- operator commands ---
  void DisplayFileChange(int slot);
  void DisplayFileDblClick(int slot);
  void GreenTimerTimer();
  void CursorTimerTimer();
  // The countdown window's text: the time left to the target, or the time of day.
  void ClockTimerTimer();
  void FormActivate();
  void FormDeactivate();
  // A Sports Timer press, for the sport to act on.
  void ButtonAction(bool start, bool required);

  // Whether a display file the sport reads is there.
  bool DisplayFilesExist() const;
  // Reads the standings lines from a file; false (lines untouched) on failure.
  bool LoadStandings(const std::filesystem::path& file);
  // After an accepted load: the indicator turns green for two seconds.
  void MarkLoaded();
  // The standings lines to Output\Standings.txt.
  bool SaveOutputStandings();
  // The layout refresh: forget the last age, then lay the windows out twice.
  void LayoutRefresh();
  // Places and styles every display window from the output tabs' settings.
  void ApplyLayout();
  // Loads the stored background picture into the windows that take one (or
  // removes it), telling the operator when it cannot be loaded.
  void ApplyBackgroundPictureNow();
  // Tells the operator: a message box, or a log line and stderr without windows.
  void Message(const std::string& text);
  // Runs a handler body; an error it raises is reported and the program goes on.
  void Guarded(const char* where, const std::function<void()>& body);

 signals:
  // Something the windows show may have changed.
  void changed();
  // A command for the remote display copies (their [Sponsor] "Update").
  void remoteDisplayCommand(int command);
  // The countdown tab was chosen (true) or left (false).
  void countdownClock(bool running);
  // The promo tab was chosen: the sponsor picture is wanted.
  void sponsorPictureWanted();
  // The web results of an event were rebuilt for a status (mode 2: finished).
  void eventResultsRebuilt(const std::string& code, int mode);
  // An event's status was saved (its code or name, and the status letter).
  void eventStatusChanged(const std::string& event, const std::string& letter);
  // A display file was forced in by a double click.
  void displayFileForced(int slot);

  // Start-up and shutdown steps of the parts that plug in. A part that cannot
  // start clears the flag; with nobody connected the step succeeds.
  void createVideoWindow(bool& created);
  void bindDeviceLibrary(bool& bound);
  // Resolution.ini has been read (the timetable import runs here).
  void settingsRead();
  // Start-up is complete.
  void started();
  // The operator asked to close; a part that must keep the program open
  // clears the flag.
  void closeRequested(bool& canClose);

 private:
  std::pair<int, int> lastCursor_{-1, -1};
};
