/*
 * Builds and wires every part of the running program, then offers the shared helpers the parts
 * call back into. The constructor gives each service hook lambdas that capture this; the upload
 * channel and the live data files are created only in the constructor body, so hooks that
 * dereference Upload or Web.LiveData work only once that body has run. Commands, timer ticks and
 * button presses run through Guarded. Guarded catches std::exception, reports it, and then
 * refreshes the link status and emits changed whether or not the body threw. The layout helpers
 * reapply the window layout and note on the standings box when the display file is missing.
 */
#include "app/tavolux.h"

#include <QTime>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <iostream>

#include "data/competitors.h"
#include "data/countdown.h"
#include "diving/diving_module.h"
#include "displays/window_layout.h"
#include "app/commands.h"
#include "app/link_status.h"
#include "app/operator_commands.h"
#include "app/site_commands.h"
#include "app/sport_modes.h"
#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "synchro/synchro_module.h"
#include "trampoline/trampoline_module.h"

namespace fs = std::filesystem;

namespace {

// The standings box's second line while the display file is missing.
constexpr const char* kNoDisplayFile = "does not exist";

}  // namespace

// Members are built in their order of declaration in the header, so workingFolder_ and serialPort_
// already exist when ScbLink takes them.
Tavolux::Tavolux(fs::path workingFolder, OperatorUi& ui, QObject* parent)
    : QObject(parent),
      ui_(ui),
      workingFolder_(std::move(workingFolder)),
      ScbLink(SpyForm, Form.ScbControls, serialPort_, workingFolder_ / "Scb.ini", workingFolder_ / "ScbLog.txt",
              ScoreboardLinkHooks{[this](const std::string& text) { Message(text); },
                                  [this] {
                                    // Opens the spy window first, then selects its scoreboard tab,
                                    // so the scoreboard log is the page the operator sees.
                                    ShowSpy1Click(*this);
                                    SpyForm.LogOptions.index = TSpyForm::ScbSpyTab;
                                  },
                                  [this] { emit changed(); },
                                  // From the frames' thread to ours.
                                  [this] {
                                    // The queued connection posts the call to this object's
                                    // thread, so TakeWriterNews never runs on the frames' thread.
                                    QMetaObject::invokeMethod(this, [this] { ScbLink.TakeWriterNews(); },
                                                              Qt::QueuedConnection);
                                  }}),
      ScbController(Form.UseScoreboard, dde_,
                    ScoreboardControllerHooks{[this](const std::string& text) { Message(text); },
                                              [this] { Poll.ForgetLastFile(); }}),
      Poll(*this),
      Video(Displays.Video, SpyForm,
            VideoScoreboardHooks{[this] { return State.VideoScreenAvailable; },
                                 [this] {
                                   // The judges tab is chosen only if it is shown; the output
                                   // change is applied in either case.
                                   if (Form.OutputControl.TabShown(JudgesTab)) Form.OutputControl.index = JudgesTab;
                                   OutputControlChange(*this);
                                 },
                                 [this] { Poll.ForgetLastFile(); }, [this] { LayoutRefresh(); },
                                 [this] { emit changed(); },
                                 [this](const char* name, const std::function<void()>& body) { Guarded(name, body); }}),
      Events(workingFolder_, ui_, State, Form, SpyForm, Competitors,
             EventDeskHooks{[this](const std::string& text) { Message(text); }, [this] { emit changed(); },
                            [this]() -> UploadChannel& { return *Upload; },
                            [this]() -> LiveDataFiles& { return *Web.LiveData; },
                            [this](const std::string& code, int mode, const char* from) {
                              RebuildSportResults(*this, code, mode, from);
                            },
                            [this](const std::string& event, const std::string& letter) {
                              emit eventStatusChanged(event, letter);
                            },
                            [this] {
                              // Starts true; a slot connected to closeRequested may clear it
                              // through the reference, and with no slot connected the close goes
                              // ahead.
                              bool canClose = true;
                              emit closeRequested(canClose);
                              return canClose;
                            },
                            [this](const std::string& event) { return Sport().EventCode(event); },
                            [this] { return Sport().Layout(); }}),
      Remote(ui_, SpyForm, Displays.Sponsor,
             RemoteCopiesHooks{
                 workingFolder_ / "Resolution.ini", [this](const std::string& text) { Message(text); },
                 [this] { emit changed(); },
                 [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
                   Upload->UploadFile(local, remote, append, folder);
                 },
                 [this](int tab) {
                   // Forgetting the last file makes the next poll reload the display file for the
                   // sport that is switched in here.
                   Poll.ForgetLastFile();
                   SportSwitch(*this, State.ResMode);
                   // The sport's layout may choose its own tab (synchro opens on the
                   // spectator page): the commanded page is chosen after it.
                   if (Form.OutputControl.TabShown(tab)) Form.OutputControl.index = tab;
                   OutputControlChange(*this);
                 },
                 [this](int page) {
                   Form.SynchroTabs.index = page;
                   SynchroTabsChange(*this);
                   emit changed();
                 },
                 [this] {
                   // The remote next page takes effect only when the layout allows it and the
                   // button is visible, as a local click would.
                   if (Sport().Layout().remoteNextPage && Form.NextPageButton.visible) NextPageButtonClick(*this);
                 },
                 [this] {
                   // A display copy shows its screens, not the operator window (the tab
                   // switch brought that to the front) nor the mouse pointer.
                   ui_.SendOperatorWindowBack();
                   // The cursor timer then hides the pointer once it stops moving.
                   Form.CursorTimer.start();
                   emit changed();
                 }}),
      Feeds(LiveFeedsContext{ui_, SpyForm, Form.OverlayAddress, Form.CopyOverlayAddress,
                             [this] { return CurrentLiveState(*this); }, [this] { return Form.EventChoice.text; },
                             [this](const std::string& text) { Message(text); },
                             [this](const char* where, const std::function<void()>& body) { Guarded(where, body); }},
            Commands),
      Web(SpyForm, WebOutputHooks{[this](bool flash, int mode) { return Sport().LiveFileName(flash, mode); },
                                  [this] { return Form.UseFlash.checked; },
                                  [this](const std::string& main, const std::string& companion) {
                                    Upload->CompanionLiveFile = companion;
                                    Upload->MainLiveFile = main;
                                  },
                                  [this](int slot) { Sport().BuildWeb(slot); }, [this] { emit changed(); }}),
      DayLogFile(workingFolder_ / "Log") {
  // Commands run through the registry go through Guarded, so a command that throws is reported and
  // the event loop goes on.
  Commands.SetRunner([this](const char* name, const std::function<void()>& body) { Guarded(name, body); });
  Video.RegisterCommands(Commands);
  Remote.RegisterCommands(Commands);
  Events.RegisterCommands(Commands);
  // Every sport the program knows, registered once.
  Modules.Register(std::make_unique<DivingModule>(MakeSportContext(), MakeSportWebContext()));
  Modules.Register(std::make_unique<SynchroModule>(MakeSportContext(), MakeSportWebContext()));
  Modules.Register(std::make_unique<TrampolineModule>(MakeSportContext(), MakeSportWebContext()));

  // The handler stops this timer, so each start gives one tick.
  connect(&Form.GreenTimer, &QTimer::timeout, this, [this] { GreenTimerTimer(); });
  connect(&Timer, &SportsTimer::pressed, this,
          [this](bool start, bool required) { Guarded("ButtonAction", [&] { ButtonAction(start, required); }); });
  connect(&Form.CursorTimer, &QTimer::timeout, this, [this] { CursorTimerTimer(); });
  connect(&Form.ClockTimer, &QTimer::timeout, this, [this] { Guarded("ClockTimerTimer", [this] { ClockTimerTimer(); }); });
  connect(&Form.SponsorsTimer, &QTimer::timeout, this,
          [this] { Guarded("SponsorsTimerTimer", [this] { Remote.SponsorsTimerTimer(); }); });
  connect(this, &Tavolux::sponsorPictureWanted, this, [this] { Remote.LoadSponsorPicture(); });
  // Page tabs, letter keys and next pages go to both remote copies.
  connect(this, &Tavolux::remoteDisplayCommand, this,
          [this](int command) { Remote.PageChosenHere(static_cast<RemotePage>(command)); });
  // The countdown window's clock ticks only while the countdown tab is chosen.
  connect(this, &Tavolux::countdownClock, this, [this](bool running) {
    if (running) Form.ClockTimer.start();
    else Form.ClockTimer.stop();
  });

  // Web publishing: the upload channel and its operator controls.
  Upload = std::make_unique<UploadChannel>(
      UploadContext{SpyForm, ui_, Form.WebTimer, Poll.ResultsPending, Form.WebPosting,
                    Form.Standby, Form.BtnClose, Displays.Commentator.UploadStatus, workingFolder_,
                    [this] { return State.ResMode; }, [this] { return Form.UseFlash.checked; },
                    [this] { return Events.CurrentEventCode(); }, [this](const std::string& text) { Message(text); },
                    [this](const std::string& title, const std::string& caption) {
                      Web.AppTitle = title;
                      Web.WindowCaption = caption;
                    }},
      UploadSettings{}, this);
  // Upload.ini in the working folder is read again each time LoadSettings is called.
  Upload->LoadSettings = [this] { return LoadUploadSettings(workingFolder_); };
  // The host is known from the start, for the settings writer; a folder
  // without Upload.ini gets one only when posting is switched on.
  if (fs::exists(workingFolder_ / kUploadSettingsFile)) Upload->UseSettings(LoadUploadSettings(workingFolder_));
  connect(&Form.WebTimer, &QTimer::timeout, this,
          [this] { Guarded("WebTimerTimer", [this] { Upload->WebTimerTimer(); }); });
  // An automatic disconnect changes only what the windows show, so a redraw is all it needs.
  connect(&Upload->AutoDisconnect, &QTimer::timeout, this, [this] { emit changed(); });
  // Uploads end while the program goes on: the windows show their outcome.
  connect(Upload.get(), &UploadChannel::requestEnded, this, [this] {
    UpdateLinkStatus(*this);
    emit changed();
  });
  connect(Upload.get(), &UploadChannel::linkStatusChanged, this, [this] {
    UpdateLinkStatus(*this);
    emit changed();
  });
  // The upload channel has the final say on closing, for example while a transfer is still
  // running.
  connect(this, &Tavolux::closeRequested, this, [this](bool& canClose) { Upload->CloseRequested(canClose); });
  // Posting resumed: the sport makes its live content again.
  Upload->RebuildSynchroPage = Upload->RebuildLiveData = [this] { Sport().PostingResumed(); };
  // LiveData comes after Upload because its upload, Accepting and live-file hooks go through the
  // channel; it also gets the country table by address.
  Web.LiveData = std::make_unique<LiveDataFiles>(LiveDataContext{
      SpyForm, Form, Form.Standby, Form.TempFileLabel, Displays.Screen.ResGrid,
      workingFolder_, [this] { return State.ResMode; },
      [this](int slot) { return Form.DisplayFileSlot(slot).text; }, [this] { return Form.MainMemo.lines; },
      [this] { return Sport().Values(); }, [this] { return Sport().Scores(); },
      [this](const std::string& name) { return Competitors.FindCompetitorRow(name); },
      [this] { return Upload->Accepting(); }, [this](const std::string& text) { Message(text); },
      [this] { return Events.CurrentEvent(); },
      [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
        Upload->UploadFile(local, remote, append, folder);
      },
      &Countries, [this] { return Events.TimetablePath.empty() ? fs::path() : Events.TimetableFile(); }});
  // Each results slot the poll publishes becomes that slot's web results.
  connect(&Poll, &ResultsPoll::publish, this, [this](int slot) { Web.BuildWebResults(slot); });
  connect(&Poll, &ResultsPoll::localOutputs, &Feeds, &LiveFeeds::Processed);
  connect(this, &Tavolux::eventStatusChanged, &Feeds, &LiveFeeds::EventStatusChanged);
  // Both steps need settings from Resolution.ini, so they wait for settingsRead rather than
  // running in the constructor.
  connect(this, &Tavolux::settingsRead, this, [this] {
    // The sport and the Flash option are known now: so is the live file.
    Web.UpdateLiveFileNames();
    Events.LoadTimetable();
  });
  WireSiteCommands(*this);
  RegisterCommands(*this);

  // Every spy log line is also written to the day log, tagged with its log's name.
  SpyForm.sink = [this](std::string_view log, std::string_view line) { LogLine(log, line); };
  // The status is polled once a second, and changed is emitted only when UpdateLinkStatus reports
  // a difference, so an idle second causes no redraw.
  StatusTimer.setInterval(1000);
  connect(&StatusTimer, &QTimer::timeout, this, [this] {
    if (UpdateLinkStatus(*this)) emit changed();
  });
  // One update before the timer starts, so the first second already shows the links' state.
  UpdateLinkStatus(*this);
  StatusTimer.start();
}

Tavolux::~Tavolux() = default;

SportWebContext Tavolux::MakeSportWebContext() {
  // Each getter returns the raw pointer at call time; it is null if called before the constructor
  // body has created the object.
  return SportWebContext{[this] { return Upload.get(); }, [this] { return Web.LiveData.get(); },
                         [this] { return Events.CurrentEventCode(); }, [this] { return Form.UseFlash.checked; },
                         [this] { return Form.Standby.checked; }, &Competitors};
}

SportContext Tavolux::MakeSportContext() {
  // Holds references to this object's members and lambdas that capture this, so a context must not
  // outlive the Tavolux that made it.
  return SportContext{
      workingFolder_, State, Form, Displays, Sources, Countries, SpyForm, ui_,
      [this] { return CompetitorNameList(Competitors.DiverList); },
      [this](int line, int pos, const std::string& text) { ScbLink.SendScbLine(line, pos, text); },
      [this](const std::string& command) { ScbController.SendScbCommand(command); },
      [this](const std::string& text) { Message(text); },
      [this](int command) { emit remoteDisplayCommand(command); },
      [this] { return Form.OutputControl.index; },
      // The automatic switch shows and hides the windows only: a layout
      // refresh would reload the files and switch straight back.
      [this](int tab) {
        Form.OutputControl.index = tab;
        OutputControlChange(*this);
      },
      [this] { return Form.AutoSwitchTramp.checked; },
      [this](const char* where, const std::function<void()>& body) { Guarded(where, body); }};
}

// Runs body; a std::exception is logged to the day log under "error" and shown by the UI, or added
// to the spy window and stderr when no window shows it.
void Tavolux::Guarded(const char* where, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    std::string text = e.what();
    LogLine("error", std::string(where) + ": " + text);
    if (!ui_.ReportError(text)) {
      SpyForm.AddExtended(TimeStamp() + " " + where + ": " + text);
      std::cerr << where << ": " << TerminalLines(text) << '\n';
    }
  }
  // Runs after success and after a caught error alike, so the windows always catch up with what
  // the body changed.
  UpdateLinkStatus(*this);
  emit changed();
}

// Logged first in every case; the spy window and stderr are used only when the UI did not show the
// message.
void Tavolux::Message(const std::string& text) {
  LogLine("message", text);
  if (ui_.ShowMessage(text)) return;
  SpyForm.AddExtended(TimeStamp() + " " + text);
  std::cerr << TerminalLines(text) << '\n';
}

void Tavolux::GreenTimerTimer() {
  Form.GreenTimer.stop();
  // Puts the indicator back to the button face colour once its time has run out.
  Form.Label1.color = clBtnFace;
  emit changed();
}

// Does nothing before StartupDone. Otherwise it makes the poll reread the display files, then lays
// out twice with pending events handled in between, so the second pass works on windows that have
// already taken the first pass's changes.
void Tavolux::LayoutRefresh() {
  if (!StartupDone) return;
  Poll.ForgetLastFile();
  Poll.WatchDisplayFiles();
  ApplyLayout();
  ui_.PumpMessages();
  ApplyLayout();
}

namespace {

// The message and picture lambdas hold app by reference, so the context is used at once and not
// kept.
LayoutContext MakeLayoutContext(Tavolux& app) {
  LayoutContext ctx;
  ctx.sport = app.State.ResMode;
  ctx.outputTab = app.Form.OutputControl.index;
  ctx.nationMode = app.Form.UseCountryMode.checked;
  ctx.videoAvailable = app.State.VideoScreenAvailable;
  ctx.metrics = app.State.Metrics;
  ctx.message = [&app](const std::string& text) { app.Message(text); };
  ctx.loadPicture = [&app](const std::string& file) { return app.Ui().CanShowPicture(file); };
  return ctx;
}

}  // namespace

void Tavolux::ApplyLayout() {
  ApplyWindowLayout(Displays, Form.Positions, Form.Styles, MakeLayoutContext(*this));
  // The countdown is laid out only when metrics exist, since it needs them to size its text.
  if (State.Metrics) LayoutCountdown(Displays.CountDown, Form.Styles.countdownFont, *State.Metrics);
  // The standings box is styled as the spectator window it feeds.
  Form.MainMemo.color = Form.Styles.spectatorColor;
  Form.MainMemo.font = Form.Styles.spectatorFont;
  State.FrenchNow = false;
  // The path plus the kNoDisplayFile note is the exact two-line form that SportLoaded recognises
  // as no standings.
  if (!fileExists(Form.DisplayFile.text)) Form.MainMemo.lines = {Form.DisplayFile.text, kNoDisplayFile};
  // Said on the indicator too: the standings box is hidden.
  if (!Poll.DisplayFilesExist()) Form.Label1.text = "Display file not found: " + Form.DisplayFile.text;
  emit changed();
}

void Tavolux::ApplyBackgroundPictureNow() {
  ApplyBackgroundPicture(Displays, Form.Styles, MakeLayoutContext(*this));
}

// An existing file triggers a full layout refresh and restarts the results timer; a missing one
// only shows the note. In both cases the hint takes the path, so hovering shows it in full.
void Tavolux::DisplayFileChange(int slot) {
  Edit& edit = Form.DisplayFileSlot(slot);
  if (fileExists(edit.text)) {
    LayoutRefresh();
    Poll.ResultsTimer.start();
  } else {
    Form.MainMemo.lines = {edit.text, kNoDisplayFile};
  }
  edit.hint = edit.text;
  emit changed();
}

// Only sports that read several files force a reload of one of them.
void Tavolux::DisplayFileDblClick(int slot) {
  SportModule& sport = Sport();
  // Only sports whose change rule compares files across slots reload one of them on a double
  // click; every other sport ignores it.
  if (sport.DisplayFileRule() != ChangeRule::NewerAcrossSlots) return;
  fs::path file = Form.DisplayFileSlot(slot).text;
  if (!fileExists(file)) return;
  Poll.LoadStandings(file);
  sport.SlotLoaded(slot);
  // The loaded standings are copied to Standings.txt in the working folder, and that copy's age
  // becomes the last age the poll has seen.
  fs::path copy = workingFolder_ / "Standings.txt";
  textfile::writeLines(copy, Form.MainMemo.lines);
  if (Form.CreateStandingstxt1.checked) Poll.SaveOutputStandings();
  Poll.LastFileAge = fileAge(copy);
  // The sport publishes the slot and the main and companion live files are uploaded only while the
  // channel accepts and Standby is off; each file goes to the remote root and is not appended.
  if (Upload->Accepting() && !Form.Standby.checked) {
    sport.PublishSlot(slot);
    for (const std::string& name : {Upload->MainLiveFile, Upload->CompanionLiveFile})
      Upload->UploadFile((workingFolder_ / name).string(), name, false, "");
  }
  emit displayFileForced(slot);
  emit changed();
}

// While the operator window is active the pointer stays visible and is never hidden.
void Tavolux::FormActivate() {
  Form.CursorTimer.stop();
  ui_.SetCursorHidden(false);
}

void Tavolux::FormDeactivate() { Form.CursorTimer.start(); }

// Hides the pointer when it has not moved since the previous tick. For example, (10,20) then
// (10,20) hides it, and a move to (11,20) shows it again. lastCursor_ starts at (-1,-1), so the
// first tick compares against that value.
void Tavolux::CursorTimerTimer() {
  auto pos = ui_.CursorPos();
  ui_.SetCursorHidden(pos == lastCursor_);
  lastCursor_ = pos;
}

// Before the first run, or while another sport's file is loaded, a parse
// would only report the file as broken in an error box.
bool Tavolux::SportLoaded() const {
  // Example: the lines {"x.txt", "does not exist"} give false, and so does a single line.
  const std::vector<std::string>& lines = Form.MainMemo.lines;
  // Every sport's file has two lines at least; fewer, or the missing file's
  // note, is the box's own text.
  if (lines.size() < 2 || (lines.size() == 2 && lines[1] == kNoDisplayFile)) return false;
  // A file whose sport cannot be told counts as the current sport's; a different sport's file
  // counts as not loaded.
  std::optional<SportMode> sport = StandingsSport(lines);
  return !sport || *sport == State.ResMode;
}

void Tavolux::ButtonAction(bool start, bool required) {
  // The windows are redrawn only when the sport reports that the press changed something.
  if (Sport().TimerPress(start, required)) emit changed();
}

void Tavolux::ClockTimerTimer() {
  QTime now = QTime::currentTime();
  // With Time of Day checked the window shows the clock as hh:mm:ss; otherwise it shows the
  // countdown to the target hour and minute kept by Remote.
  if (Form.TimeofDay.checked)
    ShowCountdownText(Displays.CountDown, now.toString(QStringLiteral("hh:mm:ss")).toStdString());
  else
    ShowCountdownText(Displays.CountDown, CountdownText(now.hour(), now.minute(), now.second(), Remote.CountHour, Remote.CountMinute));
  emit changed();
}
