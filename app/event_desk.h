#pragma once
// The event desk: the timetable, the event dialogs, the competitor import, the
// start list and the competitor list for the results site. It owns their state
// and registers their commands; the program gives it the operator form and
// the web channel.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/command_registry.h"
#include "app/main_form.h"
#include "core/activity_log.h"
#include "core/operator_ui.h"
#include "core/run_state.h"
#include "core/sport_module.h"
#include "data/competitors_form.h"
#include "data/event_select.h"
#include "platform/file_age.h"
#include "web/event_dialogs.h"
#include "web/timetable.h"

class LiveDataFiles;
class Tavolux;
class UploadChannel;

// Where the meet manager's program is until the operator says otherwise. It
// installs on Windows only; elsewhere nothing is assumed and its exports are
// looked for in the working folder.
#ifdef _WIN32
inline constexpr const char* kMeetManagerProgram = "C:\\Program Files\\QVN RKT\\WLBTarnvale.exe";
#else
inline constexpr const char* kMeetManagerProgram = "";
#endif

struct EventDeskHooks {
  std::function<void(const std::string&)> message;
  std::function<void()> changed;
  // The web channel and the live data files (the uploads, the start list,
  // the Flash site's files).
  std::function<UploadChannel&()> upload;
  std::function<LiveDataFiles&()> liveData;
  // The sport's web results of one event were rebuilt: mode 1 while it runs,
  // 2 when finished. `from` names the caller in the log.
  std::function<void(const std::string& code, int mode, const char* from)> rebuildResults;
  // An event's status was saved (its code or name, and the status letter).
  std::function<void(const std::string& event, const std::string& letter)> statusChanged;
  // The program is asked to close; false when a part keeps it open.
  std::function<bool()> requestClose;
  // The live folder's code of an event, as the current sport names it.
  std::function<std::string(const std::string& event)> eventCode;
  // What differs by sport: the start list, the timetable's age groups and index page.
  std::function<SportLayout()> sportLayout;
};

class EventDesk {
 public:
  EventDesk(std::filesystem::path workingFolder, OperatorUi& ui, RunState& state, TMainForm& form, TSpyForm& spy,
            TCompetitors& competitors, EventDeskHooks hooks);

  // The Upload menu's event items, the event button and the status drop-down.
  void RegisterCommands(CommandRegistry& commands);

  // The event choice dialogs; their choices last for the run.
  TEditForm EditForm;
  TEditorForm EditorForm;
  THeaderForm HeaderForm;  // the headings dialog
  // The event selection dialogs and the hidden timetable grid, filled from
  // the assigned timetable.
  TEventSelect EventSelect;
  TEventSelectTramp EventSelectTramp;
  StringGrid TimeTableGrid{TimeTableColumns, 2};
  SynchroGroupLists SynchroGroups;
  std::string TimetablePath;  // the assigned timetable (".hxg")
  // The timetable's file: a relative path is taken in the working folder.
  std::filesystem::path TimetableFile() const { return ResolveInFolder(workingFolder_, TimetablePath); }

  // The event title dialog on one page, under the caller's caption; true on OK.
  bool ChooseEventTitle(TEditForm::Page page, const std::string& caption = "Select an Event");
  // The event editor dialog; true on OK.
  bool ChooseEvent();
  // The current event as Resolution.ini holds it ([Phase] Current), and the
  // code of its live folder.
  std::string CurrentEvent() const;
  std::string CurrentEventCode() const {
    return hooks_.eventCode ? hooks_.eventCode(CurrentEvent()) : EventCodeFromName(CurrentEvent());
  }

  // --- the timetable ---
  // Fills the event grids from the assigned timetable; true when it is valid.
  bool LoadTimetable();
  void AssignaTimetableClick();
  // The assigned timetable, asked for when its file is gone; nothing (the
  // operator told why) when there is none or it is not a timetable.
  std::optional<HxgFile> AssignedTimetable();
  // Builds the site's schedule (config.xml, or timetable.html and the
  // synchro index.html) and uploads it while connected.
  void UploadTimeTable();
  void SetalleventstoNotStartedClick();

  // --- the competitor list ---
  // The export to import without a file dialog (--set ImportFile=PATH); used once.
  std::string ImportFile;
  void ImportCompetitorListClick();
  // Builds competitor.xml or competitors.html and uploads it while connected.
  void CompetitorsList1Click();
  // The operator window's status drop-down shows a letter.
  void ShowEventStatus(const std::string& letter);
  // --- event selection ---
  // The event button: the current event and the statuses chosen in the dialog.
  // `code` (a venue script, a button box): that event is chosen as if the
  // operator had selected its row and pressed OK, without the dialog.
  void EventChoiceBtnClick(const std::string& code = {});
  // The status drop-down changed: the current event's status is saved and published.
  void EventStatusChange();
  // The trampoline event dialog on the current event; the chosen row, or 0
  // when the operator cancelled.
  int ChooseTrampolineEvent();
  // The meet manager's PDF exports, beside its program ("QVN RKT Location").
  std::filesystem::path ExportFolder() const;
  // "Import and Upload Start List": new athletes of the event's files, its
  // start list PDF to its live folder.
  void ImportandUploadStartListClick();
  // Rebuilds the web results of one event: mode 1 while it runs, 2 when finished.
  void RebuildEventResults(const std::string& code, int mode, const char* from);

 private:
  void Message(const std::string& text) { hooks_.message(text); }
  SportLayout Layout() const { return hooks_.sportLayout ? hooks_.sportLayout() : SportLayout{}; }
  void Changed() {
    if (hooks_.changed) hooks_.changed();
  }
  std::filesystem::path Settings() const { return workingFolder_ / "Resolution.ini"; }

  std::filesystem::path workingFolder_;
  OperatorUi& ui_;
  RunState& State;
  TMainForm& Form;
  TSpyForm& SpyForm;
  TCompetitors& Competitors;
  EventDeskHooks hooks_;
};

// The sport's web build of one event, for the desk's hook.
void RebuildSportResults(Tavolux& app, const std::string& code, int mode, const char* from);
