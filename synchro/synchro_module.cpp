#include "synchro/synchro_module.h"

#include <QDateTime>

#include <exception>

#include "core/text_ops.h"
#include "displays/grid_paging.h"
#include "displays/window_layout.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "synchro/synchro_lines.h"
#include "synchro/synchro_parse.h"

SynchroModule::SynchroModule(const SportContext& context)
    : ctx_(context), board_(ctx_.windows, ctx_.controls, ctx_.countries, ctx_.sendScbLine) {
  // The synchro window marks the team in the water.
  ctx_.sources.currentTeamKey = [this] {
    std::string key = Trim(event_.current.list);
    if (!key.empty() && key.back() == ';') key.pop_back();
    return key;
  };
}

SynchroBoardOptions SynchroModule::Options() const {
  const ResultsControls& c = ctx_.controls;
  SynchroBoardOptions o;
  o.page = c.SynchroTabs.index;
  o.showChamp = c.ShowChamp.checked;
  o.nationMode = c.UseCountryMode.checked;
  o.freeze = c.FreezeScb.checked;
  o.frenchNow = ctx_.state.FrenchNow;
  return o;
}

void SynchroModule::Process() {
  ReorderSynchroLines(ctx_.controls.MainMemo.lines);
  PanelReset();
  try {
    SynchroRefresh();
  } catch (const std::exception& error) {
    ctx_.log.AddExtended(TimeStamp() + " SynchroRefresh: " + error.what());
  }
}

void SynchroModule::PanelReset() {
  ResetBoardPanels(ctx_.controls, SportMode::Synchro);
  IniFile ini(ctx_.workingFolder / "Resolution.ini");
  for (std::size_t n = 0; n < event_.titleLines.size(); ++n)
    event_.titleLines[n] = ini.readString("Synchro", "Line" + std::to_string(n + 1), "Options | Edit | Event Title");
}

void SynchroModule::SynchroRefresh() {
  ResultsControls& c = ctx_.controls;
  SynchroParseOptions parse;
  parse.page = c.SynchroTabs.index;
  parse.showChamp = c.ShowChamp.checked;
  parse.nationMode = c.UseCountryMode.checked;
  parse.countries = &ctx_.countries;
  parse.layoutColumns = [this](const SynchroEvent& e) {
    LayoutContext layout;
    layout.sport = SportMode::Synchro;
    layout.nationMode = ctx_.controls.UseCountryMode.checked;
    layout.judgesPerPanel = e.judgesPerPanel;
    layout.synchroEventKind = e.kind;
    layout.metrics = ctx_.state.Metrics;
    LayoutSynchroColumns(ctx_.windows.Synchro, layout);
  };
  ParseSynchroStandings(c.MainMemo.lines, parse, event_, ctx_.windows.Synchro, ctx_.windows.NumberBoard);

  RunState& st = ctx_.state;
  st.FrenchNow = st.Language == 1 ? true : st.Language == 2 ? !st.FrenchNow : false;
  SynchroBoardOptions o = Options();
  board_.FillBoard(event_, o);
  board_.FillSpectator(event_, o);
  if (c.BuildExcel.checked) {
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    textfile::writeLines(ctx_.workingFolder / "QVN-Synchro.xml",
                         board_.TvLines(event_, o, c.MainMemo.lines, stamp.toStdString()));
  }
}

void SynchroModule::PageChanged() {
  PanelReset();
  SynchroRefresh();
  if (ctx_.remoteDisplay) ctx_.remoteDisplay(ctx_.controls.SynchroTabs.index + 10);
}

bool SynchroModule::LetterKey(int page) {
  PanelReset();
  SynchroRefresh();
  return page > 0;
}

void SynchroModule::NextPage() {
  if (ctx_.remoteDisplay) ctx_.remoteDisplay(14);
  board_.NextPage(event_, Options());
}

void SynchroModule::Legends(int scrollCounter) {
  ShowRankLegends(ctx_.windows.Screen, scrollCounter, ctx_.state.FrenchNow, " * - N`a pas compet\xe9",
                  " * - Yet to compete");
}

void SynchroModule::PageGrids() {
  PageGrid(ctx_.windows.Synchro.ResGrid, true);
  RefitSynchroGrid(ctx_.windows.Synchro);
}

void SynchroModule::ResetPaging() { ctx_.windows.Synchro.ResGrid.topRow = 1; }
