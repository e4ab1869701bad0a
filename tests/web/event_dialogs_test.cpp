// What the event choice dialogs show and compute, without widgets.
#include <gtest/gtest.h>

#include "web/event_dialogs.h"

// Before any FormShow the masters index is -1; the first masters FormShow moves it to 0.
TEST(EventTitleForm, MastersModeShowsCategoriesAndSixBoards) {
  TEditForm f;
  EXPECT_EQ(f.caption, "Select an Event");
  EXPECT_EQ(f.GroupMasters.index, -1);
  f.FormShow(SportMode::Diving, true);
  EXPECT_TRUE(f.GroupMasters.visible);
  EXPECT_FALSE(f.GroupMeet.visible);
  EXPECT_EQ(f.GroupMasters.index, 0);
  EXPECT_EQ(f.GroupBoard.captions,
            (std::vector<std::string>{"1 M", "3 M", "Platform", "1 M Syn", "3 M Syn", "Platform Syn"}));

  // The choice survives the rebuilt list; one the short list lacks falls back.
  f.GroupBoard.index = 2;
  // Both choices are set before the rebuild, to show that FormShow keeps them when they still fit
  // the new lists.
  f.GroupMasters.index = 7;
  f.FormShow(SportMode::Diving, true);
  EXPECT_EQ(f.GroupBoard.index, 2);
  EXPECT_EQ(f.GroupMasters.index, 7);
  // Traced: women "w", board 2 (Platform) "10m", category 7 "7", then "f", which makes
  // "w10m7f.html".
  EXPECT_EQ(DivingPageFileName(f.FileNameChoice(), true), "w10m7f.html");
  // Board 4 has no place among the three non-masters boards, so the rebuild falls back to 0.
  f.GroupBoard.index = 4;
  f.FormShow(SportMode::Diving, false);
  EXPECT_EQ(f.GroupBoard.captions.size(), 3u);
  EXPECT_EQ(f.GroupBoard.index, 0);
  EXPECT_FALSE(f.GroupMasters.visible);
  EXPECT_TRUE(f.GroupMeet.visible);
}

TEST(EventTitleForm, EventChoiceShownOnlyForTheGroupCompetitions) {
  TEditForm f;
  f.FormShow(SportMode::Diving, false);
  EXPECT_FALSE(f.GroupEvent.visible);
  struct Step {
    int competition;
    bool eventShown;
  };
  // Competitions 6, 8 and 11 show the event box; 0, 4 and 5 hide it. The file-name tests show 6 to
  // 11 as group pages.
  const Step steps[] = {{8, true}, {4, false}, {5, false}, {6, true}, {11, true}, {0, false}};
  for (const Step& s : steps) {
    f.GroupMeetClick(s.competition);
    EXPECT_EQ(f.GroupEvent.visible, s.eventShown) << f.GroupMeet.captions[static_cast<std::size_t>(s.competition)];
  }
  // A click outside the list changes nothing.
  f.GroupMeetClick(8);
  // Index 12 is outside the list: the previous choice (8) and the event box's visibility both
  // stay.
  f.GroupMeetClick(12);
  EXPECT_EQ(f.GroupMeet.index, 8);
  EXPECT_TRUE(f.GroupEvent.visible);
  f.GroupSex.index = 1;
  f.GroupEvent.index = 1;
  // Traced: sex 1 gives "m", board 0 gives "1m", competition 8 gives "groupc" and event 1 gives
  // "f", which makes "m1mgroupcf.html".
  EXPECT_EQ(DivingPageFileName(f.FileNameChoice(), false), "m1mgroupcf.html");
  // Masters pages are named by category: the group's event is hidden there.
  f.FormShow(SportMode::Diving, true);
  // The group competition is still chosen, but the masters rebuild hides the event box.
  EXPECT_FALSE(f.GroupEvent.visible);
}

TEST(EventTitleForm, WebNameFollowsEverySynchroChoice) {
  TEditForm f;
  f.ActivePage = TEditForm::SynchroPage;
  // The age groups are loaded before FormShow, yet the index stays -1 until FormShow picks the
  // first one.
  f.SetAgeGroups({"12 & Under", "13-15", "Senior"});
  EXPECT_EQ(f.SynchroGroup.index, -1);
  f.FormShow(SportMode::Synchro, false);
  EXPECT_EQ(f.SynchroGroup.index, 0);
  // Status 6 is Figures, which adds no phase to the name, so the default name reads
  // "figures_start_order".
  EXPECT_EQ(f.SynchroStatus.index, 6);
  EXPECT_EQ(f.WebName.text, "12_&_under_figures_start_order.pdf");

  struct Step {
    // A member-function pointer lets each step call a different handler from the same loop.
    void (TEditForm::*handler)(int);
    int index;
    const char* webName;
  };
  const Step steps[] = {
      {&TEditForm::SynchroEventClick, 2, "12_&_under_duet_start_order.pdf"},
      {&TEditForm::SynchroStatusClick, 5, "12_&_under_duet_free_final_start_order.pdf"},
      {&TEditForm::SynchroFileTypeChange, 1, "12_&_under_duet_free_final_routine_results.pdf"},
      {&TEditForm::SynchroGroupChange, 2, "senior_duet_free_final_routine_results.pdf"},
      {&TEditForm::SynchroEventClick, 12, "senior_mixed_duet_free_final_routine_results.pdf"},
      {&TEditForm::SynchroStatusClick, 13, "senior_mixed_duet_free_final_routine_results.pdf"},  // not in the list
  };
  for (const Step& s : steps) {
    (f.*s.handler)(s.index);
    // Every handler rebuilds WebName at once; no separate refresh call is needed.
    EXPECT_EQ(f.WebName.text, s.webName);
  }
  // File type 1 names the same document the web name shows, since 1 is the current file type.
  EXPECT_EQ(f.SynchroDocumentName(1), "senior_mixed_duet_free_final_routine_results.pdf");

  // A new timetable keeps the chosen age group where it still is.
  f.SetAgeGroups({"Senior", "Junior"});
  // Senior moves from index 2 to index 0: the choice follows the text, not the old index.
  EXPECT_EQ(f.SynchroGroup.index, 0);
  f.SetAgeGroups({"Junior"});
  // Senior is gone, so the index becomes -1 and the name loses its age prefix but keeps the
  // leading underscore.
  EXPECT_EQ(f.SynchroGroup.index, -1);
  EXPECT_EQ(f.WebName.text, "_mixed_duet_free_final_routine_results.pdf");
}

TEST(EventTitleForm, EmptyAgeGroupListNamesTheDocumentWithoutAGroup) {
  TEditForm f;
  f.FormShow(SportMode::Synchro, false);
  EXPECT_EQ(f.SynchroGroup.index, -1);
  // With no age groups, FormShow leaves the index at -1 and the name starts with an underscore.
  EXPECT_EQ(f.WebName.text, "_figures_start_order.pdf");
  // Outside synchro mode the name is left as it was until a choice changes.
  TEditForm diving;
  diving.FormShow(SportMode::Diving, false);
  // Diving mode does not compute the synchro web name, so it stays empty.
  EXPECT_EQ(diving.WebName.text, "");
}

TEST(EventEditorForm, DefaultsAndSexColours) {
  TEditorForm f;
  EXPECT_EQ(f.caption, "Select an Event");
  EXPECT_EQ(f.EventGroup.captions.size(), 24u);
  // Traced with the default code: sex 0 "F", board 0 "1", group 4 "o" and type 4 "f", which makes
  // "F1of".
  EXPECT_EQ(f.EventGroup.index, 4);
  EXPECT_EQ(f.EventBoard.index, 0);
  EXPECT_EQ(f.EventType.index, 4);
  EXPECT_EQ(f.EventSex.index, 0);
  // 8421631 is 0x8080FF. Read with red in the low byte, this is the (255,128,128) that the widget
  // test expects.
  EXPECT_EQ(f.EventSexColor, 8421631);
  EXPECT_EQ(BuildEventCode(f.Choice()), "F1of");
  EXPECT_EQ(EventTitle(1, f.Choice()), "Womens Open 1 M Finals");

  // Index 5 names no sex, so the colour set by the previous click (index 0) stays.
  const std::pair<int, Color> clicks[] = {{1, 16744448}, {2, clBtnFace}, {0, 8421631}, {5, 8421631}};
  for (auto [index, colour] : clicks) {
    f.EventSexClick(index);
    EXPECT_EQ(f.EventSexColor, colour) << index;
  }
  f.EventSexClick(2);
  f.EventGroup.index = 5;
  f.EventBoard.index = 4;
  f.EventType.index = 0;
  // Traced: X, board 4 gives "3syn", group 5 gives "x" and type 0 gives "p", which makes
  // "X3synxp".
  EXPECT_EQ(BuildEventCode(f.Choice()), "X3synxp");
  // Language 3 joins the two languages' words with a hyphen, as in "Mixed-Combine".
  EXPECT_EQ(EventTitle(3, f.Choice()), "Mixed-Combine 3 M Synchro Prelims");
}
