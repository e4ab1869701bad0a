#pragma once
// The one-second results poll: legends, paging, change detection of the
// display files and the processing run.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_age.h"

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
  // change detection within milliseconds; the tick stays for folders whose
  // notices never arrive (network shares).
  QTimer NoticeTimer;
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

 signals:
  // The web build step of a run: subscribers build and publish what it
  // changed. `trigger` is the display-file slot that caused it.
  void publish(int trigger);
  // A run is over: the forms hold its result.
  void processed();

 private:
  bool DetectChange(int& trigger);
  using FileState = std::tuple<std::string, FileAge, std::uintmax_t>;
  std::vector<FileState> WatchedState() const;
  std::vector<std::string> DisplayFiles() const;
  // One day-log line when a display file disappears and one when it is back.
  void NoteMissingFiles();
  bool DetectSingleFile();
  bool DetectAcrossSlots(int& trigger);
  void ProcessingRun(int trigger);
  void SaveOutputCopies(bool& failed);

  Tavolux& app_;
  bool busy_ = false;
  bool notifications_ = true;
  QFileSystemWatcher watcher_;
  // The display files as the last detection saw them: a notice about
  // anything else in their folders costs a few stat calls and nothing more.
  std::vector<FileState> seen_;
  std::array<bool, 3> missing_{};
};
