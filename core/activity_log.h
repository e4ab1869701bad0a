#pragma once
// The activity log ("Spy" window): append-only logs the operator can watch.
#include <functional>
#include <string>
#include <string_view>

#include "core/controls.h"

// "hh:mm:ss" of the local time now.
std::string TimeStamp();
// The stamp of the web pages: "hh:mm:ss Mmm-d,yyyy".
std::string PageStamp();

struct TSpyForm {
  enum Tab { UploadTab = 0, ExtendedTab = 1, ScbSpyTab = 2 };

  bool visible = false;
  std::string caption = "Spy";
  Bounds bounds{0, 0, 481, 313};
  TabControl LogOptions;
  Memo memo1;         // "Upload Log"
  Memo MemoExtended;  // "Extended Log"
  Memo ScbSpy;        // "Scoreboard Spy"
  Memo Memo2;         // "Current Athletes"
  // Counts the shows, so a window already open comes back to its place too.
  int showCount = 0;
  // Every line added to a log also goes here (the day's log file), under
  // the log's name: "upload", "extended", "scoreboard".
  std::function<void(std::string_view log, std::string_view line)> sink;

  // An FTP status line; the log keeps itself short (over 500 lines: the
  // first 100 go).
  void AddUploadStatus(std::string_view status);
  void AddUploadLine(std::string line);
  // The extended and scoreboard logs keep their last lines: over
  // kLongLogLines the oldest fifth goes.
  static constexpr std::size_t kLongLogLines = 6000;
  void AddExtended(std::string line);
  void AddScbSpy(std::string line);

  // "clear": the active tab only, never "Current Athletes".
  void ClearClick();
  void HideClick() { visible = false; }
  // Every show sits at the operator window's top edge, just to its right.
  void Show(const Bounds& operatorWindow);

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("LogOptions", f.LogOptions);
    v("memo1", f.memo1);
    v("MemoExtended", f.MemoExtended);
    v("ScbSpy", f.ScbSpy);
    v("Memo2", f.Memo2);
  }
};
