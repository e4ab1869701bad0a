#pragma once
// The one-second results poll: legends, paging, change detection of the
// display files and the processing run.
#include <QObject>
#include <QTimer>

#include "platform/file_age.h"

class Tavolux;

class ResultsPoll : public QObject {
  Q_OBJECT

 public:
  explicit ResultsPoll(Tavolux& app);

  QTimer ResultsTimer;
  // The age of the display file last processed; 0 makes the next tick reload.
  FileAge LastFileAge = 0;
  int ScrollCounter = 0;
  // New content was built since the upload channel last looked.
  bool ResultsPending = false;

  // One tick of the poll.
  void ResultsTimerTimer();
  // The next tick processes the display file again ("Last Created: Never").
  void ForgetLastFile();
  // A processing run in progress (a tick inside it must not start another).
  bool Busy() const { return busy_; }

 signals:
  // The web build step of a run: subscribers build and publish what it
  // changed. `trigger` is the display-file slot that caused it.
  void publish(int trigger);
  // A run is over: the forms hold its result.
  void processed();

 private:
  bool DetectChange(int& trigger);
  bool DetectSingleFile();
  bool DetectAcrossSlots(int& trigger);
  void ProcessingRun(int trigger);
  void SaveOutputCopies(bool& failed);

  Tavolux& app_;
  bool busy_ = false;
};
