#pragma once
// The one-second results poll: legends, paging, change detection of the
// display files and the processing run.
#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_age.h"
#include "platform/folder_notices.h"

class Tavolux;

class ResultsPoll : public QObject {
  Q_OBJECT

 public:
  explicit ResultsPoll(Tavolux& app);

  QTimer ResultsTimer;
  // The age of the display file last processed; 0 makes the next tick reload.
  FileAge LastFileAge = 0;
  // Its size: two writes within one clock step of the file system leave the
  // same age behind.
  std::uintmax_t LastFileSize = 0;
  // Besides the tick, file-system notices about the display files run the
  // change detection: a finished write at once, a bare modify once the
  // writes stop. The tick stays for folders whose notices never arrive.
  QTimer NoticeTimer;
  // The wait after a bare modify (no close yet), long enough for a file
  // written in a few quick chunks to be read once, whole.
  int NoticeSettleMs = 5;
  // While a display file lies on a network share (whose notices never tell
  // of another computer's writes): its size and time, checked this often.
  QTimer ShareTimer;
  static constexpr int kShareCheckMs = 100;
  // What file system holds a folder; tests stand in their own.
  std::function<ShareKind(const std::filesystem::path&)> FileSystemOf = ShareKindOf;
  int ScrollCounter = 0;
  // New content was built since the upload channel last looked.
  bool ResultsPending = false;

  // One tick of the poll.
  void ResultsTimerTimer();
  // The next tick processes the display file again ("Last Created: Never").
  void ForgetLastFile();
  // A processing run in progress (a tick inside it must not start another).
  bool Busy() const { return busy_; }
  // Off: the tick alone finds changes.
  void SetNotifications(bool on);
  bool Notifications() const { return notifications_; }
  // Watches the display files of the sport (and their folders, which see a
  // file replaced by rename); called on every tick and after a notice.
  void WatchDisplayFiles();
  // A notice came in: the change detection runs once the writes stop.
  void NoticeTimerTimer();
  // "NFS", "CIFS/SMB", "FUSE" while a display file lies on such a share.
  const std::string& NetworkShare() const { return share_; }
  // Inotify's close-write notices, rather than the toolkit's watcher.
  bool CloseWriteNotices() const { return notices_ && notices_->Available(); }

  // Whether a display file the sport reads is there.
  bool DisplayFilesExist() const;
  // Reads the standings lines from a file; false (lines untouched) on failure.
  bool LoadStandings(const std::filesystem::path& file);
  // The standings lines to Output\Standings.txt.
  bool SaveOutputStandings();

 signals:
  // The web build step of a run: subscribers build and publish what it
  // changed. `trigger` is the display-file slot that caused it.
  void publish(int trigger);
  // A run is over: the forms hold its result.
  void processed();
  // The hall's outputs of a run go now, before the web build: the forms,
  // the board, the TV files and the Output copies hold its result.
  void localOutputs();

 private:
  bool DetectChange(int& trigger);
  void TakeNotices();
  void WatchFolders(const std::vector<std::filesystem::path>& folders);
  void FollowShares(const std::vector<std::filesystem::path>& folders);
  void ShareTimerTimer();
  using FileState = std::tuple<std::string, FileAge, std::uintmax_t>;
  std::vector<FileState> WatchedState() const;
  std::vector<std::string> DisplayFiles() const;
  // One day-log line when a display file disappears and one when it is back.
  void NoteMissingFiles();
  bool DetectSingleFile();
  // After an accepted load: the indicator turns green for two seconds.
  void MarkLoaded();
  bool DetectAcrossSlots(int& trigger);
  void ProcessingRun(int trigger);
  void SaveOutputCopies(bool& failed);

  Tavolux& app_;
  bool busy_ = false;
  bool notifications_ = true;
  // Inotify where there is one; else the toolkit's watcher.
  std::unique_ptr<FolderNotices> notices_;
  std::unique_ptr<QSocketNotifier> noticeReader_;
  std::map<std::filesystem::path, int> watchedFolders_;
  // The display files by the folder notice id and their name in it.
  std::vector<std::pair<int, std::string>> watchedNames_;
  QFileSystemWatcher watcher_;
  std::string share_;
  // The display files as the last detection saw them: a notice about
  // anything else in their folders costs a few stat calls and nothing more.
  std::vector<FileState> seen_;
  std::array<bool, 3> missing_{};
};
