#include "app/tavolux.h"

#include <QTime>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <iostream>

#include "data/competitors.h"
#include "data/countdown.h"
#include "diving/diving_results_page.h"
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
#include "overlay/overlay_server.h"
#include "trampoline/trampoline_module.h"

namespace fs = std::filesystem;

namespace {

// The standings box's second line while the display file is missing.
constexpr const char* kNoDisplayFile = "does not exist";

// The moment as the standings parser of the sport read it.
LiveValues CurrentLiveValues(Tavolux& app) {
  LiveValues v;
  if (app.ResMode() == SportMode::Diving) {
    const DivingState& d = app.Diving().Data();
    v.round = d.event.round;
    v.nextPosition = d.event.position;
    v.currentName = d.last.name;
    v.nextName = d.next.name;
    v.final = d.final;
    v.score = d.score;
    v.prev = d.last.previousRank;
    v.rank = d.last.currentRank;
    v.dd = d.lastDive.dd;
    v.dive = d.lastDive.code;
    v.marks.assign(d.marks.begin(), d.marks.end());
    v.nextDd = d.nextDive.dd;
    v.nextRank = d.next.currentRank;
    v.nextPrev = d.next.previousRank;
    v.nextRoutine = d.nextDive.code;
    return v;
  }
  const TrampolineState& t = static_cast<TrampolineModule&>(app.Modules.Get(SportMode::Trampoline)).State();
  v.round = t.round;
  v.nextPosition = t.position;
  v.currentName = t.last.name;
  v.nextName = t.next.name;
  v.final = t.final;
  v.score = t.score;
  v.prev = t.last.previousRank;
  v.rank = t.last.currentRank;
  v.dd = t.difficulty;
  // Five-character slots of the trimmed marks field, one per judge.
  for (std::size_t at = 0; at < t.marks.size(); at += 5) v.marks.push_back(Trim(t.marks.substr(at, 5)));
  v.nextRoutine = Trim(t.nextRoutine[0]);
  v.nextDd = Trim(t.nextRoutine[1]);
  v.nextRank = t.next.currentRank;
  v.nextPrev = t.next.previousRank;
  return v;
}

// Execution and displacement per athlete and routine.
std::vector<PerformerScores> CurrentPerformerScores(Tavolux& app) {
  std::vector<PerformerScores> out;
  const TrampolineState& t = static_cast<TrampolineModule&>(app.Modules.Get(SportMode::Trampoline)).State();
  for (const TrampolineAthlete& a : t.athletes) {
    PerformerScores p;
    p.name = Trim(a.name);
    for (std::size_t r = 0; r < a.routines.size(); ++r) {
      p.exec.push_back(RoutineScoreOf(a, r));
      p.hd.push_back(Trim(a.seconds[r]));
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

Tavolux::Tavolux(fs::path workingFolder, OperatorUi& ui, QObject* parent)
    : QObject(parent),
      ui_(ui),
      workingFolder_(std::move(workingFolder)),
      ScbLink(SpyForm, Form.ScbControls, serialPort_, workingFolder_ / "Scb.ini", workingFolder_ / "ScbLog.txt",
              ScoreboardLinkHooks{[this](const std::string& text) { Message(text); },
                                  [this] {
                                    ShowSpy1Click(*this);
                                    SpyForm.LogOptions.index = TSpyForm::ScbSpyTab;
                                  },
                                  [this] { emit changed(); },
                                  // From the frames' thread to ours.
                                  [this] {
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
                                   if (Form.OutputControl.TabShown(JudgesTab)) Form.OutputControl.index = JudgesTab;
                                   OutputControlChange(*this);
                                 },
                                 [this] { Poll.ForgetLastFile(); }, [this] { LayoutRefresh(); },
                                 [this] { emit changed(); },
                                 [this](const char* name, const std::function<void()>& body) { Guarded(name, body); }}),
      Events(workingFolder_, ui_, State, Form, SpyForm, Competitors,
             EventDeskHooks{[this](const std::string& text) { Message(text); }, [this] { emit changed(); },
                            [this]() -> UploadChannel& { return *Upload; },
                            [this]() -> LiveDataFiles& { return *LiveData; },
                            [this](const std::string& code, int mode, const char* from) {
                              RebuildSportResults(*this, code, mode, from);
                            },
                            [this](const std::string& event, const std::string& letter) {
                              emit eventStatusChanged(event, letter);
                            },
                            [this] {
                              bool canClose = true;
                              emit closeRequested(canClose);
                              return canClose;
                            }}),
      Remote(ui_, SpyForm, Displays.Sponsor,
             RemoteCopiesHooks{
                 workingFolder_ / "Resolution.ini", [this](const std::string& text) { Message(text); },
                 [this] { emit changed(); },
                 [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
                   Upload->UploadFile(local, remote, append, folder);
                 },
                 [this](int tab) {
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
                   if (State.ResMode == SportMode::Synchro && Form.NextPageButton.visible) NextPageButtonClick(*this);
                 },
                 [this] {
                   // A display copy shows its screens, not the operator window (the tab
                   // switch brought that to the front) nor the mouse pointer.
                   ui_.SendOperatorWindowBack();
                   Form.CursorTimer.start();
                   emit changed();
                 }}),
      DayLogFile(workingFolder_ / "Log") {
  Commands.SetRunner([this](const char* name, const std::function<void()>& body) { Guarded(name, body); });
  Video.RegisterCommands(Commands);
  Remote.RegisterCommands(Commands);
  Events.RegisterCommands(Commands);
  // Every sport the program knows, registered once.
  Modules.Register(std::make_unique<DivingModule>(MakeSportContext()));
  Modules.Register(std::make_unique<SynchroModule>(MakeSportContext()));
  Modules.Register(std::make_unique<TrampolineModule>(MakeSportContext()));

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
  connect(this, &Tavolux::countdownClock, this, [this](bool running) {
    if (running) Form.ClockTimer.start();
    else Form.ClockTimer.stop();
  });

  // Web publishing: the upload channel and its operator controls.
  Upload = std::make_unique<UploadChannel>(
      UploadContext{SpyForm, ui_, Form.WebTimer, Poll.ResultsPending, Form.WebPosting,
                    Form.Standby, Form.BtnClose, CommentatorForm.UploadStatus, workingFolder_,
                    [this] { return State.ResMode; }, [this] { return Form.UseFlash.checked; },
                    [this] { return Events.CurrentEventCode(); }, [this](const std::string& text) { Message(text); },
                    [this](const std::string& title, const std::string& caption) {
                      AppTitle = title;
                      WindowCaption = caption;
                    }},
      UploadSettings{}, this);
  Upload->LoadSettings = [this] { return LoadUploadSettings(workingFolder_); };
  // The host is known from the start, for the settings writer; a folder
  // without Upload.ini gets one only when posting is switched on.
  if (fs::exists(workingFolder_ / kUploadSettingsFile)) Upload->UseSettings(LoadUploadSettings(workingFolder_));
  connect(&Form.WebTimer, &QTimer::timeout, this,
          [this] { Guarded("WebTimerTimer", [this] { Upload->WebTimerTimer(); }); });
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
  connect(this, &Tavolux::closeRequested, this, [this](bool& canClose) { Upload->CloseRequested(canClose); });
  SynchroTv = std::make_unique<SynchroTvPage>(
      workingFolder_,
      SynchroTvPage::Hooks{[this](const std::string& line) { SpyForm.AddExtended(line); },
                           [this] { return Form.Standby.checked; },
                           [this](const std::string& local, const std::string& remote) {
                             Upload->UploadFile(local, remote, false, "");
                           }});
  Synchro().Refreshed = [this] { BuildSynchroTvPage(); };
  Upload->RebuildSynchroPage = [this] {
    SynchroTv->Resume();
    BuildSynchroTvPage();
  };
  LiveData = std::make_unique<LiveDataFiles>(LiveDataContext{
      SpyForm, Form, Form.Standby, Form.TempFileLabel, ScreenForm.ResGrid,
      workingFolder_, [this] { return State.ResMode; },
      [this](int slot) { return Form.DisplayFileSlot(slot).text; }, [this] { return Form.MainMemo.lines; },
      [this] { return CurrentLiveValues(*this); }, [this] { return CurrentPerformerScores(*this); },
      [this](const std::string& name) { return Competitors.FindCompetitorRow(name); },
      [this] { return Upload->Accepting(); }, [this](const std::string& text) { Message(text); },
      [this] { return Events.CurrentEvent(); },
      [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
        Upload->UploadFile(local, remote, append, folder);
      },
      &Countries, [this] { return Events.TimetablePath.empty() ? fs::path() : Events.TimetableFile(); }});
  connect(&Poll, &ResultsPoll::publish, this, [this](int slot) { BuildWebResults(slot); });
  connect(this, &Tavolux::settingsRead, this, [this] {
    // The sport and the Flash option are known now: so is the live file.
    UpdateLiveFileNames();
    Events.LoadTimetable();
  });
  Upload->RebuildLiveData = [this] {
    if (State.ResMode == SportMode::Trampoline) LiveData->RebuildFromDisplayFiles(1, Events.CurrentEventCode());
  };
  WireSiteCommands(*this);
  RegisterCommands(*this);

  SpyForm.sink = [this](std::string_view log, std::string_view line) { LogLine(log, line); };
  StatusTimer.setInterval(1000);
  connect(&StatusTimer, &QTimer::timeout, this, [this] {
    if (UpdateLinkStatus(*this)) emit changed();
  });
  UpdateLinkStatus(*this);
  StatusTimer.start();
}

std::string Tavolux::MainLiveFileName() const {
  if (State.ResMode == SportMode::Synchro) return SynchroTvPage::kFile;
  if (Form.UseFlash.checked) return "data.xml";
  return OutputMode == 2 ? "Resultsb.html" : OutputMode == 3 ? "Resultsc.html" : "Results.html";
}

void Tavolux::UpdateLiveFileNames() {
  Upload->CompanionLiveFile = "lastfour.xml";
  Upload->MainLiveFile = MainLiveFileName();
}

void Tavolux::BuildWebResults(int slot) {
  // The live file follows the sport and the Flash option as they are now.
  UpdateLiveFileNames();
  switch (State.ResMode) {
    case SportMode::Diving:
      SpyForm.AddExtended(TimeStamp() + " BuildWebResultsDiving from BuildWebResults");
      BuildWebResultsDiving();
      break;
    case SportMode::Synchro: BuildSynchroTvPage(); break;
    case SportMode::Trampoline:
      // Trampoline publishes only the Flash data files.
      if (!Form.UseFlash.checked) break;
      SpyForm.AddExtended(TimeStamp() + " BuildWebResultsTrampoline from BuildWebResults");
      BuildWebResultsTrampoline(Form.Standby.checked ? 0 : 1, slot);
      break;
  }
}

void Tavolux::BuildWebResultsDiving() {
  const std::string file = Upload->MainLiveFile;
  const std::string stamp = PageStamp();
  // Tests may stand another module in for the sport.
  const auto* diving = dynamic_cast<const DivingModule*>(&Modules.Get(SportMode::Diving));
  if (!diving) return;
  SpyForm.AddExtended(TimeStamp() + " 38  Building file " + file);
  DivingPageInputs in{diving->Data(), ScreenForm.ResGrid, Competitors.KnownCompetitors, Competitors.DOrder.index,
                      Upload->Settings().BiographyHost};
  std::string error;
  if (!textfile::writeAtomic(workingFolder_ / file, DivingResultsHtml(in, stamp), &error))
    throw std::runtime_error("Could not write " + file + ": " + error);
  SpyForm.AddExtended(TimeStamp() + " 39  Finished building file " + file);
}

void Tavolux::BuildWebResultsTrampoline(int kind, int slot) {
  LiveData->BuildWebResultsTrampoline(kind, Events.CurrentEventCode(), slot);
}

void Tavolux::BuildSynchroTvPage() {
  const auto* synchro = dynamic_cast<const SynchroModule*>(&Modules.Get(SportMode::Synchro));
  if (!synchro) return;
  const UploadSettings& web = Upload->Settings();
  SynchroTvInputs in{SynchroForm.ResGrid, synchro->Event(), Countries, Form.UseCountryMode.checked,
                     Form.ShowChamp.checked, web.StyleHost, web.FontHost};
  SynchroTv->BuildSynchroTvPage(in, synchro->Parsed());
}

Tavolux::~Tavolux() = default;

SportContext Tavolux::MakeSportContext() {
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
  UpdateLinkStatus(*this);
  emit changed();
}

void Tavolux::Message(const std::string& text) {
  LogLine("message", text);
  if (ui_.ShowMessage(text)) return;
  SpyForm.AddExtended(TimeStamp() + " " + text);
  std::cerr << TerminalLines(text) << '\n';
}

bool Tavolux::LoadStandings(const fs::path& file) {
  auto lines = textfile::readLines(file);
  if (!lines) return false;
  Form.MainMemo.lines = std::move(*lines);
  return true;
}

void Tavolux::MarkLoaded() {
  const std::vector<std::string>& lines = Form.MainMemo.lines;
  Form.Label1.text = "Last Created: " + (lines.empty() ? std::string() : lines.front().substr(0, 8));
  Form.Label1.color = clLime;
  Form.GreenTimer.start();
}

bool Tavolux::SaveOutputStandings() {
  fs::path folder = workingFolder_ / "Output";
  std::error_code ec;
  // The option may come from the settings file, whose Output folder may not exist yet.
  fs::create_directory(folder, ec);
  return textfile::writeLines(folder / "Standings.txt", Form.MainMemo.lines);
}

void Tavolux::GreenTimerTimer() {
  Form.GreenTimer.stop();
  Form.Label1.color = clBtnFace;
  emit changed();
}

void Tavolux::LayoutRefresh() {
  if (!StartupDone) return;
  Poll.ForgetLastFile();
  Poll.WatchDisplayFiles();
  ApplyLayout();
  ui_.PumpMessages();
  ApplyLayout();
}

namespace {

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
  if (State.Metrics) LayoutCountdown(Displays.CountDown, Form.Styles.countdownFont, *State.Metrics);
  // The standings box is styled as the spectator window it feeds.
  Form.MainMemo.color = Form.Styles.spectatorColor;
  Form.MainMemo.font = Form.Styles.spectatorFont;
  State.FrenchNow = false;
  if (!fileExists(Form.DisplayFile.text)) Form.MainMemo.lines = {Form.DisplayFile.text, kNoDisplayFile};
  // Said on the indicator too: the standings box is hidden.
  if (!DisplayFilesExist()) Form.Label1.text = "Display file not found: " + Form.DisplayFile.text;
  emit changed();
}

bool Tavolux::DisplayFilesExist() const {
  if (Sport().DisplayFileRule() == ChangeRule::AnyDifference) return fileExists(Form.DisplayFile.text);
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string& file = Form.DisplayFileSlot(slot).text;
    if (!file.empty() && fileExists(file)) return true;
  }
  return false;
}

void Tavolux::ApplyBackgroundPictureNow() {
  ApplyBackgroundPicture(Displays, Form.Styles, MakeLayoutContext(*this));
}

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
  if (sport.DisplayFileRule() != ChangeRule::NewerAcrossSlots) return;
  fs::path file = Form.DisplayFileSlot(slot).text;
  if (!fileExists(file)) return;
  LoadStandings(file);
  sport.SlotLoaded(slot);
  fs::path copy = workingFolder_ / "Standings.txt";
  textfile::writeLines(copy, Form.MainMemo.lines);
  if (Form.CreateStandingstxt1.checked) SaveOutputStandings();
  Poll.LastFileAge = fileAge(copy);
  if (Upload->Accepting() && !Form.Standby.checked) {
    BuildWebResultsTrampoline(1, slot);
    for (const std::string& name : {Upload->MainLiveFile, Upload->CompanionLiveFile})
      Upload->UploadFile((workingFolder_ / name).string(), name, false, "");
  }
  emit displayFileForced(slot);
  emit changed();
}

void Tavolux::FormActivate() {
  Form.CursorTimer.stop();
  ui_.SetCursorHidden(false);
}

void Tavolux::FormDeactivate() { Form.CursorTimer.start(); }

void Tavolux::CursorTimerTimer() {
  auto pos = ui_.CursorPos();
  ui_.SetCursorHidden(pos == lastCursor_);
  lastCursor_ = pos;
}

// Before the first run, or while another sport's file is loaded, a parse
// would only report the file as broken in an error box.
bool Tavolux::SportLoaded() const {
  const std::vector<std::string>& lines = Form.MainMemo.lines;
  // Every sport's file has two lines at least; fewer, or the missing file's
  // note, is the box's own text.
  if (lines.size() < 2 || (lines.size() == 2 && lines[1] == kNoDisplayFile)) return false;
  std::optional<SportMode> sport = StandingsSport(lines);
  return !sport || *sport == State.ResMode;
}

void Tavolux::ButtonAction(bool start, bool required) {
  if (State.ResMode != SportMode::Synchro) return;
  SynchroModule& synchro = Synchro();
  if (start && Form.OutputControl.index == ScoreboardTab) synchro.SynStartStopClick();
  if (required && Form.ShowRequired.visible) synchro.ShowRequiredClick();
  emit changed();
}

void Tavolux::ClockTimerTimer() {
  QTime now = QTime::currentTime();
  if (Form.TimeofDay.checked)
    ShowCountdownText(CountDownForm, now.toString(QStringLiteral("hh:mm:ss")).toStdString());
  else
    ShowCountdownText(CountDownForm, CountdownText(now.hour(), now.minute(), now.second(), Remote.CountHour, Remote.CountMinute));
  emit changed();
}
