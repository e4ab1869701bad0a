#include "app/results_poll.h"

#include "app/tavolux.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// Restores the flag however the run ends.
struct BusyGuard {
  bool& flag;
  explicit BusyGuard(bool& f) : flag(f) { flag = true; }
  ~BusyGuard() { flag = false; }
};

}  // namespace

ResultsPoll::ResultsPoll(Tavolux& app) : app_(app) {
  ResultsTimer.setInterval(1000);
  connect(&ResultsTimer, &QTimer::timeout, this,
          [this] { app_.Guarded("ResultsTimerTimer", [this] { ResultsTimerTimer(); }); });
}

void ResultsPoll::ForgetLastFile() {
  LastFileAge = 0;
  app_.Form.Label1.text = "Last Created: Never";
}

void ResultsPoll::ResultsTimerTimer() {
  // The upload channel may restart the timer while a run is inside its web
  // build; that tick must not start a second run.
  if (busy_) return;
  SportModule& sport = app_.Sport();
  ScrollCounter = (ScrollCounter + 1) % 12;
  sport.Legends(ScrollCounter);
  if (ScrollCounter == 0) sport.PageGrids();

  int trigger = 1;
  if (!DetectChange(trigger)) return;
  ProcessingRun(trigger);
}

bool ResultsPoll::DetectChange(int& trigger) {
  switch (app_.Sport().DisplayFileRule()) {
    case ChangeRule::AnyDifference: return DetectSingleFile();
    case ChangeRule::NewerAcrossSlots: return DetectAcrossSlots(trigger);
  }
  return false;
}

bool ResultsPoll::DetectSingleFile() {
  const Edit& edit = app_.Form.DisplayFile;
  fs::path file = edit.text;
  if (edit.text.empty() || !fileExists(file)) return false;
  FileAge age = fileAge(file);
  if (age == LastFileAge) return false;
  // Stored before the load: a file locked mid-write is not retried until it
  // changes again.
  LastFileAge = age;
  if (!app_.LoadStandings(file)) return false;
  app_.MarkLoaded();
  return true;
}

// Each newer file is loaded and handed to the sport at once, in slot order;
// the run follows when any of them changed.
bool ResultsPoll::DetectAcrossSlots(int& trigger) {
  TMainForm& f = app_.Form;
  bool changed = false;
  for (int n = 1; n <= 3; ++n) {
    fs::path file = f.DisplayFileSlot(n).text;
    if (file.empty() || !fileExists(file)) continue;
    FileAge age = fileAge(file);
    std::string slot = "#" + std::to_string(n);
    app_.SpyForm.AddScbSpy(slot + " " + std::to_string(age) + "  " + std::to_string(LastFileAge));
    if (!(age > LastFileAge || LastFileAge == 0)) continue;
    app_.SpyForm.AddScbSpy(slot + " uploaded");
    LastFileAge = age;
    app_.LoadStandings(file);  // a failed load keeps the previous lines
    app_.Sport().SlotLoaded(n);
    if (f.CreateStandingstxt1.checked) app_.SaveOutputStandings();
    trigger = n;
    app_.MarkLoaded();
    changed = true;
  }
  return changed;
}

void ResultsPoll::ProcessingRun(int trigger) {
  BusyGuard guard(busy_);
  ResultsTimer.stop();
  SportModule& sport = app_.Sport();
  // Whatever the sport work throws, the rest of the run still happens and
  // the poll restarts: a frozen results screen is worse than one bad pass.
  app_.Guarded("ResultsTimerTimer", [&] { sport.Process(); });

  bool saveFailed = false;
  bool copies = sport.PollWritesOutputCopies() && app_.Form.CreateStandingstxt1.checked;
  if (copies) SaveOutputCopies(saveFailed);
  app_.SpyForm.AddExtended(TimeStamp() + " BuildWebResults from ResultsTimerTimer");
  app_.Guarded("BuildWebResults", [&] { emit publish(trigger); });
  if (copies && saveFailed) app_.SaveOutputStandings();

  ScrollCounter = 0;
  sport.ResetPaging();
  ResultsTimer.start();
  ResultsPending = true;
  emit processed();
}

void ResultsPoll::SaveOutputCopies(bool& failed) {
  if (!app_.SaveOutputStandings()) {
    failed = true;
    return;
  }
  fs::path source = fs::path(app_.Form.DisplayFile.text).parent_path() / "STANDINGTRICASTER.TXT";
  if (fileExists(source) &&
      !textfile::copyFile(source, app_.WorkingFolder() / "Output" / "STANDINGTRICASTER.TXT"))
    failed = true;
}
