/*
 * Sets up the event desk with the working folder, operator UI, form, log, competitor form and
 * hooks it is given, then registers the event commands by name so a script can drive them as the
 * windows do. The two value commands, EventChoice and EventStatus, check their argument first and
 * return a reason instead of acting when it is bad; an empty string means the command ran. The
 * current event is read again from Resolution.ini on each call and is not held in memory.
 */
#include "app/event_desk.h"

#include <climits>

#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace fs = std::filesystem;

namespace {

// A status by index or by letter.
int StatusIndex(const TabControl& statuses, const std::string& value) {
  // A number is checked only against the caption count and not against TabShown; other text must
  // match a shown caption, ignoring case. With five captions, "3" gives 3, "7" gives -1, and text
  // matching no shown caption also gives -1.
  const int index = StrToIntDef(value, INT_MIN);
  if (index != INT_MIN) return index >= 0 && index < static_cast<int>(statuses.captions.size()) ? index : -1;
  for (std::size_t i = 0; i < statuses.captions.size(); ++i)
    if (cp1252::equalsIgnoreCase(statuses.captions[i], value) && statuses.TabShown(static_cast<int>(i)))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

EventDesk::EventDesk(fs::path workingFolder, OperatorUi& ui, RunState& state, TMainForm& form, TSpyForm& spy,
                     TCompetitors& competitors, EventDeskHooks hooks)
    : workingFolder_(std::move(workingFolder)),
      ui_(ui),
      State(state),
      Form(form),
      SpyForm(spy),
      Competitors(competitors),
      hooks_(std::move(hooks)) {}

void EventDesk::RegisterCommands(CommandRegistry& commands) {
  // The event button; "EventChoice=CODE" chooses that event without the dialog.
  Command choice = PressCommand("EventChoice", "..", [this] { EventChoiceBtnClick(); });
  choice.kind = CommandKind::Value;
  choice.valueHint = "CODE";
  // The code is checked here before EventChoiceBtnClick runs, so an unknown code comes back as a
  // message and not as the exception that EventChoiceBtnClick throws.
  choice.runValue = [this](const std::string& code) -> std::string {
    LoadTimetable();
    if (!EventSelect.FindCode(code)) return "EventChoice: no event \"" + code + "\" in the timetable";
    EventChoiceBtnClick(code);
    return {};
  };
  commands.Add(std::move(choice));
  // There is no press action here, so the status command does something only when it is given a
  // value.
  Command status = PressCommand("EventStatus", "EventStatus", {});
  status.kind = CommandKind::Value;
  status.valueHint = "INDEX|LETTER";
  status.runValue = [this](const std::string& value) -> std::string {
    const int index = StatusIndex(Form.EventStatus, value);
    // A negative index means the value was neither an index in range nor a shown caption, so the
    // drop-down is left unchanged.
    if (index < 0) return "EventStatus: expected 0-4 or one of u, w, p, f, b";
    Form.EventStatus.index = index;
    EventStatusChange();
    return {};
  };
  commands.Add(std::move(status));
  commands.Add(PressCommand("Timetable1", "Time Table", [this] { UploadTimeTable(); }));
  Command assign = PressCommand("AssignaTimetable", "Assign a Timetable", [this] { AssignaTimetableClick(); });
  // The caption is read from the form each time it is asked for, so a caption the form changes
  // later is shown as it stands.
  assign.captionNow = [this] { return Form.AssignaTimetable.caption; };
  commands.Add(std::move(assign));
  Command startList = PressCommand("ImportandUploadStartList", "Import and Upload Start List",
                                   [this] { ImportandUploadStartListClick(); });
  // Offered only while UseFlash is checked.
  startList.isVisible = [this] { return Form.UseFlash.checked; };
  commands.Add(std::move(startList));
  commands.Add(PressCommand("SetalleventstoNotStarted1", "Set all events to \"Not Started\"",
                            [this] { SetalleventstoNotStartedClick(); }));
  commands.Add(PressCommand("CompetitorsList1", "Competitors List", [this] { CompetitorsList1Click(); }));
  commands.Add(PressCommand("ImportCompetitorList1", "Import Competitor List", [this] { ImportCompetitorListClick(); }));
}

// The page and caption are set before FormShow so the dialog opens on the caller's page. FormShow
// gets the sport mode and the masters flag.
bool EventDesk::ChooseEventTitle(TEditForm::Page page, const std::string& caption) {
  EditForm.ActivePage = page;
  EditForm.caption = caption;
  EditForm.FormShow(State.ResMode, Form.MastersMode.checked);
  return ui_.ShowEventTitle(EditForm);
}

// True only when the operator confirms the editor dialog.
bool EventDesk::ChooseEvent() { return ui_.ShowEventEditor(EditorForm); }

// Read where the event selection keeps it, so every part sees one value.
std::string EventDesk::CurrentEvent() const { return IniFile(Settings()).readString("Phase", "Current", ""); }
