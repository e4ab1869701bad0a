#pragma once
// The event selection dialogs as data: the grid of the timetable's events
// with each event's saved and proposed status, and the status letters the
// operator window's drop-down shows.
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"

// The status letters in the drop-down's order: unavailable, waiting, in
// progress, finished, in progress (B).
const std::vector<std::string>& EventStatusLetters();
// The drop-down item that shows a letter; anything unknown shows "u".
int EventStatusIndex(std::string_view letter);
// What the drop-down shows for a letter: the letter and its meaning
// ("p  In Progress"); the letter alone is what is stored.
std::string EventStatusItemText(std::string_view letter);

// Columns of the event grid.
enum EventGridColumn {
  EvCode = 0,
  EvSex = 1,
  EvGroup = 2,
  EvBoard = 3,
  EvPhase = 4,
  EvCurrent = 5,
  EvProposed = 6,
  EventGridColumns = 7,
};

struct TEventSelect {
  TEventSelect();
  std::string caption = "Event";
  Label Label1;
  StringGrid TreeGrid2{EventGridColumns, 2};
  std::vector<int> colWidths;
  std::vector<bool> colVisible;
  int Row = 0;  // the selected row; 0 (the header) is none
  bool visible = false;  // while its dialog is open
  // The row whose code is `code` (case ignored); 0 when none.
  int FindCode(std::string_view code) const;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("Label1", f.Label1);
    v("TreeGrid2", f.TreeGrid2);
  }
};

// The status pop-up of the grid's status columns: captions and letters of
// `Select1` ... `Select5`.
struct StatusMenuItem {
  const char* name;
  const char* caption;
  const char* letter;
};
const std::vector<StatusMenuItem>& StatusMenuItems();
// The item shown as the default for a row's proposed letter; a letter the
// menu does not list is taken as "In Progress (B)".
int StatusMenuDefault(std::string_view letter);
// Whether a click on this cell opens the status pop-up.
bool OpensStatusMenu(const TEventSelect& form, int col, int row);
// Sets a row's proposed status (the pop-up's choice).
void ProposeStatus(TEventSelect& form, int row, const std::string& letter);
// OK closes the dialog only with a data row selected.
bool CanAccept(const TEventSelect& form);

// How one cell of the event grid is drawn.
struct EventCellLook {
  std::string text;
  Color background = clWhite;
  bool bold = false, italic = false, underline = false;
};
EventCellLook EventCell(const TEventSelect& form, int col, int row);

// The trampoline start-list and results commands pick their event here.
struct TEventSelectTramp : TEventSelect {
  TEventSelectTramp();
  // Takes each event's current status from the other dialog's grid.
  void CopyStatuses(const TEventSelect& from);
};
