#include "sport_modes.h"

#include <gtest/gtest.h>

#include "app_test_util.h"
#include "main_form.h"
#include "startup.h"

namespace fs = std::filesystem;

class SportModesTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    main_ = std::make_unique<TMainForm>(dir_);
    StartUp(*main_);
  }
  std::unique_ptr<TMainForm> main_;
};

TEST_F(SportModesTest, SynchroSelectsTheSpectatorTabAndDropsFlash) {
  TMainForm& m = *main_;
  SportSwitch(m, 2);
  m.UseFlash.checked = true;
  m.OutputControl.index = CountdownTab;
  SportSwitch(m, 1);
  EXPECT_EQ(m.OutputControl.index, SpectatorTab);
  EXPECT_FALSE(m.UseFlash.checked);
  EXPECT_FALSE(m.UseFlash.enabled);
  EXPECT_TRUE(m.SportSynchro.checked);
  EXPECT_FALSE(m.SportDiving.checked);
  EXPECT_TRUE(m.SynchroForm.visible);
  EXPECT_FALSE(m.ScreenForm.visible);
  EXPECT_EQ(m.SynchroTabs.captions[5], "&5 Notes");
  EXPECT_FALSE(m.UseScoreboard.visible);
}

TEST_F(SportModesTest, TrampolineHidesTabsAndShowsThreeDisplayFiles) {
  TMainForm& m = *main_;
  m.OutputControl.index = FinalsTab;
  SportSwitch(m, 2);
  for (int t : {CommentatorTab, FinalsTab, NumberBoardTab, JudgesTab}) EXPECT_FALSE(m.OutputControl.TabShown(t)) << t;
  EXPECT_TRUE(m.OutputControl.TabShown(ScoreboardTab));
  EXPECT_EQ(m.OutputControl.captions[ScoreboardTab], "FIG Scoreboard");
  EXPECT_EQ(m.OutputControl.index, SpectatorTab);  // the finals tab is gone
  EXPECT_TRUE(m.DisplayFile2.visible);
  EXPECT_TRUE(m.DisplayFile3.visible);
  EXPECT_TRUE(m.AutoSwitchTramp.visible);
  EXPECT_FALSE(m.ScreenForm.LDD.visible);
  EXPECT_FALSE(m.BuildExcel.visible);
}

TEST_F(SportModesTest, EachOutputTabShowsItsWindowOnly) {
  TMainForm& m = *main_;
  auto visible = [&] {
    const DisplayWindows& w = m.Displays;
    return std::vector<bool>{w.Screen.visible, w.Commentator.visible, w.Sponsor.visible, w.Finals.visible,
                             w.NumberBoard.visible, w.CountDown.visible};
  };
  std::vector<std::pair<int, std::vector<bool>>> cases = {
      {SpectatorTab, {true, false, false, false, false, false}},
      {CommentatorTab, {false, true, false, false, false, false}},
      {PromoTab, {false, false, true, false, false, false}},
      {FinalsTab, {false, false, false, true, false, false}},
      {NumberBoardTab, {false, false, false, false, true, false}},
      {JudgesTab, {false, false, false, false, false, false}},
      {CountdownTab, {false, false, false, false, false, true}},
      {ScoreboardTab, {false, false, false, false, true, false}},
  };
  for (const auto& [tab, expected] : cases) {
    m.OutputControl.index = tab;
    OutputControlChange(m);
    EXPECT_EQ(visible(), expected) << tab;
  }
  EXPECT_EQ(m.NumberBoardForm.Notebook.index, TNumberBoardForm::SynchroPage);
}

TEST_F(SportModesTest, LetterKeysOnTheScoreboardTab) {
  TMainForm& m = *main_;
  std::vector<int> remote;
  m.hooks.remoteDisplay = [&](int c) { remote.push_back(c); };
  OperatorKey(m, 'o');  // not on tab 7: nothing
  EXPECT_EQ(m.SynchroTabs.index, 0);
  m.OutputControl.index = ScoreboardTab;
  OperatorKey(m, 'o');
  EXPECT_EQ(m.SynchroTabs.index, 1);
  OperatorKey(m, 'S');
  EXPECT_EQ(m.SynchroTabs.index, 4);
  OperatorKey(m, 'x');  // any other key rebuilds the board without a page change
  EXPECT_EQ(m.SynchroTabs.index, 4);
  EXPECT_EQ(remote, (std::vector<int>{11, 14}));
}

TEST_F(SportModesTest, ChoosingTheCheckedLanguageChangesNothing) {
  TMainForm& m = *main_;
  m.LastFileAge = 42;
  LanguageClick(m, 0);
  EXPECT_EQ(m.LastFileAge, 42);
  LanguageClick(m, 2);
  EXPECT_EQ(m.Language, 2);
  EXPECT_EQ(m.LastFileAge, 0);  // the layout refresh makes the poll reprocess
}

TEST_F(SportModesTest, FlashOptionAndTheSitesFolder) {
  TMainForm& m = *main_;
  EXPECT_EQ(m.WebLinkTarget, "/diving/Generic");
  EXPECT_EQ(m.WebTimer.interval(), 5000);
  EXPECT_EQ(m.OutputControl.captions[JudgesTab], "None");
  EXPECT_FALSE(m.JudgePanel.visible);
  SportSwitch(m, 2);
  m.UseFlash.checked = true;
  m.ManualJudges.checked = true;
  ApplyFlashOption(m);
  EXPECT_EQ(m.bounds.height, 707);
  EXPECT_EQ(m.DisplayFileLabel.text, "Run Event Standings Location");
  EXPECT_EQ(m.OutputControl.captions[JudgesTab], "Judges");
  EXPECT_TRUE(m.JudgePanel.visible);
  EXPECT_TRUE(m.Judge[0].enabled);
  EXPECT_EQ(m.WebLinkTarget, "/trampoline/Generic");
  SportSwitch(m, 1);
  EXPECT_EQ(m.WebTimer.interval(), 15000);
  EXPECT_EQ(m.bounds.height, 656);  // synchro drops the flash option
  EXPECT_TRUE(fs::exists(dir_ / "lastfourblank.xml"));
  EXPECT_EQ(fs::file_size(dir_ / "lastfourblank.xml"), 0u);
}
