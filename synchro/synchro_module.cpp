#include "synchro/synchro_module.h"

#include <QDateTime>

#include <exception>
#include <optional>
#include <stdexcept>

#include "core/text_ops.h"
#include "displays/grid_paging.h"
#include "displays/window_layout.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "synchro/synchro_lines.h"
#include "synchro/synchro_live.h"
#include "synchro/synchro_parse.h"

// The TV page logs to the extended log, counts posting as on standby only when a standby hook says
// so, and uploads only when an upload service exists.
SynchroModule::SynchroModule(const SportContext& context, SportWebContext web, std::function<double()> now)
    : ctx_(context),
      web_(std::move(web)),
      tv_(ctx_.workingFolder,
          SynchroTvPage::Hooks{[this](const std::string& line) { ctx_.log.AddExtended(line); },
                               [this] { return web_.standby && web_.standby(); },
                               [this](const std::string& local, const std::string& remote) {
                                 if (web_.upload) web_.upload()->UploadFile(local, remote, false, "");
                               }}),
      board_(ctx_.windows, ctx_.controls, ctx_.countries, ctx_.sendScbLine),
      clock_(ctx_.controls, ctx_.windows.NumberBoard, ctx_.ui, ctx_.sendScbLine, std::move(now)) {
  QObject::connect(&clock_.SynClockTimer, &QTimer::timeout, [this] {
    ctx_.guarded("SynClockTimerTimer", [this] { clock_.SynClockTimerTimer(); });
  });
  // The synchro window marks the team in the water.
  ctx_.sources.currentTeamKey = [this] {
    // The key is trimmed and loses one trailing semicolon, so "Ann;Bea;" gives "Ann;Bea".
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
  o.clockRunning = clock_.Running();
  return o;
}

void SynchroModule::Process() {
  // The reorder rewrites the memo's own lines, so the parse and grids see yet-to-swim teams in
  // start order.
  ReorderSynchroLines(ctx_.controls.MainMemo.lines);
  PanelReset();
  // Only errors from the refresh are caught and logged with a time stamp; one from the reorder or
  // panel reset goes to the caller.
  try {
    SynchroRefresh();
  } catch (const std::exception& error) {
    ctx_.log.AddExtended(TimeStamp() + " SynchroRefresh: " + error.what());
  }
}

void SynchroModule::PanelReset() {
  ResetBoardPanels(ctx_.controls, SportMode::Synchro, clock_.Running());
  // Each of the four title lines falls back to the text naming the menu item when Resolution.ini
  // has no Synchro LineN entry.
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
  // The parse calls this after reading the kind and judges per panel, which it uses to lay out the
  // synchro window's columns.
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
  // The web page needs only the parse: a refresh that fails after it still has a page to build.
  parsed_ = true;

  RunState& st = ctx_.state;
  // Language 1 is always French, 2 flips between French and English on every refresh, and any
  // other value is English.
  st.FrenchNow = st.Language == 1 ? true : st.Language == 2 ? !st.FrenchNow : false;
  SynchroBoardOptions o = Options();
  board_.FillBoard(event_, o);
  board_.FillSpectator(event_, o);
  if (c.BuildExcel.checked) {
    // The TV file is written only when BuildExcel is checked, stamped with local time as
    // dd/MM/yyyy hh:mm:ss.
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    textfile::writeLines(ctx_.workingFolder / "QVN-Synchro.xml",
                         board_.TvLines(event_, o, c.MainMemo.lines, stamp.toStdString()));
  }
  BuildTvPage();
}

void SynchroModule::PageChanged(bool redraw) {
  if (redraw) {
    PanelReset();
    SynchroRefresh();
  }
  // The remote display gets the tab index plus 10, e.g. tab 2 sends 12, with or without a redraw.
  if (ctx_.remoteDisplay) ctx_.remoteDisplay(ctx_.controls.SynchroTabs.index + 10);
}

bool SynchroModule::LetterKey(int page, bool redraw) {
  if (redraw) {
    PanelReset();
    SynchroRefresh();
  }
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

namespace {
constexpr const char* kStandingsFile = "SynchroStanding.txt";
}  // namespace

void SynchroModule::SynchroStandingsClick() {
  std::filesystem::path file = ctx_.workingFolder / kStandingsFile;
  std::optional<CustomStandings> read = ReadCustomStandings(file);
  CustomStandings s;
  // When no standings can be read, the editor opens on a table titled Trophy Standings with ranks
  // 1 to N in the first column.
  if (read) {
    s = *read;
  } else {
    if (ctx_.message) ctx_.message("Could not find Synchrostanding.txt");
    s.title = "Trophy Standings";
    for (std::size_t r = 0; r < s.rows.size(); ++r) s.rows[r][0] = std::to_string(r + 1);
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : s.rows) rows.push_back({row[0], row[1], row[2]});
  // The title is stored before the editor opens, so a cancelled edit still leaves
  // ShowStandingsClick a title.
  standingsTitle_ = s.title;
  if (!ctx_.ui.EditTable("Synchro Standings", s.title, rows)) return;
  standingsTitle_ = s.title;
  // Edited rows are copied back only as far as both tables reach and only into the first three
  // columns.
  for (std::size_t r = 0; r < s.rows.size() && r < rows.size(); ++r)
    for (std::size_t c = 0; c < 3 && c < rows[r].size(); ++c) s.rows[r][c] = rows[r][c];
  std::string error;
  // A failed write throws with the file name and the writer's error.
  if (!textfile::writeLines(file, CustomStandingsLines(s), &error))
    throw std::runtime_error("Could not write " + std::string(kStandingsFile) + ": " + error);
}

void SynchroModule::ShowStandingsClick() {
  std::filesystem::path file = ctx_.workingFolder / kStandingsFile;
  // Each line goes to the number board first; the scoreboard then gets what the board holds for
  // that line, at position 1.
  auto line = [this](int k, const std::string& text) {
    ctx_.windows.NumberBoard.SetLine(k, text);
    if (ctx_.sendScbLine) ctx_.sendScbLine(k, 1, ctx_.windows.NumberBoard.Line(k));
  };
  if (std::optional<CustomStandings> s = ReadCustomStandings(file)) {
    standingsTitle_ = s->title;
    std::vector<std::string> lines = CustomStandingsLines(*s);
    for (int k = 2; k <= 11; ++k) line(k, lines[static_cast<std::size_t>(k - 1)]);
  } else {
    SynchroStandingsClick();
  }
  // The editor's title, also when it was cancelled.
  line(0, CentreInWidth(standingsTitle_, 32));
  line(1, "");
}

LiveState SynchroModule::Live() const {
  return LiveFromSynchro(event_, ctx_.windows.Synchro, ctx_.windows.NumberBoard);
}

void SynchroModule::BuildTvPage() {
  if (!web_.upload) return;
  const UploadSettings& web = web_.upload()->Settings();
  const ResultsControls& c = ctx_.controls;
  SynchroTvInputs in{ctx_.windows.Synchro.ResGrid, event_, ctx_.countries, c.UseCountryMode.checked,
                     c.ShowChamp.checked, web.StyleHost, web.FontHost};
  tv_.BuildSynchroTvPage(in, parsed_);
}

bool SynchroModule::RebuildEventWeb(const std::string& code, int mode, const std::string& from) {
  (void)code, (void)mode;
  ctx_.log.AddExtended(TimeStamp() + " BuildSynchroTvPage from " + from);
  BuildTvPage();
  return true;
}

bool SynchroModule::TimerPress(bool start, bool required) {
  // The start press drives the clock only while the scoreboard output tab is showing, and the
  // required press only while Show Required is visible; both count as handled.
  if (start && ctx_.outputTab && ctx_.outputTab() == ScoreboardTab) SynStartStopClick();
  if (required && ctx_.controls.ShowRequired.visible) ShowRequiredClick();
  return true;
}

bool SynchroModule::Command(std::string_view name) {
  // Unknown names return false; each listed name returns true.
  if (name == "SynStartStop") SynStartStopClick();
  else if (name == "SynReset") SynResetClick();
  else if (name == "ShowRequired") ShowRequiredClick();
  else if (name == "BuildStandings") SynchroStandingsClick();
  else if (name == "ShowStandings") ShowStandingsClick();
  else return false;
  return true;
}
