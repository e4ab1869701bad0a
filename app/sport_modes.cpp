/*
 * Switches the program between diving, synchro and trampoline. SportSwitch stores the mode, then
 * sets the operator window's checks, timers, tab captions and visible controls from the sport
 * module's layout, and ends with ApplyFlashOption, OutputControlChange and the layout refresh.
 * SportSwitchClick adds a check that the display file holds the new sport's standings, recognised
 * from the file's second line by StandingsSport, and offers a file dialog when it does not.
 * OutputControlChange shows the one display window that belongs to the active output tab.
 * OperatorKey lets letter keys turn the synchro pages while the scoreboard tab is active.
 */
#include "app/sport_modes.h"

#include <cctype>

#include "app/tavolux.h"
#include "core/text_ops.h"
#include "displays/window_layout.h"
#include "platform/file_age.h"
#include "platform/text_file.h"

namespace {

// SportSwitch copies these by position and then overwrites the entries at JudgesTab and
// ScoreboardTab, so each tab constant picks its caption from this order.
const char* kOutputCaptions[] = {"Spectator", "Commentator", "Promo", "Finals",
                                 "Number Board", "Judges", "Countdown", "FINA Scoreboard"};

// Video is hidden only when hideVideo is set, so the Promo, Judges and Countdown tabs leave it as
// it was; each caller then shows the one window it wants.
void HideAllDisplays(Tavolux& m, bool hideVideo) {
  DisplayWindows& w = m.Displays;
  w.Screen.visible = w.Synchro.visible = w.Commentator.visible = w.Finals.visible = w.NumberBoard.visible =
      w.Sponsor.visible = false;
  w.CountDown.visible = false;
  if (hideVideo) w.Video.visible = false;
}

// The grid down to its heading row.
void ClearBody(StringGrid& grid) {
  // Row 0 stays as the heading; row 1 is kept but emptied, so the grid ends with one blank body
  // row.
  grid.setRowCount(2);
  for (int c = 0; c < grid.colCount(); ++c) grid.setCell(c, 1, "");
}

std::string SportName(const Tavolux& app, SportMode mode) { return app.Modules.Get(mode).Name(); }

}  // namespace

// Each sport is tested on its own against the second line, and a sport is returned only when
// exactly one test passes: a line naming "Trampoline" as its discipline and "Solo" as its kind
// passes two tests and yields nothing.
std::optional<SportMode> StandingsSport(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return std::nullopt;
  const std::string& head = lines[1];
  const std::string discipline = Trim(Field(head, 1, 12));
  const bool trampoline =
      discipline == "Trampoline" || discipline == "DMT" || discipline == "Tumbling" || discipline == "Synchro";
  const std::string kind = Field(head, 7, 4);
  bool synchro = false;
  for (const char* word : {"Solo", "Duet", "Team", "Comb", "Trio", "Flex", "Requ", "Land", "Laps", "Skil", "High"})
    synchro = synchro || kind == word;
  // Diving leaves the first 28 columns of its event line blank and names the board.
  const std::string board = UpperCase(Trim(Field(head, 49, 10)));
  // The length test keeps a short or empty line from passing as diving just because its first 28
  // columns are blank.
  const bool diving = head.size() >= 58 && Trim(Field(head, 1, 28)).empty() &&
                      (board.find("METRE") != std::string::npos || board == "PLATFORM");
  // The three bools add up to the number of tests passed.
  if (trampoline + synchro + diving != 1) return std::nullopt;
  return trampoline ? SportMode::Trampoline : synchro ? SportMode::Synchro : SportMode::Diving;
}

// An empty result also covers a file that cannot be read now or whose sport is not recognised:
// such a file is accepted.
std::string DisplayFileProblem(Tavolux& app) {
  const std::string& file = app.Form.DisplayFile.text;
  if (file.empty()) return "No display file chosen";
  if (!fileExists(file)) return "Display file not found: " + file;
  auto lines = textfile::readLines(file);
  if (!lines) return {};  // locked or mid-write: the poll retries it
  std::optional<SportMode> sport = StandingsSport(*lines);
  // Only a recognised, different sport is refused.
  if (sport && *sport != app.ResMode())
    return "Not a " + SportName(app, app.ResMode()) + " file (" + SportName(app, *sport) + "): " + file;
  return {};
}

void ShowWaitingForResults(Tavolux& app) {
  TScreenForm& s = app.Displays.Screen;
  for (Label* l : {&s.LRound, &s.LRank, &s.LDive, &s.LDD, &s.LDesc, &s.LMarks, &s.LScore}) l->text.clear();
  s.LDiver.text = "Waiting for results";
  ClearBody(s.ResGrid);
  TSynchroForm& y = app.Displays.Synchro;
  y.PDiver.text.clear();
  y.LMarks.text.clear();
  y.CDiver.text = "Waiting for results";
  ClearBody(y.ResGrid);
}

// SportSwitch runs first, so DisplayFileProblem checks the file against the new ResMode.
void SportSwitchClick(Tavolux& app, SportMode mode) {
  SportSwitch(app, mode);
  const std::string problem = DisplayFileProblem(app);
  if (problem.empty()) return;
  app.Form.Label1.text = problem;
  app.Form.Label1.color = rgb(255, 165, 165);
  ShowWaitingForResults(app);
  // The windows are refreshed before the dialog opens, so the red indicator and the waiting text
  // show while the operator chooses.
  emit app.changed();
  const std::string current = app.Form.DisplayFile.text;
  // With no file chosen the dialog opens in the working folder; a cancelled dialog or the same
  // file picked again changes nothing.
  std::string path = current.empty() ? app.WorkingFolder().string() + "/" : current;
  if (!app.Ui().ChooseFile("Display Standings File for " + SportName(app, mode), "Standings File (*.txt)|*.txt",
                           path) ||
      path == current)
    return;
  app.Form.DisplayFile.text = path;
  app.DisplayFileChange(1);
}

void SportSwitch(Tavolux& app, SportMode mode) {
  app.State.ResMode = mode;
  TMainForm& m = app.Form;
  // The menu's check marks: the sport chosen.
  m.SportDiving.checked = mode == SportMode::Diving;
  m.SportSynchro.checked = mode == SportMode::Synchro;
  m.SportTrampoline.checked = mode == SportMode::Trampoline;
  const SportModule& sport = app.Sport();
  const SportLayout l = sport.Layout();
  // The results poll runs every second for every sport; only the web timer's interval comes from
  // the layout.
  app.Poll.ResultsTimer.setInterval(1000);
  m.WebTimer.setInterval(l.webInterval);

  if (l.spectatorFirst) m.OutputControl.index = SpectatorTab;
  m.UseFlash.enabled = l.flashSite;
  // A sport without the Flash site forces the option off, which ApplyFlashOption then turns into
  // the smaller window and hidden judge panel.
  if (!l.flashSite) m.UseFlash.checked = false;
  app.Displays.Screen.LDesc.align = l.descriptionRight ? Align::Right : Align::Left;
  m.DisplayFile2.visible = m.DisplayFile3.visible = sport.DisplayFileRule() == ChangeRule::NewerAcrossSlots;
  m.AutoSwitchTramp.visible = l.autoSwitch;
  app.Displays.Screen.LDD.visible = app.Displays.Screen.LRound.visible = l.roundAndDifficulty;

  TabControl& tabs = m.OutputControl;
  tabs.captions.assign(std::begin(kOutputCaptions), std::end(kOutputCaptions));
  tabs.captions[JudgesTab] = m.UseFlash.checked ? "Judges" : "None";
  tabs.captions[ScoreboardTab] = l.scoreboardTab;
  // All eight tabs are shown first, then the four commentator-side tabs follow commentatorTabs; if
  // the active tab is now hidden, the Spectator tab takes its place.
  tabs.tabVisible.assign(8, true);
  for (int t : {CommentatorTab, FinalsTab, NumberBoardTab, JudgesTab})
    tabs.tabVisible[static_cast<std::size_t>(t)] = l.commentatorTabs;
  if (!tabs.TabShown(tabs.index)) tabs.index = SpectatorTab;

  // The synchro tabs are rebuilt from scratch each time, so the previous sport's extra pages do
  // not pile up.
  m.SynchroTabs.captions = {"Setup", "&1 Order", "&2 Rank", "&3 Pres.", "&4 Score"};
  m.SynchroTabs.captions.insert(m.SynchroTabs.captions.end(), l.morePages.begin(), l.morePages.end());

  app.Web.WebLinkTarget = sport.WebFolder();
  // Runs after the captions are rebuilt, so its Judges caption write finds eight captions.
  ApplyFlashOption(app);
  m.NextPageButton.visible = l.nextPage;
  m.UseScoreboard.visible = l.scoreboardInterface;
  m.SynAutoResultsMenu.visible = l.autoResults;
  m.BuildExcel.visible = l.tvTemplate;
  app.Competitors.mode = mode;

  // Runs last, after the tab index may have been reset, so the window shown matches the final tab.
  OutputControlChange(app);
  app.LayoutRefresh();
}

void ApplyFlashOption(Tavolux& app) {
  TMainForm& m = app.Form;
  bool flash = m.UseFlash.checked;
  // Turning Flash on grows the window from 656 to 707 to make room for the judge panel.
  m.bounds.height = flash ? 707 : 656;
  m.DisplayFileLabel.text = flash ? "Run Event Standings Location" : "Display Standings File";
  if (m.OutputControl.captions.size() > JudgesTab) m.OutputControl.captions[JudgesTab] = flash ? "Judges" : "None";
  m.JudgePanel.visible = flash;
  m.QVNRKTFile.visible = flash;
  m.MastersMode.visible = app.Sport().Layout().mastersPages && !flash;
  // The judge boxes follow ManualJudges only while Flash is on; with Flash off they keep their
  // last state behind the hidden panel.
  if (flash)
    for (Edit& judge : m.Judge) judge.enabled = m.ManualJudges.checked;
  // The web timer sends the live file by name: it follows the option and the sport now.
  app.Web.UpdateLiveFileNames();
}

void OutputControlChange(Tavolux& m) {
  DisplayWindows& w = m.Displays;
  const SportLayout l = m.Sport().Layout();
  // The countdown target stays as the operator set it: a look at another
  // tab must not lose it.
  emit m.countdownClock(false);
  switch (m.Form.OutputControl.index) {
    case SpectatorTab:
      HideAllDisplays(m, l.spectatorHidesVideo);
      (l.ownSpectatorWindow ? w.Synchro.visible : w.Screen.visible) = true;
      break;
    case CommentatorTab:
      HideAllDisplays(m, true);
      w.Commentator.visible = true;
      break;
    case PromoTab:
      HideAllDisplays(m, false);
      emit m.sponsorPictureWanted();
      w.Sponsor.visible = true;
      break;
    case FinalsTab:
      HideAllDisplays(m, true);
      w.Finals.visible = true;
      break;
    case NumberBoardTab:
      HideAllDisplays(m, true);
      w.NumberBoard.visible = true;
      // The Number Board and scoreboard tabs share one window on different notebook pages, and
      // each resets the sport's panel.
      w.NumberBoard.Notebook.index = TNumberBoardForm::DivingPage;
      m.Sport().PanelReset();
      break;
    case JudgesTab:
      HideAllDisplays(m, false);
      break;
    case CountdownTab:
      HideAllDisplays(m, false);
      w.CountDown.visible = true;
      emit m.countdownClock(true);
      break;
    case ScoreboardTab:
      HideAllDisplays(m, true);
      w.NumberBoard.visible = true;
      w.NumberBoard.Notebook.index = TNumberBoardForm::SynchroPage;
      m.Sport().PanelReset();
      break;
    default: break;
  }
  // Whatever tab is chosen, the operator window comes forward and the cursor is shown again.
  m.Ui().BringOperatorWindowForward();
  m.Ui().SetCursorHidden(false);
  emit m.changed();
}

void LanguageClick(Tavolux& m, int language) {
  // Only 0 to 2 are accepted, and choosing the current language skips the refresh.
  if (language == m.State.Language || language < 0 || language > 2) return;
  m.State.Language = language;
  m.LayoutRefresh();
}

void OperatorKey(Tavolux& m, char key) {
  if (m.Form.OutputControl.index != ScoreboardTab) return;
  int page = 0;
  // O, R, P and S pick pages 1 to 4, matching the "&1 Order" to "&4 Score" tabs; 'r' gives page 2
  // and, when LetterKey agrees, remote command 12. Other letters leave the tab alone but still go
  // to LetterKey as page 0.
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'O': page = 1; break;
    case 'R': page = 2; break;
    case 'P': page = 3; break;
    case 'S': page = 4; break;
    default: break;
  }
  if (page > 0) m.Form.SynchroTabs.index = page;
  if (m.Sport().LetterKey(page, m.SportLoaded())) emit m.remoteDisplayCommand(10 + page);
  emit m.changed();
}
