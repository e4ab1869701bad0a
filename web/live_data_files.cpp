/*
 * Turns the meet manager's event file for a display slot into the live XML files, writes them to
 * the working folder and uploads them. Calls lead through BuildFlashResults to Build. Build picks
 * the file, parses it, gathers the run's values, builds lastfour.xml and data.xml, writes
 * admin.xml, lastfour.xml and data.xml in that order, sends admin.xml, then uploads the other two.
 * Event statuses and the web counter come from Resolution.ini; in trampoline, admin.xml lists the
 * timetable events whose saved phase is "p".
 */
#include "web/live_data_files.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>

#include "core/text_ops.h"
#include "data/hxg_file.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "web/event_codes.h"

namespace fs = std::filesystem;

namespace {

// Codes compare trimmed, upper-cased and with '+' as '_', so "ab+1" and "AB_1" name the same
// event.
std::string SameForm(const std::string& code) {
  std::string s = cp1252::upper(Trim(code));
  for (char& c : s)
    if (c == '+') c = '_';
  return s;
}

constexpr Color kYellow = rgb(255, 255, 0);

}  // namespace

std::string SavedEventStatus(const fs::path& resolutionIni, const std::string& code) {
  IniFile ini(resolutionIni);
  const std::string wanted = SameForm(code);
  // The "Current" key is not an event. The first key of the same form wins, and no match reads as
  // "w".
  for (const auto& [key, value] : ini.sectionValues("Phase"))
    if (!cp1252::equalsIgnoreCase(key, "Current") && SameForm(key) == wanted) return Trim(value);
  return "w";
}

void LiveDataFiles::Extended(const std::string& text) { c_.Log.AddExtended(TimeStamp() + " " + text); }

bool LiveDataFiles::Write(const std::string& name, const std::string& bytes) {
  std::string error;
  if (textfile::writeAtomic(c_.WorkingFolder / name, bytes, &error)) return true;
  c_.Log.AddUploadStatus("Could not write " + name + ": " + error);
  return false;
}

void LiveDataFiles::SendUpload(const std::string& name, const std::string& folder) {
  const fs::path local = c_.WorkingFolder / name;
  // Any std::exception from the upload is caught and logged both as a status line and in the
  // extended log, so one failed upload does not stop the other files.
  try {
    c_.Upload(local.string(), name, false, folder);
  } catch (const std::exception& e) {
    // The local files are built; the web timer sends the live file again.
    c_.Log.AddUploadStatus("Failed Upload: " + local.string());
    Extended(std::string("upload of ") + name + " failed: " + e.what());
  }
}

void LiveDataFiles::RebuildFromDisplayFiles(int kind, const std::string& code) {
  for (int slot = 1; slot <= 3; ++slot)
    if (!c_.DisplayFile(slot).empty()) BuildWebResultsTrampoline(kind, code, slot);
}

void LiveDataFiles::BuildWebResultsTrampoline(int kind, const std::string& code, int slot) {
  // An empty code builds nothing; otherwise the event file is code.evt in the folder of the slot's
  // display file.
  if (code.empty()) return;
  fs::path folder = fs::path(c_.DisplayFile(slot)).parent_path();
  BuildFlashResults((folder / (code + ".evt")).string(), code, slot, kind);
}

void LiveDataFiles::BuildFlashResults(const std::string& eventFile, const std::string& code, int slot, int kind) {
  try {
    Build(eventFile, code, slot, kind);
  } catch (const EventFileError& e) {
    // A file of the meet manager we cannot read: this event waits for the next one.
    Extended(std::string("BuildFlashResults: ") + e.what());
  }
}

void LiveDataFiles::Build(const std::string& eventFile, const std::string& code, int slot, int kind) {
  // Every mode but diving uses the trampoline layout, whose event file is named by the standings'
  // first line, so eventFile is then replaced.
  const bool trampoline = c_.Mode() != SportMode::Diving;
  const fs::path displayFolder = fs::path(c_.DisplayFile(slot)).parent_path();
  fs::path path = eventFile;
  std::string liveCode;
  if (trampoline) {
    std::vector<std::string> standings = c_.Standings();
    if (standings.empty()) throw EventFileError("No standings loaded");
    path = TrampolineEventFilePath(displayFolder, standings[0]);
    liveCode = TrampolineLiveCode(standings[0]);
  } else {
    // Diving codes are lower case with a capital first letter, e.g. "ABC" gives "Abc".
    liveCode = cp1252::lower(code);
    if (!liveCode.empty()) liveCode[0] = cp1252::toUpper(liveCode[0]);
  }
  // A folder name on the server, never a path out of the live folder.
  liveCode = SafeFileName(liveCode);
  // For live data the newer temp file is read when both exist, and the label shows which one: 1 in
  // yellow, 2 in lime.
  if (kind == 1) {
    int temp = NewerTempFile(displayFolder);
    if (temp != 0) {
      path = displayFolder / (temp == 1 ? "temp0001.evt" : "temp0002.evt");
      c_.TempFileLabel.text = std::to_string(temp);
      c_.TempFileLabel.color = temp == 1 ? kYellow : clLime;
    }
  }

  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // Only a connected diving run shows the operator a message; otherwise the missing file is
    // logged, and nothing is built or written.
    if (!trampoline && c_.Connected())
      c_.Message("Could not find the EVT file for the currently selected event [" + c_.EventChoiceText() + "]" + "\r" +
                 "In the Run Event Standings location" + "\r" + path.string());
    else
      c_.Log.AddUploadStatus("Could not find " + path.string());
    return;
  }
  std::optional<std::vector<std::string>> lines = textfile::readLines(path);
  if (!lines) throw EventFileError("Could not read " + path.string());
  EventFile file = trampoline ? ReadTrampolineEventFile(*lines) : ReadDivingEventFile(*lines);

  const fs::path ini = c_.WorkingFolder / "Resolution.ini";
  LiveDataInputs in;
  in.kind = kind;
  in.paused = c_.Standby.checked;
  in.status = SavedEventStatus(ini, liveCode);
  in.counter = IniFile(ini).readInteger("Settings", "WebCounter", 1);
  in.timeOfDay = LiveTimeOfDay();
  // The kind changes data.xml's round and identifiers only: lastfour.xml walks from the standings always.
  in.values = c_.Values();
  if (trampoline) in.scores = c_.Scores();
  in.identifier = c_.Identifier;
  in.resultsGrid = &c_.ResultsGrid;
  in.manualJudges = c_.Controls.ManualJudges.checked;
  in.nationMode = c_.Controls.UseCountryMode.checked;
  // The judge boxes are copied so BuildDataXml can rewrite them, and the copy goes back to the
  // controls only after data.xml is written.
  std::array<std::string, 11> boxes;
  for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k] = c_.Controls.Judge[k].text;
  in.judgeBoxes = &boxes;
  in.countries = c_.Countries;

  // Both files are made before either is written, so a bad line leaves the old pair.
  std::vector<std::string> summary;
  std::string lastFour = BuildLastFourXml(file, in, summary);
  std::string data = BuildDataXml(file, in);

  // The local files first: a lost link never keeps a score off the local pages.
  WriteAdminFile();
  // The current-athletes box is cleared, then refilled with the summary lines of lastfour.xml.
  c_.Log.Memo2.lines.clear();
  Extended("40  Building file lastfour.xml");
  Write("lastfour.xml", lastFour);
  for (std::string& line : summary) c_.Log.Memo2.lines.push_back(std::move(line));
  Extended("41  Finished building file lastfour.xml");
  Extended("42  Building file data.xml");
  Write("data.xml", data);
  for (std::size_t k = 0; k < boxes.size(); ++k) c_.Controls.Judge[k].text = boxes[k];
  Extended("43  Finished building file data.xml");

  // admin.xml is sent even in standby or without a link; lastfour.xml and data.xml are not.
  SendAdminFile();
  // Without a link nothing is sent, and the timers that retry it keep running.
  if (c_.Standby.checked || !c_.Connected()) return;
  // data.xml goes up before lastfour.xml, both to the event's own folder under "live/".
  for (const auto& [step, name] : {std::pair{"44", "data.xml"}, std::pair{"45", "lastfour.xml"}}) {
    Extended(std::string(step) + "  Uploading file " + name + " from BuildFlashResults for " + path.string());
    fs::path local = c_.WorkingFolder / name;
    if (trampoline && !fs::exists(local, ec)) {
      c_.Log.AddUploadStatus(std::string("Cound not find file: ") + local.string());
      continue;
    }
    SendUpload(name, "live/" + liveCode);
  }
}

void LiveDataFiles::UploadAdminFile() {
  WriteAdminFile();
  SendAdminFile();
}

void LiveDataFiles::SendAdminFile() {
  Extended("50  Uploading file admin.xml from UploadAdminFile");
  SendUpload("admin.xml", "xml");
}

void LiveDataFiles::WriteAdminFile() {
  Extended("48  Building file admin.xml");
  IniFile ini(c_.WorkingFolder / "Resolution.ini");
  const std::string message = ini.readString("General", "Message", "");
  const std::string now = LiveTimeOfDay();
  std::string xml;
  if (c_.Mode() == SportMode::Trampoline) {
    std::vector<AdminEvent> events;
    // The run's timetable, also one assigned since the settings were last written.
    const fs::path timetable = c_.Timetable ? c_.Timetable() : fs::path();
    if (!timetable.empty()) {
      // Read once each: a meet has hundreds of events.
      const HxgFile table = HxgFile::Load(timetable);
      std::unordered_map<std::string, std::string> saved;
      for (const auto& [key, value] : ini.sectionValues("Phase"))
        if (!cp1252::equalsIgnoreCase(key, "Current")) saved.try_emplace(SameForm(key), Trim(value));
      // Row 1 is skipped. Each later row has its code in column 39 and its type in column 6, and
      // its event number is the row less one, e.g. row 5 gives 4.
      for (int r = 2; r <= table.RowCount(); ++r) {
        const std::string& code = table.Cell(39, r);
        auto status = saved.find(SameForm(code));
        if (code.empty() || status == saved.end() || status->second != "p") continue;
        events.push_back({r - 1, cp1252::lower(table.Cell(6, r))});
      }
    }
    xml = BuildAdminXml(message, now, 0, &events);
  } else {
    // Other modes send the single LiveEvent number instead of a list.
    xml = BuildAdminXml(message, now, LiveEvent, nullptr);
  }
  Write("admin.xml", xml);
  Extended("49  Finished building file admin.xml");
}
