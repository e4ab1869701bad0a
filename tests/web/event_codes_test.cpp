// Event codes, display names and the file names built from event choices.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "web/event_codes.h"

namespace {

struct CodeCase {
  int sex, board, phase, group;
  const char* code;
};

struct NameCase {
  const char* name;
  const char* code;
};

}  // namespace

TEST(EventCodes, BuildEventCodeJoinsSexBoardGroupAndPhase) {
  const CodeCase cases[] = {
      {0, 1, 4, 3, "F3af"},        {1, 2, 0, 0, "M10dp"},    {2, 5, 3, 5, "X10synxs"},
      {0, 0, 1, 16, "F1dt2sa"},    {1, 3, 2, 19, "M1synat2sb"},
      {0, 1, 4, 23, "F3ft2f"},
      // An index outside its table adds nothing.
      {0, 6, 4, 3, "Faf"},         {3, 1, 4, 3, "3af"},      {0, 1, 5, 3, "F3a"},
      {0, 1, 4, 24, "F3f"},        {-1, -1, -1, -1, ""},
  };
  for (const CodeCase& c : cases)
    EXPECT_EQ(BuildEventCode(c.sex, c.board, c.phase, c.group), c.code)
        << c.sex << " " << c.board << " " << c.phase << " " << c.group;
}

TEST(EventCodes, EventCodeFromNameReadsWordsThenTheCode) {
  const NameCase cases[] = {
      // The words: the group letter stands between blanks.
      {"Womens 3M Group A Finals", "F3af"},
      {"Mens 1M Prelims", "M1op"},
      {"Womens Platform Synchro Semis", "F10synos"},
      {"Mens 3M Group X Semi-A", "M3xsa"},
      {"Womens 1M Group F Semi-B", "F1fsb"},
      // The code, where the words give no board or no phase.
      {"F10DP", "F10dp"},
      {"M3AS", "M3as"},
      {"M3ASX", "M3a"},  // "S" must end the name to be the semi-final
      {"F3SYNOP", "F3synop"},
      {"M10SYNOF", "M10synof"},
      {"F1EP", "F1ep"},
      // Codes as this program writes them read back to themselves.
      {"F3af", "F3af"},
      {"f10dp", "F10dp"},
      {"X3xf", "X3xf"},
      {"F3d1f", "F3d1f"},
      {"M1dt2sb", "M1dt2sb"},
      {"F3synaf", "F3synaf"},
      // A name that says its sex but no code keeps the sex of its words.
      {"Womens Platform Synchro", "F10syno"},
      {"", ""},
      {"   ", ""},
      {"Z", "Mo"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(EventCodeFromName(c.name), c.code) << '"' << c.name << '"';
}

// Every event the dialogs can name has one code, and that code names it back.
TEST(EventCodes, EveryCodeReadsBackToItself) {
  std::set<std::string> seen;
  for (int sex = 0; sex < 3; ++sex)
    for (int board = 0; board < 6; ++board)
      for (int phase = 0; phase < 5; ++phase)
        for (int group = 0; group < 24; ++group) {
          std::string code = BuildEventCode(sex, board, phase, group);
          EXPECT_TRUE(seen.insert(code).second) << code;
          EXPECT_EQ(EventCodeFromName(code), code);
          // Codes name folders on the server: letters and digits only.
          EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyzFMX0123456789"), std::string::npos) << code;
        }
}

TEST(EventCodes, DisplayNamesBySportMode) {
  struct Case {
    std::string (*fn)(std::string_view, SportMode);
    const char* index;
    SportMode mode;
    const char* name;
  };
  const Case cases[] = {
      {GroupName, "3", SportMode::Diving, "Group A "},
      {GroupName, "16", SportMode::Diving, "Group A T2 "},  // code "dt2", name A
      {GroupName, "19", SportMode::Diving, "Group D T2 "},
      {GroupName, "21", SportMode::Diving, "Other T2 "},
      {GroupName, "3", SportMode::Synchro, "Not Found"},
      {GroupName, "24", SportMode::Diving, "Not Found"},
      {BoardName, "2", SportMode::Diving, "Platform "},
      {BoardName, "6", SportMode::Diving, "Not Found"},
      {BoardName, "6", SportMode::Synchro, "Flexibility "},
      {BoardName, "12", SportMode::Synchro, "Mixed Duet "},
      {BoardName, "13", SportMode::Synchro, "Not Found"},
      {BoardName, "1", SportMode::Trampoline, "Not Found"},
      {PhaseName, "3", SportMode::Diving, "Semi-Finals "},
      {PhaseName, "5", SportMode::Diving, "Not Found"},
      {PhaseName, "1", SportMode::Synchro, "Finals "},
      {PhaseName, "6", SportMode::Synchro, ""},
      {PhaseName, "12", SportMode::Synchro, "Free Final B "},
      {PhaseName, "0", SportMode::Trampoline, "Not Found"},
      // Timetable cells that are no index.
      {BoardName, " 1 ", SportMode::Diving, "3m "},
      {BoardName, "", SportMode::Diving, "Not Found"},
      {BoardName, "x", SportMode::Diving, "Not Found"},
      {BoardName, "-1", SportMode::Diving, "Not Found"},
      {BoardName, "99999999999", SportMode::Diving, "Not Found"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.index, c.mode), c.name) << c.index << " " << static_cast<int>(c.mode);
}

TEST(EventCodes, DivingPageFileNames) {
  struct Case {
    DivingPageChoice choice;
    bool masters;
    const char* name;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, false, "w1mprelims.html"},
      {{1, 2, 1, 0, 0}, false, "m10msemis.html"},
      {{0, 1, 4, 1, 0}, false, "w3mfinals.html"},
      {{1, 1, 5, 0, 0}, false, "m3msynchro.html"},
      {{1, 1, 6, 0, 0}, false, "m3mgroupap.html"},  // the group competitions take the event
      {{0, 0, 8, 1, 0}, false, "w1mgroupcf.html"},
      {{1, 2, 11, 0, 0}, false, "m10mgroupfp.html"},
      {{2, 0, 0, 0, 0}, false, "x1mprelims.html"},
      {{0, 3, 9, 1, 23}, true, "w1msyn23f.html"},  // masters: the category, the competition has no say
      {{1, 5, 0, 0, 0}, true, "m10msyn0f.html"},
      {{0, 0, 12, 0, 0}, false, "w1m.html"},  // nothing for an index outside the list
  };
  for (const Case& c : cases) EXPECT_EQ(DivingPageFileName(c.choice, c.masters), c.name) << c.name;
}

TEST(EventCodes, MastersCategoriesAndLists) {
  const auto& categories = MastersCategories();
  ASSERT_EQ(categories.size(), 24u);
  EXPECT_EQ(categories.front(), "Modified FINA 25-29");
  EXPECT_EQ(categories[11], "Modified FINA 80+");
  EXPECT_EQ(categories[12], "Modified A 25-29");
  EXPECT_EQ(categories.back(), "Modified A 80+");
  EXPECT_EQ(EventGroupTexts().size(), 24u);
  EXPECT_EQ(SynchroEventTexts().size(), 13u);
  EXPECT_EQ(SynchroPhaseTexts().size(), 13u);
}

TEST(EventCodes, EventTitlesInThreeLanguages) {
  struct Case {
    int language;
    EventChoice choice;  // sex, board, type, group
    const char* title;
  };
  const Case cases[] = {
      {1, {0, 1, 4, 3}, "Womens A - Group 3 M Finals"},
      {2, {1, 2, 0, 4}, "Hommes Open Platform Prelims"},
      {3, {0, 5, 3, 16}, "Womens-Femmes A - Group Tier II 10 M Synchro Semis"},
      {1, {2, 3, 1, 5}, "Mixed 1 M Synchro Semi-A"},  // a mixed event leaves the group "Mixed" out
      {2, {2, 0, 2, 0}, "Combine D - Group 1 M Semi-B"},
      {3, {1, 0, 4, 5}, "Mens-Hommes Mixed 1 M Finals"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventTitle(c.language, c.choice), c.title);
}

TEST(EventCodes, SynchroPdfFileNames) {
  struct Case {
    const char* prefix;
    int event, fileType, phase;
    const char* name;
  };
  const Case cases[] = {
      {"12 & Under", 2, 1, 5, "12_&_under_duet_free_final_routine_results.pdf"},
      {"Senior", 0, 0, 6, "senior_figures_start_order.pdf"},  // phase "Figures" names no phase
      {"Junior", 3, 2, 12, "junior_team_free_final_b_combined_results.pdf"},
      {"", 1, 1, 0, "_solo_prelims_routine_results.pdf"},  // no age group chosen
      {"A\\B/C:D*E?F\"G<H>I|J", 1, 0, 0, "a_b_c_d_e_f_g_h_i_j_solo_prelims_start_order.pdf"},
      // Never a path, a hidden file or a name with line breaks.
      {"../../etc", 1, 0, 0, "___.._etc_solo_prelims_start_order.pdf"},
      {"..", 1, 0, 6, "___solo_start_order.pdf"},
      {"13-14\r\nDELE x", 1, 0, 0, "13-14__dele_x_solo_prelims_start_order.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(SynchroPdfFileName(c.prefix, c.event, c.fileType, c.phase), c.name);
}
