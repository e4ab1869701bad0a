#pragma once
// The two dialogs that ask which event a document belongs to, as plain data
// with their handlers: the event title dialog (pages "FileName" and
// "Synchro") and the event editor dialog. They only collect choices; the
// names come from web/event_codes.h. Both live for the whole run, so the
// choices persist between uses.
//
// Radio groups and drop-down lists are TabControls: captions are the items,
// index the choice (-1 for a drop-down with nothing chosen).
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/sport_mode.h"
#include "web/event_codes.h"

struct TEditForm {
  // The pages this dialog shows for the web commands.
  enum Page { FileNamePage, SynchroPage };

  TEditForm();

  std::string caption = "Select an Event";
  Bounds bounds{0, 0, 309, 451};
  Page ActivePage = FileNamePage;

  // Page "FileName" (diving).
  TabControl GroupSex;      // "Sex": Women, Men
  TabControl GroupBoard;    // "Board": three items, six in masters mode
  TabControl GroupMeet;     // "Competition"; hidden in masters mode
  TabControl GroupEvent;    // "Event": Prelims, Finals; for the group competitions
  TabControl GroupMasters;  // drop-down "Age Group / Category"; masters mode only

  // Page "Synchro".
  TabControl SynchroGroup;     // drop-down "Age Group": the timetable's age groups
  TabControl SynchroFileType;  // drop-down "File Type"
  TabControl SynchroEvent;     // "Event"
  TabControl SynchroStatus;    // "Phase"
  Edit WebName;                // "Internet File Name", read-only

  // --- handlers ---
  // Before the dialog shows: the masters layout, the board list, the
  // default choices, and the document name in synchro mode.
  void FormShow(SportMode mode, bool masters);
  void GroupMeetClick(int index);
  void SynchroGroupChange(int index);
  void SynchroFileTypeChange(int index);
  void SynchroEventClick(int index);
  void SynchroStatusClick(int index);

  // The age groups of the assigned timetable; a choice that is no longer in
  // the list is dropped.
  void SetAgeGroups(std::vector<std::string> groups);
  // The chosen age group's text; empty when none is chosen.
  std::string SynchroGroupText() const;
  // The choices of page "FileName".
  DivingPageChoice FileNameChoice() const;
  // The synchro document name of the choices with another file type (the
  // default final results always name the routine results).
  std::string SynchroDocumentName(int fileType) const;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("GroupSex", f.GroupSex);
    v("GroupBoard", f.GroupBoard);
    v("GroupMeet", f.GroupMeet);
    v("GroupEvent", f.GroupEvent);
    v("GroupMasters", f.GroupMasters);
    v("SynchroGroup", f.SynchroGroup);
    v("SynchroFileType", f.SynchroFileType);
    v("SynchroEvent", f.SynchroEvent);
    v("SynchroStatus", f.SynchroStatus);
    v("WebName", f.WebName);
  }

 private:
  bool masters_ = false;
  void UpdateWebName();
  void UpdateEventVisible();
};

struct TEditorForm {
  static constexpr Color FemaleColor = rgb(255, 128, 128);
  static constexpr Color MaleColor = rgb(0, 128, 255);

  TEditorForm();

  std::string caption = "Select an Event";
  Bounds bounds{0, 0, 241, 346};
  TabControl EventGroup;  // drop-down "Age Group / Category"
  TabControl EventBoard;  // "Board"
  TabControl EventType;   // "Type"
  TabControl EventSex;    // "Sex": F, M, X
  Color EventSexColor = FemaleColor;  // the "Sex" group is tinted by the choice

  void EventSexClick(int index);
  EventChoice Choice() const;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("EventGroup", f.EventGroup);
    v("EventBoard", f.EventBoard);
    v("EventType", f.EventType);
    v("EventSex", f.EventSex);
  }
};
