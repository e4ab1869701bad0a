#pragma once
// What the program asks of the person at the operator window. The base class
// is the run without an operator (tests): messages and errors are left to
// the caller's log, nothing is pumped, every picture is taken as readable.
#include <string>
#include <utility>
#include <vector>

// The event choice dialogs' forms (web/event_dialogs.h); only passed through here.
struct TEditForm;
struct TEditorForm;
// The event selection dialogs' form (data/event_select.h).
struct TEventSelect;
// The headings dialog's form (web/site_maintenance.h).
struct THeaderForm;

class OperatorUi {
 public:
  virtual ~OperatorUi() = default;
  // Shows a message; false when nobody can see it (the caller logs it).
  virtual bool ShowMessage(const std::string& text) { (void)text; return false; }
  // Shows an error that ended a handler; false as above.
  virtual bool ReportError(const std::string& text) { (void)text; return false; }
  // Brings the operator window in front of the display windows.
  virtual void BringOperatorWindowForward() {}
  // Sends the operator window behind the display windows.
  virtual void SendOperatorWindowBack() {}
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
  virtual bool AskText(const std::string& caption, const std::string& label, std::string& text,
                       const std::string& button = "OK") {
    (void)caption, (void)label, (void)text, (void)button;
    return true;
  }
  // A question with Yes and No; true on Yes. Without windows: Yes.
  virtual bool AskYesNo(const std::string& text) { (void)text; return true; }
  // A file to open, starting from `path`; true with the choice. Without
  // windows there is nobody to choose: false.
  virtual bool ChooseFile(const std::string& caption, const std::string& filter, std::string& path) {
    (void)caption, (void)filter, (void)path;
    return false;
  }
  // The event title dialog on the page its caller chose, and the event
  // editor dialog; true on OK. Without windows OK answers at once and the
  // choices stay as they are.
  virtual bool ShowEventTitle(TEditForm& form) { (void)form; return true; }
  virtual bool ShowEventEditor(TEditorForm& form) { (void)form; return true; }
  // An event selection dialog; true on OK, which the window allows only
  // with a data row selected (callers still check `Row`). Without windows
  // OK answers with the row already selected (the current event's).
  virtual bool ShowEventSelect(TEventSelect& form) { (void)form; return true; }
  // The headings dialog; true on OK. Without windows OK answers with the
  // texts as they are.
  virtual bool ShowHeaderForm(THeaderForm& form) { (void)form; return true; }
  // Opens an address in the default web browser; false when there is none
  // (the caller logs the address).
  virtual bool OpenAddress(const std::string& url) { (void)url; return false; }
  // A question with OK and Cancel; true on OK. Without windows: OK.
  virtual bool Confirm(const std::string& text) { (void)text; return true; }
  // One line of a settings form.
  struct Field {
    enum Kind { Text, Secret, Number, Check, Choice };
    std::string label;
    Kind kind = Text;
    std::string value;  // "True"/"False" for a check box
    std::vector<std::string> choices = {};  // a drop-down's entries; the value is one of them
  };
  // A form the operator fills in; true on OK. Without windows the values
  // stay as they are and OK answers.
  virtual bool EditFields(const std::string& caption, std::vector<Field>& fields) {
    (void)caption, (void)fields;
    return true;
  }
  // The mouse position on the screen, and hiding the pointer over the displays.
  virtual std::pair<int, int> CursorPos() { return {-1, -1}; }
  virtual void SetCursorHidden(bool hidden) { (void)hidden; }
  // Puts a text on the clipboard; false when there is none.
  virtual bool CopyText(const std::string& text) { (void)text; return false; }
};
