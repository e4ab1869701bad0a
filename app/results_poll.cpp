// The one-second results poll: legends, paging, change detection and the
// processing run of the operator window.
#include <climits>
#include <exception>

#include "main_form.h"
#include "text_file.h"

namespace fs = std::filesystem;

namespace {

// Restores the flag however the run ends.
struct BusyGuard {
  bool& flag;
  explicit BusyGuard(bool& f) : flag(f) { flag = true; }
  ~BusyGuard() { flag = false; }
};

}  // namespace

void TMainForm::ResultsTimerTimer() {
  // The upload channel may restart the timer while a run is inside its web
  // build; that tick must not start a second run.
  if (busy_) return;
  ScrollCounter = (ScrollCounter + 1) % 12;
  Legends();
  if (ScrollCounter == 0) PageGrids();

  bool changed[3] = {false, false, false};
  int trigger = 1;
  if (!DetectChange(changed, trigger)) return;
  if (ResMode == Trampoline && !changed[0] && !changed[1] && !changed[2]) return;
  ProcessingRun(trigger);
}

void TMainForm::Legends() {
  if (ResMode == Trampoline) return;
  if (ScrollCounter >= 8) {
    ScreenForm.LYettoDive.text.clear();
    ScreenForm.LRankNote.text.clear();
    return;
  }
  bool synchro = ResMode == Synchro;
  if (FrenchNow) {
    ScreenForm.LYettoDive.text = synchro ? " * - N`a pas compet\xe9" : " * - N`a pas plong\xe9 dans cette ronde en cours";
    ScreenForm.LRankNote.text = "Pos. - en cours(ant.)   ";
  } else {
    ScreenForm.LYettoDive.text = synchro ? " * - Yet to compete" : " * - Yet to dive in current round";
    ScreenForm.LRankNote.text = "Rank - current(previous)   ";
  }
}

void TMainForm::Page(StringGrid& grid, bool rewriteTopRow) {
  int visible = grid.visibleRowCount();
  if (visible > 0 && grid.topRow < grid.rowCount() - visible) {
    grid.topRow += visible;
    if (rewriteTopRow) grid.setRow(grid.topRow, grid.row(grid.topRow));  // repaints that row
  } else {
    grid.topRow = 1;
  }
}

void TMainForm::PageGrids() {
  switch (ResMode) {
    case Diving:
      Page(ScreenForm.ResGrid, true);
      Page(CommentatorForm.ResGrid, false);
      if (VideoScreenAvailable) Page(VideoForm.ResGrid, false);
      RefitSpectatorGrid();
      break;
    case Synchro:
      Page(SynchroForm.ResGrid, true);
      RefitSynchroGrid();
      break;
    case Trampoline:
      Page(ScreenForm.ResGrid, true);
      RefitSpectatorGrid();
      break;
  }
}

namespace {
void Refit(StringGrid& grid, int top, int used, int mainHeight) {
  int free = mainHeight - used;
  int rows = grid.rowCount() - grid.topRow;
  grid.bounds.top = top;
  grid.bounds.height = free < rows * grid.defaultRowHeight ? free : (rows + 1) * grid.defaultRowHeight;
}
}  // namespace

void TMainForm::RefitSpectatorGrid() {
  auto h = [](const Panel& p) { return p.visible ? p.bounds.height : 0; };
  const TScreenForm& f = ScreenForm;
  int top = h(f.Panel1) + h(f.Panel2);
  Refit(ScreenForm.ResGrid, top, top + h(f.Panel3) + h(f.Panel4), f.PanelMain.bounds.height);
}

void TMainForm::RefitSynchroGrid() {
  auto h = [](const Panel& p) { return p.visible ? p.bounds.height : 0; };
  const TSynchroForm& f = SynchroForm;
  int top = f.TopPanel.bounds.height;
  Refit(SynchroForm.ResGrid, top, top + h(f.ResultsPanel) + h(f.PromoPanel), f.PanelMain.bounds.height);
}

// Returns false when the tick has nothing more to do.
bool TMainForm::DetectChange(bool changed[3], int& trigger) {
  if (ResMode != Trampoline) {
    fs::path file = DisplayFile.text;
    if (DisplayFile.text.empty() || !fileExists(file)) return false;
    FileAge age = fileAge(file);
    if (age == LastFileAge) return false;
    // Stored before the load: a file locked mid-write is not retried until it
    // changes again.
    LastFileAge = age;
    if (!LoadStandings(file)) return false;
    MarkLoaded();
    return true;
  }

  bool any = false;
  for (int n = 1; n <= 3; ++n) any = any || (!DisplayFileSlot(n).text.empty() && fileExists(DisplayFileSlot(n).text));
  if (!any) return false;
  for (int n = 1; n <= 3; ++n) {
    fs::path file = DisplayFileSlot(n).text;
    if (file.empty() || !fileExists(file)) continue;
    FileAge age = fileAge(file);
    std::string slot = "#" + std::to_string(n);
    SpyForm.AddScbSpy(slot + " " + std::to_string(age) + "  " + std::to_string(LastFileAge));
    if (!(age > LastFileAge || LastFileAge == 0)) continue;
    SpyForm.AddScbSpy(slot + " uploaded");
    LastFileAge = age;
    LoadStandings(file);  // a failed load keeps the previous lines
    if (hooks.trampolineParse) hooks.trampolineParse(n);
    if (CreateStandingstxt1.checked) SaveOutputStandings();
    trigger = n;
    MarkLoaded();
    changed[n - 1] = true;
  }
  return true;
}

void TMainForm::ProcessingRun(int trigger) {
  BusyGuard guard(busy_);
  ResultsTimer.stop();
  // Whatever the sport work throws, the rest of the run still happens and
  // the poll restarts: a frozen results screen is worse than one bad pass.
  Guarded("ResultsTimerTimer", [&] {
    switch (ResMode) {
      case Diving:
        if (hooks.synchroPanelReset) hooks.synchroPanelReset();
        DivingParse();
        break;
      case Synchro:
        ReorderSynchroLines();
        if (hooks.synchroPanelReset) hooks.synchroPanelReset();
        try {
          if (hooks.synchroRefresh) hooks.synchroRefresh();
        } catch (const std::exception&) {
          // The synchro parse's errors are the poll's to swallow.
        }
        break;
      case Trampoline:
        if (hooks.trampolinePanelReset) hooks.trampolinePanelReset();
        break;
    }
  });

  bool saveFailed = false;
  bool copies = ResMode != Trampoline && CreateStandingstxt1.checked;
  if (copies) SaveOutputCopies(saveFailed);
  SpyForm.AddExtended(TimeStamp() + " BuildWebResults from ResultsTimerTimer");
  Guarded("BuildWebResults", [&] {
    if (hooks.buildWebResults) hooks.buildWebResults(0, trigger);
  });
  if (copies && saveFailed) SaveOutputStandings();

  ScrollCounter = 0;
  switch (ResMode) {
    case Diving:
      ScreenForm.ResGrid.topRow = 1;
      CommentatorForm.ResGrid.topRow = 1;
      if (VideoScreenAvailable) VideoForm.ResGrid.topRow = 1;
      break;
    case Synchro: SynchroForm.ResGrid.topRow = 1; break;
    case Trampoline: ScreenForm.ResGrid.topRow = 1; break;
  }
  ResultsTimer.start();
  ResultsPending = true;
  if (hooks.afterProcessingRun) hooks.afterProcessingRun();
}

bool TMainForm::SaveOutputStandings() {
  fs::path folder = workingFolder_ / "Output";
  std::error_code ec;
  // The option may come from the settings file, whose Output folder may not exist yet.
  fs::create_directory(folder, ec);
  return textfile::writeLines(folder / "Standings.txt", MainMemo.lines);
}

void TMainForm::SaveOutputCopies(bool& failed) {
  if (!SaveOutputStandings()) {
    failed = true;
    return;
  }
  fs::path source = fs::path(DisplayFile.text).parent_path() / "STANDINGTRICASTER.TXT";
  if (fileExists(source) && !textfile::copyFile(source, workingFolder_ / "Output" / "STANDINGTRICASTER.TXT"))
    failed = true;
}

// Teams still to compete come in start order, so the screens list them in the
// order they will swim.
void TMainForm::ReorderSynchroLines() {
  auto& lines = MainMemo.lines;
  std::size_t first = lines.size();
  for (std::size_t i = 14; i < lines.size(); ++i) {
    std::string total = Trim(Field(lines[i], 164, 7));
    std::string other = Trim(Field(lines[i], 157, 7));
    if (total == "0.000" && (other.empty() || other == "0.000")) {
      first = i;
      break;
    }
  }
  // A line without a start number (a blank line at the end) sorts last.
  auto key = [&](std::size_t i) { return StrToIntDef(Field(lines[i], 77, 3), INT_MAX); };
  for (std::size_t pos = first; pos < lines.size(); ++pos) {
    std::size_t best = pos;
    int bestKey = key(pos);
    for (std::size_t j = pos + 1; j < lines.size(); ++j) {
      int k = key(j);
      if (k < bestKey) {
        best = j;
        bestKey = k;
      }
    }
    if (best != pos) std::swap(lines[pos], lines[best]);
  }
}
