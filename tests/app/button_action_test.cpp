// Sports Timer presses and the synchro page buttons, on the program's state.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "tests/support/app_test_util.h"
#include "tests/support/synchro_fixture.h"
#include "synchro/synchro_module.h"
#include "tests/support/trampoline_fixture.h"
#include "trampoline/trampoline_module.h"

namespace {

// Records every message shown. With answer set, it fills the first row as "Club Trophy", CANADA,
// 91.5 and accepts; otherwise it reports Cancel and leaves title and rows as given.
class AnsweringUi : public OperatorUi {
 public:
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  bool EditTable(const std::string&, std::string& title, std::vector<std::vector<std::string>>& rows) override {
    shownRanks.clear();
    // Reads row[0] of each row, so every row the editor receives must have at least one cell; the
    // rank column is what the tests later compare.
    for (const auto& row : rows) shownRanks.push_back(row[0]);
    if (!answer) return false;
    title = "Club Trophy";
    // Writing cells 1 and 2 assumes the first row has at least three cells.
    rows[0][1] = "CANADA";
    rows[0][2] = "91.5";
    return true;
  }
  std::vector<std::string> messages, shownRanks;
  bool answer = true;
};

class ButtonActionTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    // Each test gets a fresh program on its own working folder, and the startup sequence runs
    // before any form state is changed.
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
  }
  // The registry returns the base module; the cast relies on the synchro slot holding a
  // SynchroModule.
  SynchroModule& Synchro() { return static_cast<SynchroModule&>(app_->Modules.Get(SportMode::Synchro)); }
  bool Running() { return Synchro().Clock().Running(); }
  AnsweringUi ui_;
  std::unique_ptr<Tavolux> app_;
};

}  // namespace

TEST_F(ButtonActionTest, PressesActOnlyInSynchroAndTheClockOnlyOnTheScoreboardPage) {
  Tavolux& a = *app_;
  a.Form.OutputControl.index = ScoreboardTab;
  a.ButtonAction(true, false);  // diving
  EXPECT_FALSE(Running());
  a.State.ResMode = SportMode::Trampoline;
  a.ButtonAction(true, false);
  EXPECT_FALSE(Running());
  // From here the mode is synchro, so only the tab decides whether the press reaches the clock.
  a.State.ResMode = SportMode::Synchro;
  a.Form.OutputControl.index = SpectatorTab;
  a.ButtonAction(true, false);
  EXPECT_FALSE(Running());
  a.Form.OutputControl.index = ScoreboardTab;
  // Only the combination of synchro mode and the scoreboard tab starts the clock; each earlier
  // press fails one of the two.
  a.ButtonAction(true, false);
  EXPECT_TRUE(Running());
  EXPECT_EQ(a.Form.SynStartStop.caption, "Stop Clock");
}

TEST_F(ButtonActionTest, BothFlagsActInOrderAndAHiddenElementsButtonIgnoresTheSecond) {
  Tavolux& a = *app_;
  a.State.ResMode = SportMode::Synchro;
  a.Form.OutputControl.index = ScoreboardTab;
  a.Form.SynchroTabs.index = 3;
  a.Form.ShowRequired.visible = false;
  // With the required-elements button hidden, the second flag is ignored, so the step stays at its
  // starting 0.
  a.ButtonAction(false, true);
  EXPECT_EQ(a.Form.ElementStep, 0);
  a.Form.ShowRequired.visible = true;
  // The start clears the elements (step -1, then 0); the second flag then takes the first step.
  a.ButtonAction(true, true);
  EXPECT_TRUE(Running());
  EXPECT_EQ(a.Form.ElementStep, 1);
}

TEST_F(ButtonActionTest, ARefreshOrPageChangeWhileTheClockRunsKeepsTheOperatorsStop) {
  Tavolux& a = *app_;
  auto& s = static_cast<SynchroModule&>(a.Modules.Get(SportMode::Synchro));
  a.State.ResMode = SportMode::Synchro;
  a.Form.OutputControl.index = ScoreboardTab;
  a.Form.SynchroTabs.index = 3;
  SynchroBuilder b;
  b.elements = "\tTE1^Highlight lift\tTE2^Pair acrobatic\t";
  a.Form.MainMemo.lines = b.Lines();
  s.Process();
  ASSERT_TRUE(a.Form.ShowRequired.visible);
  // Starting with both flags leaves the step at 1, and the next element press below moves it to 2.
  a.ButtonAction(true, true);
  a.ButtonAction(false, true);  // the first required element is on the board
  ASSERT_EQ(a.Form.ElementStep, 2);
  // A single tick gives a nonzero elapsed time, which the refresh and page change below must leave
  // unchanged.
  s.Clock().SynClockTimerTimer();
  const double elapsed = a.Form.ClockElapsed;
  ASSERT_NE(elapsed, 0);
  s.Process();  // the standings file was rewritten
  s.PageChanged(true);
  EXPECT_EQ(a.Form.SynStartStop.caption, "Stop Clock");
  EXPECT_EQ(a.Form.ElementStep, 2);
  EXPECT_EQ(a.Form.ClockElapsed, elapsed);
  a.ButtonAction(false, true);  // the next element follows on
  EXPECT_EQ(a.Form.ElementStep, 3);
  a.ButtonAction(true, false);  // the next press stops the clock
  EXPECT_FALSE(Running());
  EXPECT_EQ(a.Form.SynStartStop.caption, "Start Clock");
  s.Process();  // once stopped, a refresh rests the panel as before
  EXPECT_EQ(a.Form.ElementStep, 0);
  EXPECT_EQ(a.Form.ClockElapsed, 0);
}

TEST_F(ButtonActionTest, CustomStandingsBuiltWithoutAFileAndShownFromIt) {
  SynchroModule& s = Synchro();
  ui_.answer = false;  // Cancel: nothing is written
  s.SynchroStandingsClick();
  // With no standings file present, the click reports it and then opens the editor anyway.
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{"Could not find Synchrostanding.txt"}));
  // Without a file, the editor gets ten rows ranked 1 to 10.
  EXPECT_EQ(ui_.shownRanks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "SynchroStanding.txt"));
  ui_.answer = true;
  s.SynchroStandingsClick();
  // The written file holds the title line, then one line per rank, with the name padded to a fixed
  // column before the score.
  std::vector<std::string> lines = textfile::splitLines(Read(dir_ / "SynchroStanding.txt"));
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[0], "Club Trophy");
  EXPECT_EQ(lines[1], "1  CANADA                  91.5");
  s.ShowStandingsClick();
  const TNumberBoardForm& board = app_->Displays.NumberBoard;
  EXPECT_EQ(Trim(board.Line(0)), "Club Trophy");
  EXPECT_EQ(board.Line(1), "");
  EXPECT_EQ(board.Line(2), "1  CANADA                  91.5");
  // A rank with no name or score is still padded with spaces across the board line.
  EXPECT_EQ(board.Line(3), "2                              ");
}

TEST_F(ButtonActionTest, ShowingCustomStandingsWithoutAFileTitlesTheBoardFromTheEditor) {
  struct Case {
    bool ok;
    const char* title;
  } cases[] = {{false, "Trophy Standings"}, {true, "Club Trophy"}};
  SynchroModule& s = Synchro();
  TNumberBoardForm& board = app_->Displays.NumberBoard;
  for (const Case& c : cases) {
    // The file is removed each round so the editor is asked every time.
    std::filesystem::remove(dir_ / "SynchroStanding.txt");
    board.SetLine(0, "OLD TITLE");
    ui_.answer = c.ok;
    s.ShowStandingsClick();
    // The title is centred in 32 columns, the board's width.
    EXPECT_EQ(board.Line(0), CentreInWidth(c.title, 32)) << c.ok;
    EXPECT_EQ(board.Line(1), "");
  }
}

TEST_F(ButtonActionTest, TheAutomaticSwitchShowsTheScoreboardForOneTimerPeriod) {
  Tavolux& a = *app_;
  TrampolineBuilder b;
  a.State.ResMode = SportMode::Trampoline;
  a.Form.MainMemo.lines = b.Lines();
  auto& tramp = static_cast<TrampolineModule&>(a.Modules.Get(SportMode::Trampoline));
  a.Form.OutputControl.index = SpectatorTab;
  tramp.TrampolineParse();  // the option unticked: the page never changes by itself
  EXPECT_EQ(a.Form.OutputControl.index, SpectatorTab);
  EXPECT_FALSE(tramp.TrampTimer.isActive());

  a.Form.AutoSwitchTramp.checked = true;
  tramp.TrampolineParse();
  EXPECT_EQ(a.Form.OutputControl.index, ScoreboardTab);
  EXPECT_TRUE(a.Displays.NumberBoard.visible);
  EXPECT_TRUE(tramp.TrampTimer.isActive());
  // The remaining time is read now so the next parse can be checked not to extend it.
  int left = tramp.TrampTimer.remainingTime();
  tramp.TrampolineParse();  // a new result does not make the while longer
  EXPECT_LE(tramp.TrampTimer.remainingTime(), left);
  // Running the timer handler directly performs the expiry: back to the spectator page with the
  // screen shown.
  tramp.TrampTimerTimer();
  EXPECT_EQ(a.Form.OutputControl.index, SpectatorTab);
  EXPECT_TRUE(a.Displays.Screen.visible);
}
