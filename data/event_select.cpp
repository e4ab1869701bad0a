/*
 * Holds the event selection dialogs' grid, the status letters and the pop-up captions, and works
 * out how each cell is drawn from its row's proposed status. Row 0 of the grid is the header, data
 * rows start at 1, and a Row of 0 means nothing is selected. The trampoline dialog reuses the grid
 * with its code and status columns hidden, and copies statuses from the other dialog by event
 * code.
 */
#include "data/event_select.h"

#include "platform/cp1252.h"

const std::vector<std::string>& EventStatusLetters() {
  static const std::vector<std::string> letters = {"u", "w", "p", "f", "b"};
  return letters;
}

int EventStatusIndex(std::string_view letter) {
  const auto& letters = EventStatusLetters();
  // Starts at 1 so "u" is both its own index and the answer for any letter not listed.
  for (std::size_t i = 1; i < letters.size(); ++i)
    if (letter == letters[i]) return static_cast<int>(i);
  return 0;
}

namespace {

void SetHeaders(TEventSelect& f, const std::vector<std::string>& names) {
  for (std::size_t c = 0; c < names.size(); ++c) f.TreeGrid2.setCell(static_cast<int>(c), 0, names[c]);
}

}  // namespace

TEventSelect::TEventSelect() {
  Label1.text = "The underlined event will be the current event!!!";
  SetHeaders(*this, {"Code", "Sex", "Group", "Board", "Phase", "Current", "Proposed"});
  colWidths = {60, 25, 35, 35, 80, 45, 45};
  // All seven columns show here; the trampoline dialog hides its code column and both status
  // columns.
  colVisible.assign(EventGridColumns, true);
}

TEventSelectTramp::TEventSelectTramp() {
  Label1.text = "Select the Event";
  SetHeaders(*this, {"Code", "Sex", "Group", "Event", "Type", "Current", "Proposed"});
  colWidths = {60, 25, 120, 50, 40, 45, 45};
  colVisible = {false, true, true, true, true, false, false};
}

int TEventSelect::FindCode(std::string_view code) const {
  // Skips the header row; an empty code matches nothing.
  for (int r = 1; r < TreeGrid2.rowCount(); ++r)
    if (!code.empty() && cp1252::equalsIgnoreCase(TreeGrid2.cell(EvCode, r), code)) return r;
  return 0;
}


const std::vector<StatusMenuItem>& StatusMenuItems() {
  static const std::vector<StatusMenuItem> items = {{"Select1", "Unavailable", "u"},
                                                    {"Select2", "Waiting to Start", "w"},
                                                    {"Select3", "In Progress", "p"},
                                                    {"Select4", "Finished", "f"},
                                                    {"Select5", "In Progress (B)", "b"}};
  return items;
}

int StatusMenuDefault(std::string_view letter) {
  const auto& items = StatusMenuItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (letter == items[i].letter) return static_cast<int>(i);
  // For example "x" or "" gives 4, while "w" gives 1.
  return 4;
}

std::string EventStatusItemText(std::string_view letter) {
  for (const StatusMenuItem& item : StatusMenuItems())
    if (letter == item.letter) return std::string(letter) + "  " + item.caption;
  return std::string(letter);
}

bool OpensStatusMenu(const TEventSelect& form, int col, int row) {
  // The visibility check keeps hidden status columns, such as the trampoline dialog's, from
  // opening the pop-up.
  return (col == EvCurrent || col == EvProposed) && row >= 1 && row < form.TreeGrid2.rowCount() &&
         form.colVisible[static_cast<std::size_t>(col)];
}

void ProposeStatus(TEventSelect& form, int row, const std::string& letter) {
  if (row >= 1 && row < form.TreeGrid2.rowCount()) form.TreeGrid2.setCell(EvProposed, row, letter);
}

bool CanAccept(const TEventSelect& form) { return form.Row >= 1 && form.Row < form.TreeGrid2.rowCount(); }

EventCellLook EventCell(const TEventSelect& form, int col, int row) {
  const StringGrid& g = form.TreeGrid2;
  EventCellLook look;
  const std::string& text = g.cell(col, row);
  // The header row is bold on the button face and takes no status colouring.
  if (row == 0) {
    look.text = text;
    look.bold = true;
    look.background = clBtnFace;
    return look;
  }
  // The columns are indented as the original grid drew them.
  switch (col) {
    case EvSex: look.text = "  " + text; break;
    case EvBoard: look.text = " " + text; break;
    case EvCurrent:
    case EvProposed: look.text = "     " + cp1252::upper(text); break;
    default: look.text = text;
  }
  const std::string& proposed = g.cell(EvProposed, row);
  // Italic marks a row whose proposed status differs from the saved one.
  look.italic = proposed != g.cell(EvCurrent, row);
  // Colour follows the proposed letter: "w" yellow, "p" and "b" lime, "f" red, anything else
  // white.
  look.background = proposed == "w"                    ? rgb(255, 255, 0)
                    : proposed == "p" || proposed == "b" ? clLime
                    : proposed == "f"                    ? rgb(255, 0, 0)
                                                         : clWhite;
  look.underline = row == form.Row;
  return look;
}

void TEventSelectTramp::CopyStatuses(const TEventSelect& from) {
  for (int r = 1; r < TreeGrid2.rowCount(); ++r) {
    const int there = from.FindCode(TreeGrid2.cell(EvCode, r));
    // An event the other grid lacks reads "u"; setting both columns leaves the row not italic.
    const std::string status = there ? from.TreeGrid2.cell(EvCurrent, there) : "u";
    TreeGrid2.setCell(EvCurrent, r, status);
    TreeGrid2.setCell(EvProposed, r, status);
  }
}

