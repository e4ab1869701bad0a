/*
 * Connects trampoline parsing to the poll, the automatic tab switch, the operator controls and the
 * web builders. On each loaded display file, TrampolineParse starts the switch timer and parses
 * the memo lines into state_. It then sends variable commands to the scoreboard controller, fills
 * the board and the spectator window, and finally sends the placement commands. The single-shot
 * timer later switches back to the spectator tab. state_ is the one copy that the board, the live
 * exports and the web builders all read.
 */
#include "trampoline/trampoline_module.h"

#include <exception>

#include "core/text_ops.h"
#include "displays/grid_paging.h"
#include "trampoline/trampoline_live.h"

namespace {
// Tab indices used by the automatic switch.
constexpr int kSpectatorTab = 0, kScoreboardTab = 7;
}  // namespace

TrampolineModule::TrampolineModule(const SportContext& context, SportWebContext web)
    : ctx_(context), web_(std::move(web)), board_(ctx_.windows, ctx_.controls, ctx_.countries, ctx_.sendScbLine) {
  // The scoreboard stays up for 12 seconds after the first result, once per timer run.
  TrampTimer.setInterval(12000);
  TrampTimer.setSingleShot(true);
  QObject::connect(&TrampTimer, &QTimer::timeout,
                   [this] { ctx_.guarded("TrampTimerTimer", [this] { TrampTimerTimer(); }); });
  ctx_.sources.stripCategoryTags = [](std::string_view name) { return StripCategoryTags(name); };
}

TrampolineBoardOptions TrampolineModule::Options() const {
  const ResultsControls& c = ctx_.controls;
  TrampolineBoardOptions o;
  // The chosen tab index is the board page, so 1 to 7 select the board pages.
  o.page = c.SynchroTabs.index;
  o.nationMode = c.UseCountryMode.checked;
  o.freeze = c.FreezeScb.checked;
  o.frenchNow = ctx_.state.FrenchNow;
  return o;
}

void TrampolineModule::SlotLoaded(int) {
  try {
    TrampolineParse();
  } catch (const std::exception& error) {
    // The error is logged and the poll continues. Board lines and commands written before the
    // throw stay.
    ctx_.log.AddExtended(TimeStamp() + " TrampolineParse: " + error.what());
  }
}

void TrampolineModule::TrampolineParse() {
  ResultsControls& c = ctx_.controls;
  // Each new result shows the FIG scoreboard for a while; later results do
  // not make the while longer.
  if (ctx_.autoSwitch && ctx_.autoSwitch() && !TrampTimer.isActive()) {
    // The tab is changed only when it is not already the scoreboard.
    TrampTimer.start();
    if (ctx_.outputTab && ctx_.outputTab() != kScoreboardTab && ctx_.chooseOutputTab) ctx_.chooseOutputTab(kScoreboardTab);
  }
  ParseTrampolineStandings(c.MainMemo.lines, state_);
  // Lines past the athlete limit are logged as a count, not shown.
  if (state_.ignoredLines > 0)
    ctx_.log.AddExtended(TimeStamp() + " " + std::to_string(state_.ignoredLines) + " athlete lines after the first " +
                         std::to_string(TrampolineState::kMaxAthletes) + " were ignored");
  const bool controller = c.UseScoreboard.checked;
  // Variable commands go out before the board is drawn, and placement commands only after the
  // message pump.
  if (controller)
    for (const std::string& command : TrampolineVarCommands(state_)) ctx_.sendScbCommand(command);
  RunState& st = ctx_.state;
  // Language 1 means always French and 2 alternates on each parse. Any other value means English,
  // so with Language 2 successive parses switch between the two.
  st.FrenchNow = st.Language == 1 ? true : st.Language == 2 ? !st.FrenchNow : false;
  TrampolineBoardOptions o = Options();
  board_.FillBoard(state_, o);
  board_.FillSpectator(state_, o);
  FitSpectatorGridToRows(ctx_.windows.Screen);
  ctx_.ui.PumpMessages();
  if (controller)
    for (const std::string& command : TrampolinePlacementCommands(state_)) ctx_.sendScbCommand(command);
}

void TrampolineModule::TrampTimerTimer() {
  // The switch back happens only if automatic switching is still on and the spectator tab is not
  // already chosen.
  TrampTimer.stop();
  if (ctx_.autoSwitch && ctx_.autoSwitch() && ctx_.outputTab && ctx_.outputTab() != kSpectatorTab &&
      ctx_.chooseOutputTab)
    ctx_.chooseOutputTab(kSpectatorTab);
}

bool TrampolineModule::LetterKey(int page, bool redraw) {
  (void)page;
  if (redraw) {
    PanelReset();
    TrampolineParse();
  }
  // The key is never reported as handled, whether or not it redrew.
  return false;
}

void TrampolineModule::NextPage() { board_.NextPage(state_, Options()); }

void TrampolineModule::PageGrids() {
  // The spectator grid is paged, then refitted.
  PageGrid(ctx_.windows.Screen.ResGrid, true);
  RefitSpectatorGrid(ctx_.windows.Screen);
}

LiveState TrampolineModule::Live() const { return LiveFromTrampoline(state_, ctx_.windows.NumberBoard); }

LiveValues TrampolineModule::Values() const { return LiveValuesFromTrampoline(state_); }

std::vector<PerformerScores> TrampolineModule::Scores() const { return PerformerScoresFromTrampoline(state_); }

void TrampolineModule::BuildWeb(int slot) {
  if (!FlashSite()) return;
  ctx_.log.AddExtended(TimeStamp() + " BuildWebResultsTrampoline from BuildWebResults");
  // Standby builds in mode 0, otherwise mode 1.
  web_.liveData()->BuildWebResultsTrampoline(web_.standby() ? 0 : 1, web_.eventCode(), slot);
}

// The data files belong to the Flash site only; the HTML site has none.
bool TrampolineModule::RebuildEventWeb(const std::string& code, int mode, const std::string& from) {
  if (!FlashSite()) return false;
  ctx_.log.AddExtended(TimeStamp() + " BuildWebResultsTrampoline from " + from);
  // All three display slots are rebuilt with the requested mode.
  for (int slot = 1; slot <= 3; ++slot) web_.liveData()->BuildWebResultsTrampoline(mode, code, slot);
  return true;
}

void TrampolineModule::PostingResumed() {
  // This runs whenever live data is set, without the Flash check.
  if (web_.liveData) web_.liveData()->RebuildFromDisplayFiles(1, web_.eventCode());
}

void TrampolineModule::PublishSlot(int slot) {
  if (web_.liveData) web_.liveData()->BuildWebResultsTrampoline(1, web_.eventCode(), slot);
}
