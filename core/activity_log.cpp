/*
 * Gives the time stamps for log lines and web pages, and appends to and clears the activity log
 * window's memos. Each add sends the line to the sink first, if one is set, then stores it in its
 * memo. The upload log drops its first 100 lines once it passes 500; the extended and scoreboard
 * logs drop their oldest fifth once past kLongLogLines.
 */
#include "core/activity_log.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

std::string TimeStamp() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString(); }

std::string PageStamp() {
  const QDateTime now = QDateTime::currentDateTime();
  // The English locale keeps the month abbreviation independent of the system language.
  return now.toString(QStringLiteral("hh:mm:ss ")).toStdString() +
         QLocale(QLocale::English).toString(now, QStringLiteral("MMM-d,yyyy")).toStdString();
}

void TSpyForm::AddUploadStatus(std::string_view status) { AddUploadLine(TimeStamp() + "  " + std::string(status)); }

void TSpyForm::AddUploadLine(std::string line) {
  if (sink) sink("upload", line);
  memo1.lines.push_back(std::move(line));
  // Trimming happens only on overflow: the 501st line removes 100, leaving 401.
  if (memo1.lines.size() > 500) memo1.lines.erase(memo1.lines.begin(), memo1.lines.begin() + 100);
}

namespace {

// A meet runs for days: a log that only grew would take the program's memory
// (and every screen dump) with it. The oldest fifth goes when it is full.
void AppendKeepingShort(Memo& memo, std::string line) {
  memo.lines.push_back(std::move(line));
  // With 6000, the 6001st line removes 1200, leaving 4801.
  if (memo.lines.size() > TSpyForm::kLongLogLines)
    memo.lines.erase(memo.lines.begin(), memo.lines.begin() + TSpyForm::kLongLogLines / 5);
}

}  // namespace

void TSpyForm::AddExtended(std::string line) {
  if (sink) sink("extended", line);
  AppendKeepingShort(MemoExtended, std::move(line));
}

void TSpyForm::AddScbSpy(std::string line) {
  if (sink) sink("scoreboard", line);
  AppendKeepingShort(ScbSpy, std::move(line));
}

// Only the selected tab's memo is cleared; an index outside the three tabs clears nothing.
void TSpyForm::ClearClick() {
  switch (LogOptions.index) {
    case UploadTab: memo1.lines.clear(); break;
    case ExtendedTab: MemoExtended.lines.clear(); break;
    case ScbSpyTab: ScbSpy.lines.clear(); break;
    default: break;
  }
}

// Each show empties the Current Athletes and Extended memos and reselects the Upload tab; the
// upload and scoreboard logs keep their lines.
void TSpyForm::Show(const Bounds& operatorWindow) {
  bounds.left = operatorWindow.left + operatorWindow.width;
  bounds.top = operatorWindow.top;
  Memo2.lines.clear();
  MemoExtended.lines.clear();
  LogOptions.index = UploadTab;
  visible = true;
  ++showCount;
}
