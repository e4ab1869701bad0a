#include "data/event_select.h"

#include "platform/cp1252.h"

const std::vector<std::string>& EventStatusLetters() {
  static const std::vector<std::string> letters = {"u", "w", "p", "f", "b"};
  return letters;
}

int EventStatusIndex(std::string_view letter) {
  const auto& letters = EventStatusLetters();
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
  colVisible.assign(EventGridColumns, true);
}

TEventSelectTramp::TEventSelectTramp() {
  Label1.text = "Select the Event";
  SetHeaders(*this, {"Code", "Sex", "Group", "Event", "Type", "Current", "Proposed"});
  colWidths = {60, 25, 120, 50, 40, 45, 45};
  colVisible = {false, true, true, true, true, false, false};
}

int TEventSelect::FindCode(std::string_view code) const {
  for (int r = 1; r < TreeGrid2.rowCount(); ++r)
    if (!code.empty() && cp1252::equalsIgnoreCase(TreeGrid2.cell(EvCode, r), code)) return r;
  return 0;
}

