/*
 * Keeps the selections of two event dialogs in plain tab controls and turns them into choices for
 * the naming functions. TEditForm's click and change handlers store an index only when it is in
 * range, then recompute what depends on it: UpdateEventVisible after the competition or the
 * masters mode changes, and UpdateWebName after any synchro choice. FormShow runs when the form is
 * shown; it rebuilds the board list for masters mode and repairs indexes that no longer fit.
 * TEditorForm holds the four lists of the event editor and sets a colour from the chosen sex.
 */
#include "web/event_dialogs.h"

#include <utility>

namespace {

TabControl Group(std::vector<std::string> items, int index) {
  TabControl t;
  t.captions = std::move(items);
  t.index = index;
  return t;
}

bool Valid(const TabControl& t, int index) { return index >= 0 && index < static_cast<int>(t.captions.size()); }

// A choice outside the list leaves the control as it was.
void Choose(TabControl& t, int index) {
  if (Valid(t, index)) t.index = index;
}

}  // namespace

// The masters category and the synchro group start at -1, meaning no choice; the synchro status
// starts at 6, which SynchroPdfFileName leaves out of names.
TEditForm::TEditForm()
    : GroupSex(Group({"Women", "Men"}, 0)),
      GroupBoard(Group({"1 M", "3 M", "Platform"}, 0)),
      GroupMeet(Group(DivingCompetitionTexts(), 0)),
      GroupEvent(Group({"Prelims", "Finals"}, 0)),
      GroupMasters(Group(MastersCategories(), -1)),
      SynchroGroup(Group({}, -1)),
      SynchroFileType(Group(SynchroFileTypeTexts(), 0)),
      SynchroEvent(Group(SynchroEventTexts(), 0)),
      SynchroStatus(Group(SynchroPhaseTexts(), 6)) {
  GroupEvent.visible = false;
  GroupMasters.visible = false;
}

void TEditForm::FormShow(SportMode mode, bool masters) {
  masters_ = masters;
  GroupMasters.visible = masters;
  GroupMeet.visible = !masters;
  // The -1 set at construction becomes 0 here, even when masters mode is off.
  if (!Valid(GroupMasters, GroupMasters.index)) GroupMasters.index = 0;

  int board = GroupBoard.index;
  GroupBoard.captions = {"1 M", "3 M", "Platform"};
  if (masters) GroupBoard.captions.insert(GroupBoard.captions.end(), {"1 M Syn", "3 M Syn", "Platform Syn"});
  // A synchro board the shorter list lacks falls back to the first board.
  GroupBoard.index = Valid(GroupBoard, board) ? board : 0;
  UpdateEventVisible();

  // SetAgeGroups can leave the group at -1; here the first group is chosen if there is one.
  if (!Valid(SynchroGroup, SynchroGroup.index) && !SynchroGroup.captions.empty()) SynchroGroup.index = 0;
  if (mode == SportMode::Synchro) UpdateWebName();
}

void TEditForm::GroupMeetClick(int index) {
  Choose(GroupMeet, index);
  UpdateEventVisible();
}

// Masters pages are named by category, so "Event" has no say there.
void TEditForm::UpdateEventVisible() { GroupEvent.visible = !masters_ && GroupMeet.index > 5; }

void TEditForm::SynchroGroupChange(int index) {
  // -1 clears the group, which gives an empty prefix in the document name.
  if (index == -1 || Valid(SynchroGroup, index)) SynchroGroup.index = index;
  UpdateWebName();
}

void TEditForm::SynchroFileTypeChange(int index) {
  Choose(SynchroFileType, index);
  UpdateWebName();
}

void TEditForm::SynchroEventClick(int index) {
  Choose(SynchroEvent, index);
  UpdateWebName();
}

void TEditForm::SynchroStatusClick(int index) {
  Choose(SynchroStatus, index);
  UpdateWebName();
}

// The chosen group's text, not its index, is carried over, so that group stays selected if the new
// list still has it; a duplicated text ends on its last occurrence.
void TEditForm::SetAgeGroups(std::vector<std::string> groups) {
  std::string chosen = SynchroGroupText();
  SynchroGroup.captions = std::move(groups);
  SynchroGroup.index = -1;
  for (std::size_t i = 0; i < SynchroGroup.captions.size(); ++i)
    if (!chosen.empty() && SynchroGroup.captions[i] == chosen) SynchroGroup.index = static_cast<int>(i);
  UpdateWebName();
}

std::string TEditForm::SynchroGroupText() const {
  return Valid(SynchroGroup, SynchroGroup.index) ? SynchroGroup.captions[static_cast<std::size_t>(SynchroGroup.index)]
                                                 : std::string();
}

DivingPageChoice TEditForm::FileNameChoice() const {
  return {GroupSex.index, GroupBoard.index, GroupMeet.index, GroupEvent.index, GroupMasters.index};
}

std::string TEditForm::SynchroDocumentName(int fileType) const {
  return SynchroPdfFileName(SynchroGroupText(), SynchroEvent.index, fileType, SynchroStatus.index);
}

void TEditForm::UpdateWebName() { WebName.text = SynchroDocumentName(SynchroFileType.index); }

TEditorForm::TEditorForm()
    : EventGroup(Group(EventGroupTexts(), 4)),
      EventBoard(Group(EventBoardTexts(), 0)),
      EventType(Group(EventTypeTexts(), 4)),
      EventSex(Group(EventSexLetters(), 0)) {}

void TEditorForm::EventSexClick(int index) {
  Choose(EventSex, index);
  // Any other sex index, such as 2 for "X", gets clBtnFace.
  EventSexColor = EventSex.index == 0 ? FemaleColor : EventSex.index == 1 ? MaleColor : clBtnFace;
}

EventChoice TEditorForm::Choice() const { return {EventSex.index, EventBoard.index, EventType.index, EventGroup.index}; }
