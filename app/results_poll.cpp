#include "app/results_poll.h"

#include <algorithm>

#include <QFile>
#include <QStringList>

#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// A change noticed while a run holds the poll is looked at again this
// often, so it is taken as soon as the run is over rather than at the next
// one-second tick.
constexpr int kNoticeRetryMs = 10;

std::uintmax_t FileSize(const fs::path& file) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  return ec ? std::uintmax_t(-1) : size;
}

QString QtPath(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

// Restores the flag however the run ends.
struct BusyGuard {
  bool& flag;
  explicit BusyGuard(bool& f) : flag(f) { flag = true; }
  ~BusyGuard() { flag = false; }
};

}  // namespace

ResultsPoll::ResultsPoll(Tavolux& app) : app_(app), notices_(std::make_unique<FolderNotices>()) {
  ResultsTimer.setInterval(1000);
  connect(&ResultsTimer, &QTimer::timeout, this,
          [this] { app_.Guarded("ResultsTimerTimer", [this] { ResultsTimerTimer(); }); });
  NoticeTimer.setSingleShot(true);
  connect(&NoticeTimer, &QTimer::timeout, this, [this] { NoticeTimerTimer(); });
  ShareTimer.setInterval(kShareCheckMs);
  connect(&ShareTimer, &QTimer::timeout, this, [this] { ShareTimerTimer(); });
  if (notices_->Available()) {
    noticeReader_ = std::make_unique<QSocketNotifier>(notices_->Descriptor(), QSocketNotifier::Read);
    connect(noticeReader_.get(), &QSocketNotifier::activated, this, [this] { TakeNotices(); });
    return;
  }
  // Without inotify the toolkit's watcher tells of a change, not of its end:
  // every notice restarts the wait, so a burst of writes is read once.
  auto notice = [this] {
    if (notifications_) NoticeTimer.start(NoticeSettleMs);
  };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, notice);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, notice);
}

void ResultsPoll::SetNotifications(bool on) {
  notifications_ = on;
  if (!on) NoticeTimer.stop();
  WatchDisplayFiles();
}

std::vector<std::string> ResultsPoll::DisplayFiles() const {
  std::vector<std::string> files;
  int slotCount = app_.Sport().DisplayFileRule() == ChangeRule::NewerAcrossSlots ? 3 : 1;
  for (int n = 1; n <= slotCount; ++n) {
    const std::string& text = app_.Form.DisplayFileSlot(n).text;
    if (!text.empty()) files.push_back(text);
  }
  return files;
}

std::vector<ResultsPoll::FileState> ResultsPoll::WatchedState() const {
  std::vector<FileState> state;
  for (const std::string& file : DisplayFiles()) state.emplace_back(file, fileAge(file), FileSize(file));
  return state;
}

void ResultsPoll::WatchDisplayFiles() {
  std::vector<fs::path> files, folders;
  for (const std::string& text : DisplayFiles()) {
    std::error_code ec;
    fs::path file = fs::absolute(text, ec);
    if (ec) continue;
    files.push_back(file);
    // A link's own folder tells nothing of writes to its target.
    fs::path target = fs::canonical(file, ec);
    if (!ec && target != file) files.push_back(target);
  }
  for (const fs::path& file : files) {
    std::error_code ec;
    if (fs::is_directory(file.parent_path(), ec) &&
        std::find(folders.begin(), folders.end(), file.parent_path()) == folders.end())
      folders.push_back(file.parent_path());
  }
  FollowShares(folders);
  if (CloseWriteNotices()) {
    WatchFolders(notifications_ ? folders : std::vector<fs::path>{});
    watchedNames_.clear();
    if (notifications_)
      for (const fs::path& file : files) {
        auto it = watchedFolders_.find(file.parent_path());
        if (it != watchedFolders_.end()) watchedNames_.emplace_back(it->second, file.filename().string());
      }
    return;
  }
  QStringList wanted;
  if (notifications_) {
    for (const fs::path& file : files)
      if (fileExists(file)) wanted << QtPath(file);
    for (const fs::path& folder : folders) wanted << QtPath(folder);
  }
  QStringList held = watcher_.files() + watcher_.directories();
  QStringList gone, added;
  for (const QString& p : held)
    if (!wanted.contains(p)) gone << p;
  for (const QString& p : wanted)
    if (!held.contains(p) && !added.contains(p)) added << p;
  if (!gone.isEmpty()) watcher_.removePaths(gone);
  // A file replaced by rename drops out of the watch; this takes the new one.
  if (!added.isEmpty()) watcher_.addPaths(added);
}

void ResultsPoll::WatchFolders(const std::vector<fs::path>& folders) {
  for (auto it = watchedFolders_.begin(); it != watchedFolders_.end();) {
    if (std::find(folders.begin(), folders.end(), it->first) != folders.end()) {
      ++it;
      continue;
    }
    notices_->Unwatch(it->second);
    it = watchedFolders_.erase(it);
  }
  for (const fs::path& folder : folders) {
    if (watchedFolders_.count(folder)) continue;
    const int id = notices_->Watch(folder);
    if (id >= 0) watchedFolders_[folder] = id;
  }
}

void ResultsPoll::TakeNotices() {
  bool finished = false, changed = false;
  for (const FolderNotices::Notice& n : notices_->Read()) {
    if (n.kind == FolderNotices::Kind::Lost) {
      // The folder went (or notices were dropped): look, and watch afresh.
      for (auto it = watchedFolders_.begin(); it != watchedFolders_.end(); ++it)
        if (it->second == n.folder) {
          watchedFolders_.erase(it);
          break;
        }
      changed = true;
      continue;
    }
    for (const auto& [folder, name] : watchedNames_)
      if (folder == n.folder && name == n.name) (n.kind == FolderNotices::Kind::Finished ? finished : changed) = true;
  }
  if (!notifications_) return;
  // A closed file is whole: read it now. A bare modify may be a writer that
  // keeps the file open; its writes settle first.
  if (finished) {
    NoticeTimer.stop();
    NoticeTimerTimer();
  } else if (changed) {
    NoticeTimer.start(NoticeSettleMs);
  }
}

void ResultsPoll::FollowShares(const std::vector<fs::path>& folders) {
  std::string kind;
  for (const fs::path& folder : folders) {
    kind = ShareKindName(FileSystemOf ? FileSystemOf(folder) : ShareKind::Local);
    if (!kind.empty()) break;
  }
  if (kind != share_) {
    if (!kind.empty())
      app_.SpyForm.AddExtended(TimeStamp() + " Display file on a network share (" + kind + "): checked every " +
                               std::to_string(kShareCheckMs) + " ms, since its notices miss other computers' writes");
    else
      app_.SpyForm.AddExtended(TimeStamp() + " Display file no longer on a network share (" + share_ + ")");
    share_ = kind;
  }
  if (share_.empty()) ShareTimer.stop();
  else if (!ShareTimer.isActive()) ShareTimer.start();
}

void ResultsPoll::ShareTimerTimer() {
  std::vector<FileState> now;
  for (const std::string& file : DisplayFiles()) {
    const FreshState fresh = FreshStateOf(file);
    if (!fresh.exists) now.emplace_back(file, FileAge(-1), std::uintmax_t(-1));
    else
      now.emplace_back(file, fresh.mtimeNs == 0 ? FileAge(1) : FileAge(fresh.mtimeNs),
                       static_cast<std::uintmax_t>(fresh.size));
  }
  // Its writer may still be at it: the same short wait as a bare notice.
  if (now != seen_ && !NoticeTimer.isActive()) NoticeTimer.start(NoticeSettleMs);
}

void ResultsPoll::NoticeTimerTimer() {
  app_.Guarded("ResultsTimerTimer", [this] {
    if (WatchedState() == seen_) return;
    // A run in progress, or the poll not started yet.
    if (busy_ || !ResultsTimer.isActive()) {
      NoticeTimer.start(kNoticeRetryMs);
      return;
    }
    int trigger = 1;
    if (DetectChange(trigger)) ProcessingRun(trigger);
  });
  WatchDisplayFiles();
}

void ResultsPoll::ForgetLastFile() {
  LastFileAge = 0;
  app_.Form.Label1.text = "Last Created: Never";
}

void ResultsPoll::ResultsTimerTimer() {
  // A tick that comes while a run waits inside it (a question to the
  // operator) must not start a second run.
  if (busy_) return;
  SportModule& sport = app_.Sport();
  ScrollCounter = (ScrollCounter + 1) % 12;
  sport.Legends(ScrollCounter);
  if (ScrollCounter == 0) sport.PageGrids();

  WatchDisplayFiles();
  int trigger = 1;
  if (!DetectChange(trigger)) return;
  ProcessingRun(trigger);
}

void ResultsPoll::NoteMissingFiles() {
  for (int n = 1; n <= 3; ++n) {
    const Edit& edit = app_.Form.DisplayFileSlot(n);
    if (edit.text.empty() || (n > 1 && !edit.visible)) continue;
    const bool gone = !fileExists(edit.text);
    bool& missing = missing_[static_cast<std::size_t>(n - 1)];
    if (gone == missing) continue;
    missing = gone;
    app_.SpyForm.AddExtended(TimeStamp() + (gone ? " Standings file missing: " : " Standings file back: ") + edit.text);
  }
}

bool ResultsPoll::DetectChange(int& trigger) {
  NoteMissingFiles();
  seen_ = WatchedState();
  switch (app_.Sport().DisplayFileRule()) {
    case ChangeRule::AnyDifference: return DetectSingleFile();
    case ChangeRule::NewerAcrossSlots: return DetectAcrossSlots(trigger);
  }
  return false;
}

bool ResultsPoll::LoadStandings(const fs::path& file) {
  auto lines = textfile::readLines(file);
  if (!lines) return false;
  app_.Form.MainMemo.lines = std::move(*lines);
  return true;
}

void ResultsPoll::MarkLoaded() {
  TMainForm& f = app_.Form;
  const std::vector<std::string>& lines = f.MainMemo.lines;
  f.Label1.text = "Last Created: " + (lines.empty() ? std::string() : lines.front().substr(0, 8));
  f.Label1.color = clLime;
  f.GreenTimer.start();
}

bool ResultsPoll::SaveOutputStandings() {
  fs::path folder = app_.WorkingFolder() / "Output";
  std::error_code ec;
  // The option may come from the settings file, whose Output folder may not exist yet.
  fs::create_directory(folder, ec);
  return textfile::writeLines(folder / "Standings.txt", app_.Form.MainMemo.lines);
}

bool ResultsPoll::DisplayFilesExist() const {
  const TMainForm& f = app_.Form;
  if (app_.Sport().DisplayFileRule() == ChangeRule::AnyDifference) return fileExists(f.DisplayFile.text);
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string& file = f.DisplayFileSlot(slot).text;
    if (!file.empty() && fileExists(file)) return true;
  }
  return false;
}

bool ResultsPoll::DetectSingleFile() {
  const Edit& edit = app_.Form.DisplayFile;
  fs::path file = edit.text;
  if (edit.text.empty() || !fileExists(file)) return false;
  FileAge age = fileAge(file);
  std::uintmax_t size = FileSize(file);
  if (age == LastFileAge && size == LastFileSize) return false;
  // Stored before the load: a file locked mid-write is not retried until it
  // changes again.
  LastFileAge = age;
  LastFileSize = size;
  if (!LoadStandings(file)) return false;
  MarkLoaded();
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
    LoadStandings(file);  // a failed load keeps the previous lines
    app_.Sport().SlotLoaded(n);
    if (f.CreateStandingstxt1.checked) SaveOutputStandings();
    trigger = n;
    MarkLoaded();
    changed = true;
  }
  return changed;
}

void ResultsPoll::ProcessingRun(int trigger) {
  BusyGuard guard(busy_);
  // Another sport's standings would fill the windows with nonsense; the
  // operator is told which file it is, and the windows wait.
  std::optional<SportMode> fileSport = StandingsSport(app_.Form.MainMemo.lines);
  if (fileSport && *fileSport != app_.ResMode()) {
    app_.Form.Label1.text = DisplayFileProblem(app_);
    app_.Form.Label1.color = rgb(255, 165, 165);
    ShowWaitingForResults(app_);
    emit localOutputs();
    emit processed();
    return;
  }
  ResultsTimer.stop();
  SportModule& sport = app_.Sport();
  // Whatever the sport work throws, the rest of the run still happens and
  // the poll restarts: a frozen results screen is worse than one bad pass.
  app_.Guarded("ResultsTimerTimer", [&] { sport.Process(); });

  bool saveFailed = false;
  bool copies = sport.PollWritesOutputCopies() && app_.Form.CreateStandingstxt1.checked;
  if (copies) SaveOutputCopies(saveFailed);
  // The hall first: overlay and broker before the web build.
  emit localOutputs();
  app_.SpyForm.AddExtended(TimeStamp() + " BuildWebResults from ResultsTimerTimer");
  app_.Guarded("BuildWebResults", [&] { emit publish(trigger); });
  if (copies && saveFailed) SaveOutputStandings();

  ScrollCounter = 0;
  sport.ResetPaging();
  ResultsTimer.start();
  ResultsPending = true;
  emit processed();
}

void ResultsPoll::SaveOutputCopies(bool& failed) {
  if (!SaveOutputStandings()) {
    failed = true;
    return;
  }
  fs::path source = fs::path(app_.Form.DisplayFile.text).parent_path() / "STANDINGTRICASTER.TXT";
  if (fileExists(source) &&
      !textfile::copyFile(source, app_.WorkingFolder() / "Output" / "STANDINGTRICASTER.TXT"))
    failed = true;
}
