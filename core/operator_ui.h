#pragma once
// What the program asks of the person at the operator window. The base class
// is the run without an operator (tests): messages and errors are left to
// the caller's log, nothing is pumped, every picture is taken as readable.
#include <string>
#include <utility>
#include <vector>

class OperatorUi {
 public:
  virtual ~OperatorUi() = default;
  // Shows a message; false when nobody can see it (the caller logs it).
  virtual bool ShowMessage(const std::string& text) { (void)text; return false; }
  // Shows an error that ended a handler; false as above.
  virtual bool ReportError(const std::string& text) { (void)text; return false; }
  // Brings the operator window in front of the display windows.
  virtual void BringOperatorWindowForward() {}
  // Lets pending window messages run.
  virtual void PumpMessages() {}
  // True when a picture file can be shown.
  virtual bool CanShowPicture(const std::string& file) { (void)file; return true; }
  // The Sports Timer's "ready" window, which closes itself after 2 seconds.
  virtual void ShowReadyMessage() {}
  // A small table the operator edits (title and rows of texts); true on OK.
  // Without windows the dialog's default button, OK, answers at once.
  virtual bool EditTable(const std::string& caption, std::string& title, std::vector<std::vector<std::string>>& rows) {
    (void)caption, (void)title, (void)rows;
    return true;
  }
  // A text the operator confirms or changes in a small dialog; true on its
  // button. Without windows the text is taken as it is.
  virtual bool AskText(const std::string& caption, const std::string& label, std::string& text) {
    (void)caption, (void)label, (void)text;
    return true;
  }
  // The mouse position on the screen, and hiding the pointer over the displays.
  virtual std::pair<int, int> CursorPos() { return {-1, -1}; }
  virtual void SetCursorHidden(bool hidden) { (void)hidden; }
  // Puts a text on the clipboard; false when there is none.
  virtual bool CopyText(const std::string& text) { (void)text; return false; }
};
