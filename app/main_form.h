#pragma once
// The operator window's state and handlers: it owns the run-time state of the
// program (standings lines, display forms, logs, country table) and runs on
// timers. No widgets here; app/ui draws it.
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "activity_log.h"
#include "controls.h"
#include "competitors_form.h"
#include "country_table.h"
#include "dde_link.h"
#include "scoreboard_controller.h"
#include "scoreboard_controls.h"
#include "scoreboard_link.h"
#include "serial_port.h"
#include "display_settings.h"
#include "display_windows.h"
#include "diving_screens.h"
#include "diving_state.h"
#include "file_age.h"
#include "form_visit.h"
#include "text_metrics.h"
#include "text_ops.h"
#include "window_layout.h"

// Where the parts that later subsystems provide plug in. Unset hooks do nothing.
struct MainFormHooks {
  // Writes a remote display command into the other copies' settings.
  std::function<void(int command)> remoteDisplay;
  std::function<void()> synchroPanelReset;
  std::function<void()> synchroRefresh;
  std::function<void(int slot)> trampolineParse;
  std::function<void()> trampolinePanelReset;
  std::function<void()> divingPanelReset;
  std::function<void()> loadSponsorPicture;
  std::function<void()> startCountdownClock;
  std::function<void()> stopCountdownClock;
  // Start-up steps of parts that plug in later; false means the part failed.
  std::function<bool()> createVideoWindow;
  std::function<bool()> bindDeviceLibrary;
  std::function<void()> startSponsorTimer;
  std::function<void()> importTimetable;
  // False keeps the operator window open (web posting still on).
  std::function<bool()> canClose;
  std::function<void(int kind, int trigger)> buildWebResults;
  std::function<void(int slot)> trampolineDoubleClickPublish;
  // Runs after the display windows were laid out (the windows redraw).
  std::function<void()> afterLayout;
  // Shows a message box (a line in "Extended Log" without windows).
  std::function<void(const std::string&)> showMessage;
  // True when a picture file can be shown.
  std::function<bool(const std::string&)> loadPicture;
  // Lets pending window messages run (nothing in tests).
  std::function<void()> pumpMessages;
  // Shows an error that ended a handler; the program goes on.
  std::function<void(const std::string&)> reportError;
  std::function<void()> afterProcessingRun;
  std::function<std::pair<int, int>()> cursorPos;
  std::function<void(bool hidden)> setCursorHidden;
};

class TMainForm : public QObject {
  Q_OBJECT

 public:
  explicit TMainForm(std::filesystem::path workingFolder, QObject* parent = nullptr);

  // --- controls of the operator window ---
  Bounds bounds{20, 20, 760, 656};
  Edit DisplayFile, DisplayFile2, DisplayFile3;
  Label Label1;
  CheckBox CreateStandingstxt1;  // "Auto-create Standings.txt file"
  CheckBox UseScoreboard{"Use QVN PYO Scoreboard  Interface"};
  CheckBox BuildExcel{"Build Excel Template (TV) and QVN-Diving.xml"};
  CheckBox UseCountryMode{"Show Nation not Club", true};
  CheckBox FreezeScb{"&Freeze Scoreboard\r\n(wait for scores)"};
  CheckBox ShowOfficial{"Results are &Official"};
  TabControl SynchroTabs;  // number-board pages
  Button NextPageButton{"&Next Page"};
  Panel JudgePanel;  // the Judges tab's boxes, shown with the flash option
  CheckBox ManualJudges{"Manual"};
  CheckBox SportDiving{"Diving", true}, SportSynchro{"Synchro"}, SportTrampoline{"Trampoline"};
  CheckBox UseFlash{"Use Flash Applet"};
  CheckBox MastersMode{"Masters Mode"};
  CheckBox AutoSwitchTramp{"Automatically switch between FIG Scb and Spectator"};
  std::array<Edit, 11> Judge;  // the Judges tab: each judge's nation
  Memo MainMemo;                 // the standings lines
  Button BtnClose;
  QTimer ResultsTimer, GreenTimer, CursorTimer, EightSecondDelay;
  QTimer WebTimer;  // publishing; started by the upload channel
  Label DisplayFileLabel;
  // The sport's folder on the results site.
  std::string WebLinkTarget = "/diving/Generic";

  TabControl OutputControl;  // the output tabs
  WindowPositions Positions;
  DisplayStyles Styles;

  // --- the windows it owns ---
  DisplayWindows Displays;
  TScreenForm& ScreenForm = Displays.Screen;
  TSynchroForm& SynchroForm = Displays.Synchro;
  TCommentatorForm& CommentatorForm = Displays.Commentator;
  TCommentatorFinalsForm& FinalsForm = Displays.Finals;
  TNumberBoardForm& NumberBoardForm = Displays.NumberBoard;
  TVideoForm& VideoForm = Displays.Video;
  TSponsorForm& SponsorForm = Displays.Sponsor;
  TCountDownForm& CountDownForm = Displays.CountDown;
  TSpyForm SpyForm;
  TCompetitors Competitors;
  ScoreboardControls ScbControls;
  CountryTable Countries;
  // Measures text for fitting and shortening; the windows put the real fonts' here.
  const TextMetrics* Metrics = &fixedMetrics_;

  // --- shared run-time state ---
  SportMode ResMode = Diving;
  int Language = 0;
  bool FrenchNow = false;
  bool VideoScreenAvailable = true;
  int SponsorMode = 1;
  // The countdown target (the Countdown tab's hour and minute).
  int CountHour = 0, CountMinute = 0;
  bool CanadianStyle = false;
  FileAge LastFileAge = 0;
  int ScrollCounter = 0;
  bool ResultsPending = false;
  DivingState DivingData;
  // Names of the competitor list ("LAST,FIRST"), for completing pair names;
  // taken from the list at every pass.
  std::vector<std::string> CompetitorNames;
  // Until start-up has read the settings, layout requests do nothing.
  bool StartupDone = false;

  MainFormHooks hooks;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("DisplayFile", f.DisplayFile);
    v("DisplayFile2", f.DisplayFile2);
    v("DisplayFile3", f.DisplayFile3);
    v("Label1", f.Label1);
    v("DisplayFileLabel", f.DisplayFileLabel);
    v("CreateStandingstxt1", f.CreateStandingstxt1);
    v("Close", f.BtnClose);
    v("MainMemo", f.MainMemo);
    v("UseScoreboard", f.UseScoreboard);
    v("BuildExcel", f.BuildExcel);
    v("UseCountryMode", f.UseCountryMode);
    v("FreezeScb", f.FreezeScb);
    v("ShowOfficial", f.ShowOfficial);
    v("SynchroTabs", f.SynchroTabs);
    v("NextPageButton", f.NextPageButton);
    v("JudgePanel", f.JudgePanel);
    v("ManualJudges", f.ManualJudges);
    v("Diving", f.SportDiving);
    v("Synchro", f.SportSynchro);
    v("Trampoline", f.SportTrampoline);
    v("UseFlash", f.UseFlash);
    v("Masters_Mode", f.MastersMode);
    v("AutoSwitchTramp", f.AutoSwitchTramp);
    visitNumbered(v, "Judge", f.Judge);
    v("OutputControl", f.OutputControl);
    WindowPositions::visitControls(f.Positions, v);
    ScoreboardControls::visitControls(f.ScbControls, v);
  }

  const std::filesystem::path& WorkingFolder() const { return workingFolder_; }
  Edit& DisplayFileSlot(int slot);
  NameRules nameRules() const { return {ResMode, CanadianStyle}; }

  // --- handlers ---
  void ResultsTimerTimer();
  void DisplayFileChange(int slot);
  void DisplayFileDblClick(int slot);
  void CreateStandingstxt1Click();
  void GreenTimerTimer();
  void CursorTimerTimer();
  void FormActivate();
  void FormDeactivate();
  void ShowSpy1Click();
  void BuildExcelClick();
  void ShowOfficialChange();
  void NextPageButtonClick();
  void EightSecondDelayTimer();

  // The diving parse and everything it fills, sends and writes.
  void DivingParse();
  void SendScbCommand(const std::string& command);

  // Reads the standings lines from a file; false (lines untouched) on failure.
  bool LoadStandings(const std::filesystem::path& file);
  // The layout refresh: forget the last age, then lay the windows out twice.
  void LayoutRefresh();
  // Places and styles every display window from the output tabs' settings.
  void ApplyLayout();
  // Reports a message to the operator.
  void Message(const std::string& text);
  // A processing run in progress (a tick inside it must not start another).
  bool Busy() const { return busy_; }
  // Runs a handler body; an error it raises is reported and the program goes on.
  void Guarded(const char* where, const std::function<void()>& body);

 signals:
  // Something the windows show may have changed.
  void changed();

 private:
  void Legends();
  void PageGrids();
  void RefitSpectatorGrid();
  void RefitSynchroGrid();
  bool DetectChange(bool changed[3], int& trigger);
  void ProcessingRun(int trigger);
  void ReorderSynchroLines();
  void SaveOutputCopies(bool& failed);
  bool SaveOutputStandings();
  void MarkLoaded();
  static void Page(StringGrid& grid, bool rewriteTopRow);

  DivingScreenOptions DivingOptions() const;

  FixedTextMetrics fixedMetrics_;
  TerminalSerialPort serialPort_;
  DBusDdeConversation dde_;
  DivingScreens divingScreens_;

 public:
  // The serial scoreboard and the scoreboard controller.
  ScoreboardLink ScbLink;
  ScoreboardController ScbController;

 private:
  std::filesystem::path workingFolder_;
  bool busy_ = false;
  std::pair<int, int> lastCursor_{-1, -1};
};
