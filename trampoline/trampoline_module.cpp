#include "trampoline/trampoline_module.h"

#include <exception>

#include "core/text_ops.h"
#include "displays/grid_paging.h"

namespace {
constexpr int kSpectatorTab = 0, kScoreboardTab = 7;
}  // namespace

TrampolineModule::TrampolineModule(const SportContext& context)
    : ctx_(context), board_(ctx_.windows, ctx_.controls, ctx_.countries, ctx_.sendScbLine) {
  TrampTimer.setInterval(12000);
  TrampTimer.setSingleShot(true);
  QObject::connect(&TrampTimer, &QTimer::timeout,
                   [this] { ctx_.guarded("TrampTimerTimer", [this] { TrampTimerTimer(); }); });
  ctx_.sources.stripCategoryTags = [](std::string_view name) { return StripCategoryTags(name); };
}

TrampolineBoardOptions TrampolineModule::Options() const {
  const ResultsControls& c = ctx_.controls;
  TrampolineBoardOptions o;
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
    ctx_.log.AddExtended(TimeStamp() + " TrampolineParse: " + error.what());
  }
}

void TrampolineModule::TrampolineParse() {
  ResultsControls& c = ctx_.controls;
  // Each new result shows the FIG scoreboard for a while; later results do
  // not make the while longer.
  if (ctx_.autoSwitch && ctx_.autoSwitch() && !TrampTimer.isActive()) {
    TrampTimer.start();
    if (ctx_.outputTab && ctx_.outputTab() != kScoreboardTab && ctx_.chooseOutputTab) ctx_.chooseOutputTab(kScoreboardTab);
  }
  ParseTrampolineStandings(c.MainMemo.lines, state_);
  if (state_.ignoredLines > 0)
    ctx_.log.AddExtended(TimeStamp() + " " + std::to_string(state_.ignoredLines) + " athlete lines after the first " +
                         std::to_string(TrampolineState::kMaxAthletes) + " were ignored");
  const bool controller = c.UseScoreboard.checked;
  if (controller)
    for (const std::string& command : TrampolineVarCommands(state_)) ctx_.sendScbCommand(command);
  RunState& st = ctx_.state;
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
  return false;
}

void TrampolineModule::NextPage() { board_.NextPage(state_, Options()); }

void TrampolineModule::PageGrids() {
  PageGrid(ctx_.windows.Screen.ResGrid, true);
  RefitSpectatorGrid(ctx_.windows.Screen);
}
