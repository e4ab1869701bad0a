// The timetable commands of the operator window.
#include <optional>
#include <stdexcept>

#include "app/event_desk.h"
#include "core/activity_log.h"
#include "core/text_ops.h"
#include "platform/ini_file.h"
#include "platform/file_age.h"
#include "platform/text_file.h"
#include "web/live_data_files.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;

namespace {

// The filter holds a description and a pattern separated by "|".
constexpr const char* kHxgCaption = "Select HXG RKT File";
constexpr const char* kHxgFilter = "HXG RKT File (*.hxg)|*.hxg";

}  // namespace

void EventDesk::ShowEventStatus(const std::string& letter) { Form.EventStatus.index = EventStatusIndex(letter); }

// The file is loaded even when no path is set; valid needs both a path and grids filled for the
// current sport. Saved statuses are shown in every case, and the current event's status only when
// an event is chosen. The synchro age groups are cleared on each call and refilled only from a
// valid table, with blank groups left out.
bool EventDesk::LoadTimetable() {
  const HxgFile table = HxgFile::Load(TimetableFile());
  const bool valid = !TimetablePath.empty() &&
                     FillEventGrids(table, State.ResMode, {TimeTableGrid, EventSelect, EventSelectTramp});
  const IniFile ini(Settings());
  const std::string current = CurrentEvent();
  if (!current.empty()) {
    ShowEventStatus(EventPhaseStatus(ini, current));
    Form.EventChoice.text = Form.EventChoice.hint = current;
  }
  ShowSavedStatuses(EventSelect, ini, current);
  SynchroGroups = {};
  // Without a valid synchro timetable the dialog offers no age group of an old one.
  std::vector<std::string> shown;
  if (valid && Layout().timetableAgeGroups) {
    SynchroGroups = ReadSynchroGroups(table);
    for (const std::string& group : SynchroGroups.inUse)
      if (!Trim(group).empty()) shown.push_back(group);
  }
  EditForm.SetAgeGroups(std::move(shown));
  Form.AssignaTimetable.caption = AssignTimetableCaption(TimetablePath, valid);
  Changed();
  return valid;
}

void EventDesk::AssignaTimetableClick() {
  std::string path = TimetablePath;
  // A cancelled dialog leaves the path and the settings as they were.
  if (!ui_.ChooseFile(kHxgCaption, kHxgFilter, path)) return;
  TimetablePath = path;
  std::string error;
  // A failed write is reported, but the chosen timetable is still loaded for this run.
  if (!IniFile(Settings()).writeString("Settings", "TimeTable", path, &error))
    Message("Could not store the timetable's path.\r" + error);
  if (!LoadTimetable()) Message("invalid Time Table file");
}

void EventDesk::SetalleventstoNotStartedClick() {
  IniFile ini(Settings());
  // The current event is kept in the same section; it stays chosen.
  const std::string current = CurrentEvent();
  std::string error;
  // Either failure throws, so the status shows "u" only after both writes succeed.
  if (!SetAllEventsNotStarted(ini, EventSelect, &error) ||
      (!current.empty() && !ini.writeString("Phase", "Current", current, &error)))
    throw std::runtime_error("Could not reset the event statuses.\r" + error);
  ShowEventStatus("u");
  Changed();
}

// Asks for a file only when the assigned one is missing. LoadTimetable refreshes the grids first,
// and the table is then loaded again to return it. A table whose output is not "Timetable", or
// that has one row or one column, is rejected with a message.
std::optional<HxgFile> EventDesk::AssignedTimetable() {
  if (!fileExists(TimetableFile())) {
    std::string path = TimetablePath;
    if (!ui_.ChooseFile(kHxgCaption, kHxgFilter, path)) return std::nullopt;
    TimetablePath = path;
    IniFile(Settings()).writeString("Settings", "TimeTable", path);
  }
  if (!LoadTimetable()) {
    Message("invalid Time Table file");
    return std::nullopt;
  }
  HxgFile table = HxgFile::Load(TimetableFile());
  if (table.Output() != "Timetable" || table.RowCount() == 1 || table.ColCount() == 1) {
    Message("invalid import file");
    return std::nullopt;
  }
  return table;
}

void EventDesk::UploadTimeTable() {
  const std::optional<HxgFile> assigned = AssignedTimetable();
  if (!assigned) return;
  const HxgFile& table = *assigned;
  const bool flash = Form.UseFlash.checked;
  IniFile ini(Settings());
  const UploadSettings& web = hooks_.upload().Settings();
  const std::string name = flash ? "config.xml" : "timetable.html";
  std::string text;
  SpyForm.AddExtended(TimeStamp() + " 26  Building file " + name);
  if (flash) {
    // The counter is raised on each Flash build; with no stored value the first build writes 2.
    ini.writeInteger("Settings", "WebCounter", ini.readInteger("Settings", "WebCounter", 1) + 1);
    ConfigXmlInputs in{table,
                       State.ResMode,
                       web.WebHost,
                       Form.UseCountryMode.checked,
                       ini.readString("Settings", "TimeZone", "-4"),
                       ini.readString("Settings", "ShowLiveAB", "0") == "1",
                       ReadSiteSponsors(ini),
                       [&ini](const std::string& code) { return EventPhaseStatus(ini, code); }};
    text = BuildConfigXml(in, hooks_.liveData().LiveEvent);
  } else {
    text = BuildTimetableHtml({table, State.ResMode, ini.readString("Heading", "Line1", "Meet Name"), web.StyleHost,
                               web.FontHost, workingFolder_ / "Results", PageStamp()});
  }
  std::string error;
  // The file is written atomically, and a write failure throws before any upload starts.
  if (!textfile::writeAtomic(workingFolder_ / name, text, &error))
    throw std::runtime_error("Could not write " + name + ": " + error);
  SpyForm.AddExtended(TimeStamp() + " 27  Finished building file " + name);

  // The log names only uploads that happen; the poll never waits for them.
  const auto upload = [this](const std::string& file, const std::string& folder, const char* step) {
    // Nothing is logged or sent while the channel is not accepting; a null step sends the file
    // without a log line.
    if (!hooks_.upload().Accepting()) return;
    if (step) SpyForm.AddExtended(TimeStamp() + step + file + " from UploadTimeTable");
    hooks_.upload().UploadFile((workingFolder_ / file).string(), file, false, folder);
  };
  upload(name, "xml", " 28  Uploading file ");
  // index.html is built only for HTML output and only when the sport's layout asks for an index
  // page.
  if (!flash && Layout().timetableIndexPage) {
    if (!textfile::writeAtomic(workingFolder_ / "index.html", BuildSynchroIndexHtml(table, web.HomePage), &error))
      throw std::runtime_error("Could not write index.html: " + error);
    SpyForm.AddExtended(TimeStamp() + " 29  Building file index.html");
    upload("index.html", "", nullptr);
  }
  if (flash) {
    // With Flash the admin file is sent first, then config.xml is uploaded once more, after it.
    hooks_.liveData().UploadAdminFile();
    upload(name, "xml", " 31  Uploading file ");
  }
  Changed();
}
