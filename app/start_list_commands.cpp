// "Import and Upload Start List": the chosen event's new athletes join the
// competitor list and its start list PDF goes to its live folder.
#include <algorithm>

#include "app/event_desk.h"
#include "core/activity_log.h"
#include "data/athlete_detection.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "web/event_codes.h"
#include "web/site_maintenance.h"
#include "web/live_data_files.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;

namespace {

// An event file beside a display file, its name in whatever case the meet
// manager wrote it (the folder may come from a system that ignores case).
fs::path EventFileIn(const fs::path& folder, const std::string& code, const std::string& extension) {
  // The exact name is tried first; otherwise the folder is scanned with a case-insensitive CP1252
  // comparison. A directory error ends the scan, and an empty path means not found, which callers
  // test with empty().
  const std::string wanted = code + extension;
  if (fileExists(folder / wanted)) return folder / wanted;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (cp1252::equalsIgnoreCase(name, wanted) && fileExists(it->path())) return it->path();
  }
  return {};
}

}  // namespace

// The dialog opens on the current event's row with statuses copied from the diving selector; 0
// means cancelled or refused, so row 0 cannot be returned as a choice.
int EventDesk::ChooseTrampolineEvent() {
  LoadTimetable();
  EventSelectTramp.Row = EventSelectTramp.FindCode(CurrentEvent());
  EventSelectTramp.CopyStatuses(EventSelect);
  if (!ui_.ShowEventSelect(EventSelectTramp) || !CanAccept(EventSelectTramp)) return 0;
  return EventSelectTramp.Row;
}

fs::path EventDesk::ExportFolder() const {
  // The meet manager program comes from the QVNRKTFile box or the built-in default; only when both
  // are empty does the export folder fall back to Exports/pdf in the working folder.
  const std::string program = Form.QVNRKTFile.text.empty() ? std::string(kMeetManagerProgram) : Form.QVNRKTFile.text;
  if (program.empty()) return workingFolder_ / "Exports" / "pdf";
  return ExportPdfFolder(program);
}

void EventDesk::ImportandUploadStartListClick() {
  const auto log = [this](const std::string& line) { SpyForm.AddUploadLine(line); };
  std::string folderCode;
  std::vector<std::string> titles;
  const SportLayout::StartList from = Layout().startList;
  // None does nothing, EventDialog takes the diving path, and any other value takes the trampoline
  // path.
  if (from == SportLayout::StartList::None) return;
  const bool diving = from == SportLayout::StartList::EventDialog;
  if (diving) {
    if (!ChooseEvent()) return;
    const EventChoice choice = EditorForm.Choice();
    folderCode = BuildEventCode(choice);
    const fs::path folder = fs::path(Form.DisplayFile.text).parent_path();
    const fs::path eventFile = EventFileIn(folder, folderCode, ".evt");
    if (!eventFile.empty()) {
      DetectNewDivers(eventFile, Competitors, ui_, log);
      hooks_.liveData().BuildFlashResults(eventFile.string(), folderCode, 1, 0);
    } else {
      Message("Could not find file\r" + (folder / (folderCode + ".evt")).string());
    }
    // The three titles are the English, French and bilingual exports the PDF search below tries in
    // order.
    for (int language = 1; language <= 3; ++language) titles.push_back("Start List " + EventTitle(language, choice));
  } else {
    const int row = ChooseTrampolineEvent();
    if (!row) return;
    const std::string code = EventSelectTramp.TreeGrid2.cell(EvCode, row);
    const StringGrid& g = EventSelectTramp.TreeGrid2;
    titles = TrampolineDocumentTitles("Start List ", g.cell(EvSex, row), g.cell(EvBoard, row), g.cell(EvGroup, row),
                                      g.cell(EvPhase, row));
    // Each filled display slot is searched, with .evb preferred over .evt in each folder.
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string& display = Form.DisplayFileSlot(slot).text;
      if (display.empty()) continue;
      const fs::path folder = fs::path(display).parent_path();
      fs::path eventFile = EventFileIn(folder, code, ".evb");
      if (eventFile.empty()) eventFile = EventFileIn(folder, code, ".evt");
      if (!eventFile.empty()) DetectNewTrampolineAthletes(eventFile, Competitors, ui_, log);
    }
    folderCode = TrampolineFolderCode(code);
  }
  // The first of the English, French and bilingual exports that is there.
  const fs::path exports = ExportFolder();
  // For diving the step tag follows the export found (23 English, 24 French, 25 bilingual);
  // trampoline always logs 23, and the clamp keeps the index inside the table.
  static const char* const kSteps[] = {" 23", " 24", " 25"};
  int which = 0;
  if (const std::optional<fs::path> pdf = FirstExistingPdf(exports, titles, &which)) {
    if (hooks_.upload().Accepting()) {
      SpyForm.AddExtended(TimeStamp() + (diving ? kSteps[std::clamp(which, 0, 2)] : kSteps[0]) +
                          "  Uploading file startlist.pdf from ImportandUploadStartListClick");
      hooks_.upload().Publish({PublishRequest::Put, pdf->string(), "startlist.pdf", false, "live/" + folderCode,
                       [&log = SpyForm](bool sent, const std::string&) {
                         if (sent) log.AddUploadLine(TimeStamp() + "  Uploaded PDF Start List");
                       }});
    } else {
      // Nothing is queued while uploads are not accepted, so the operator must import again after
      // connecting.
      Message("Web posting is not connected: the start list " + pdf->filename().string() +
              " was not uploaded.\rEnable Web Results Posting, then import the start list again.");
    }
  } else {
    SpyForm.AddUploadLine(TimeStamp() + "  Could not find file PDF Start List file" +
                          (diving ? " " + (exports / (ExportFileName(titles[0]) + ".pdf")).string() : std::string()));
  }
  // The timetable goes up for diving whether or not a start list PDF was found.
  if (diving) UploadTimeTable();
  Changed();
}
