/*
 * Drives one diving run. Each poll or rerun parses the main memo into data_, sends the
 * controller's variable commands and fills the display windows. It then writes QVN-Diving.xml when
 * asked and draws the text-board page. data_ is the state that the eight-second timer, next page,
 * live outputs and results page read later, so they all show the latest parse. Options() re-reads
 * the operator controls on every call instead of keeping a copy.
 */
#include "diving/diving_module.h"

#include <QDateTime>

#include <stdexcept>

#include "displays/grid_paging.h"
#include "diving/diving_live.h"
#include "diving/diving_parse.h"
#include "diving/diving_results_page.h"
#include "platform/text_file.h"

// Members are built in declaration order, so ctx_ and competitorNames_ exist before screens_ takes
// references to them. The delay and message-pump callbacks capture this module.
DivingModule::DivingModule(const SportContext& context, SportWebContext web)
    : ctx_(context),
      web_(std::move(web)),
      screens_(ctx_.windows, ctx_.countries, ctx_.state.Metrics, competitorNames_,
               DivingScreenLinks{&ctx_.controls.ShowOfficial, &ctx_.controls.NextPageButton, ctx_.sendScbLine,
                                 [this] { EightSecondDelay.start(); }, [this] { ctx_.ui.PumpMessages(); },
                                 ctx_.remoteDisplay}) {
  // Single-shot, 8000 ms. FillWindows restarts it on every fill that has a video window, and its
  // expiry switches the video window to the next diver.
  EightSecondDelay.setInterval(8000);
  EightSecondDelay.setSingleShot(true);
  QObject::connect(&EightSecondDelay, &QTimer::timeout, [this] {
    ctx_.guarded("EightSecondDelayTimer", [this] { EightSecondDelayTimer(); });
  });
  // Answers with the last diver's name from whichever parse ran most recently.
  ctx_.sources.lastDiverName = [this] { return data_.last.name; };
}

DivingScreenOptions DivingModule::Options() const {
  DivingScreenOptions o;
  o.frenchNow = ctx_.state.FrenchNow;
  o.nationMode = ctx_.controls.UseCountryMode.checked;
  o.freeze = ctx_.controls.FreezeScb.checked;
  o.page = ctx_.controls.SynchroTabs.index;
  o.videoAvailable = ctx_.state.VideoScreenAvailable;
  o.workingFolder = ctx_.workingFolder;
  for (std::size_t i = 0; i < o.judgeNations.size(); ++i) o.judgeNations[i] = ctx_.controls.Judge[i].text;
  return o;
}

void DivingModule::DivingParse() {
  // The competitor list is refreshed before each parse, so XML and board name completion use the
  // current list. Without a source the list is empty and names stay as typed.
  competitorNames_ = ctx_.competitorNames ? ctx_.competitorNames() : std::vector<std::string>{};
  data_ = ParseDivingStandings(ctx_.controls.MainMemo.lines);
  const DivingState& s = data_;
  if (s.ignoredLines > 0)
    ctx_.log.AddExtended(TimeStamp() + " " + std::to_string(s.ignoredLines) + " competitor lines after the first " +
                         std::to_string(DivingState::kMaxCompetitors) + " were ignored");
  // Read once, so the variable and placement batches both follow the same setting within one
  // parse.
  const bool controller = ctx_.controls.UseScoreboard.checked;
  if (controller)
    for (const std::string& command : DivingVarCommands(s)) ctx_.sendScbCommand(command);
  RunState& st = ctx_.state;
  // Language 1 is always French and 2 alternates on each parse; any other value is English.
  // Example: with Language 2 and FrenchNow false, this parse becomes French and the next English.
  // This runs before Options(), so the windows use the new language.
  st.FrenchNow = st.Language == 1 ? true : st.Language == 2 ? !st.FrenchNow : false;

  DivingScreenOptions options = Options();
  screens_.FillWindows(s, options);
  if (controller)
    for (const std::string& command : DivingPlacementCommands(s)) ctx_.sendScbCommand(command);
  if (ctx_.controls.BuildExcel.checked) {
    // Day/month/year stamp, written into the XML's last_updated element.
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    WriteDivingXml(ctx_.workingFolder / "QVN-Diving.xml", DivingXmlLines(s, competitorNames_, stamp.toStdString()));
  }
  // Runs last; FillBoard rebuilds the board's data grid from s before drawing the chosen page.
  screens_.FillBoard(s, options, EventTitleBoard(s));
}

void DivingModule::EightSecondDelayTimer() {
  EightSecondDelay.stop();
  screens_.EightSecondDelay(data_, Options());
}

// With redraw it resets the panels and reparses, like Process. It returns whether the page is past
// the first.
bool DivingModule::LetterKey(int page, bool redraw) {
  if (redraw) {
    PanelReset();
    DivingParse();
  }
  return page > 0;
}

void DivingModule::NextPage() { screens_.NextPage(data_, Options()); }

void DivingModule::Legends(int scrollCounter) {
  ShowRankLegends(ctx_.windows.Screen, scrollCounter, ctx_.state.FrenchNow,
                  " * - N`a pas plong\xe9 dans cette ronde en cours", " * - Yet to dive in current round");
}

void DivingModule::PageGrids() {
  DisplayWindows& w = ctx_.windows;
  PageGrid(w.Screen.ResGrid, true);
  PageGrid(w.Commentator.ResGrid, false);
  // The video grid is paged only when that window exists. The spectator grid is refit afterwards
  // because paging can change its rows.
  if (ctx_.state.VideoScreenAvailable) PageGrid(w.Video.ResGrid, false);
  RefitSpectatorGrid(w.Screen);
}

void DivingModule::ResetPaging() {
  DisplayWindows& w = ctx_.windows;
  // Row 0 holds the headers, so row 1 is the first standing.
  w.Screen.ResGrid.topRow = 1;
  w.Commentator.ResGrid.topRow = 1;
  if (ctx_.state.VideoScreenAvailable) w.Video.ResGrid.topRow = 1;
}

LiveState DivingModule::Live() const { return LiveFromDiving(data_, ctx_.windows.NumberBoard); }

LiveValues DivingModule::Values() const { return LiveValuesFromDiving(data_); }

// The slot is ignored; every caller gets the same results page.
void DivingModule::BuildWeb(int slot) {
  (void)slot;
  ctx_.log.AddExtended(TimeStamp() + " BuildWebResultsDiving from BuildWebResults");
  BuildResultsPage();
}

bool DivingModule::RebuildEventWeb(const std::string& code, int mode, const std::string& from) {
  (void)code, (void)mode;
  ctx_.log.AddExtended(TimeStamp() + " BuildWebResultsDiving from " + from);
  BuildResultsPage();
  return true;
}

void DivingModule::BuildResultsPage() {
  // With either source missing, nothing is built and nothing is logged.
  if (!web_.upload || !web_.competitors) return;
  const UploadChannel& upload = *web_.upload();
  const std::string file = upload.MainLiveFile;
  const std::string stamp = PageStamp();
  ctx_.log.AddExtended(TimeStamp() + " 38  Building file " + file);
  DivingPageInputs in{data_, ctx_.windows.Screen.ResGrid, web_.competitors->KnownCompetitors,
                      web_.competitors->DOrder.index, upload.Settings().BiographyHost};
  std::string error;
  // On failure the writer's error text is thrown. The start log line has been written, but no
  // finish line is.
  if (!textfile::writeAtomic(ctx_.workingFolder / file, DivingResultsHtml(in, stamp), &error))
    throw std::runtime_error("Could not write " + file + ": " + error);
  ctx_.log.AddExtended(TimeStamp() + " 39  Finished building file " + file);
}
