// The operator window's event controls: which event runs and in what state
// every event is.
#include <stdexcept>

#include "app/event_desk.h"
#include "app/tavolux.h"
#include "core/activity_log.h"
#include "platform/ini_file.h"

namespace {

void SavePhaseKey(IniFile& ini, const std::string& code, const std::string& letter) {
  std::string error;
  if (!ini.writeString("Phase", code, letter, &error))
    throw std::runtime_error("Could not save " + code + " in Resolution.ini.\r" + error);
}

}  // namespace

void EventDesk::RebuildEventResults(const std::string& code, int mode, const char* from) {
  hooks_.rebuildResults(code, mode, from);
}

void EventDesk::EventChoiceBtnClick(const std::string& code) {
  LoadTimetable();
  if (!code.empty()) {
    EventSelect.Row = EventSelect.FindCode(code);
    if (!EventSelect.Row) throw std::runtime_error("No event " + code + " in the timetable.");
  } else if (!ui_.ShowEventSelect(EventSelect)) {
    return;
  }
  if (!CanAccept(EventSelect)) return;
  StringGrid& g = EventSelect.TreeGrid2;
  IniFile ini(Settings());
  std::string current = CurrentEvent();
  const std::string chosen = g.cell(EvCode, EventSelect.Row);
  // A blank row (no timetable) names no event: the current one stays.
  if (!chosen.empty() && chosen != current) {
    current = chosen;
    // Saved at once: the uploads read the current event from the file.
    SavePhaseKey(ini, "Current", current);
    RebuildEventResults(current, 1, "EventChoiceBtnClick");
  }
  Form.EventChoice.text = Form.EventChoice.hint = current;
  for (int r = 1; r < g.rowCount(); ++r) {
    const std::string proposed = g.cell(EvProposed, r);
    const std::string code = g.cell(EvCode, r);
    if (proposed == g.cell(EvCurrent, r) || code.empty()) continue;
    g.setCell(EvCurrent, r, proposed);
    SavePhaseKey(ini, code, proposed);
    hooks_.statusChanged(code, proposed);
    RebuildEventResults(code, proposed == "f" ? 2 : 1, "EventChoiceBtnClick");
  }
  // The status box shows the current event's own status, whether or not it changed.
  if (const int r = EventSelect.FindCode(current)) ShowEventStatus(g.cell(EvCurrent, r));
  Changed();
}

void EventDesk::EventStatusChange() {
  const auto& letters = EventStatusLetters();
  const std::size_t index = static_cast<std::size_t>(Form.EventStatus.index);
  const std::string letter = index < letters.size() ? letters[index] : "u";
  const std::string code = Form.EventChoice.text;
  // Without a current event there is no key to save the status under.
  if (code.empty()) {
    Form.EventStatus.index = 0;
    Message("Choose the current event first (the Event button).");
    return;
  }
  IniFile ini(Settings());
  SavePhaseKey(ini, code, letter);
  hooks_.statusChanged(code, letter);
  if (const int r = EventSelect.FindCode(code)) {
    EventSelect.TreeGrid2.setCell(EvCurrent, r, letter);
    EventSelect.TreeGrid2.setCell(EvProposed, r, letter);
  }
  if (letter == "f" && Form.Standby.enabled && !Form.Standby.checked) {
    Form.Standby.checked = true;
    hooks_.upload().StandbyClick();
  }
  RebuildEventResults(code, letter == "f" ? 2 : 1, "EventStatusChange");
  Changed();
}

void RebuildSportResults(Tavolux& app, const std::string& code, int mode, const char* from) {
  if (app.Sport().RebuildEventWeb(code, mode, from)) emit app.eventResultsRebuilt(code, mode);
}
