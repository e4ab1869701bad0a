/*
 * Tests the sport-mode and operator-window logic on a `Tavolux` core with no real window: each
 * call under test changes fields of `m.Form`, `m.Displays`, `m.Web` or `m.Remote`, and the tests
 * read those fields back. Most tests use `SportModesTest`, which builds the core on the fixture
 * folder and runs `StartUp` first, so they begin from the settings start-up loads. Two tests build
 * their own core on `WorkingFolderTest`: one to count the UI hooks, one to start from a different
 * settings file in each case.
 */
#include "app/sport_modes.h"

#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include "tests/support/app_test_util.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "app/startup.h"
#include "app/commands.h"

namespace fs = std::filesystem;

// The base `SetUp` runs first because the core is built on `dir_`. `ui_` is declared before
// `main_`, so it is constructed first and destroyed after the core it is passed to.
class SportModesTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    main_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*main_);
  }
  OperatorUi ui_;
  std::unique_ptr<Tavolux> main_;
};

// Starts from trampoline with the countdown tab and Flash chosen. Switching to synchro must move
// to the spectator tab, and must both uncheck and disable Flash so it cannot be turned back on.
TEST_F(SportModesTest, SynchroSelectsTheSpectatorTabAndDropsFlash) {
  Tavolux& m = *main_;
  SportSwitch(m, SportMode::Trampoline);
  m.Form.UseFlash.checked = true;
  m.Form.OutputControl.index = CountdownTab;
  SportSwitch(m, SportMode::Synchro);
  EXPECT_EQ(m.Form.OutputControl.index, SpectatorTab);
  EXPECT_FALSE(m.Form.UseFlash.checked);
  EXPECT_FALSE(m.Form.UseFlash.enabled);
  EXPECT_TRUE(m.Form.SportSynchro.checked);
  EXPECT_FALSE(m.Form.SportDiving.checked);
  EXPECT_TRUE(m.Displays.Synchro.visible);
  EXPECT_FALSE(m.Displays.Screen.visible);
  // The `&` marks the menu accelerator key, so the caption is compared with it.
  EXPECT_EQ(m.Form.SynchroTabs.captions[5], "&5 Notes");
  EXPECT_FALSE(m.Form.UseScoreboard.visible);
}

TEST_F(SportModesTest, TrampolineHidesTabsAndShowsThreeDisplayFiles) {
  Tavolux& m = *main_;
  m.Form.OutputControl.index = FinalsTab;
  SportSwitch(m, SportMode::Trampoline);
  // The commentator, finals, number board and judges tabs are hidden in trampoline. The selected
  // finals tab disappears, so the index must fall back to the spectator tab.
  for (int t : {CommentatorTab, FinalsTab, NumberBoardTab, JudgesTab}) EXPECT_FALSE(m.Form.OutputControl.TabShown(t)) << t;
  EXPECT_TRUE(m.Form.OutputControl.TabShown(ScoreboardTab));
  EXPECT_EQ(m.Form.OutputControl.captions[ScoreboardTab], "FIG Scoreboard");
  EXPECT_EQ(m.Form.OutputControl.index, SpectatorTab);  // the finals tab is gone
  EXPECT_TRUE(m.Form.DisplayFile2.visible);
  EXPECT_TRUE(m.Form.DisplayFile3.visible);
  EXPECT_TRUE(m.Form.AutoSwitchTramp.visible);
  EXPECT_FALSE(m.Displays.Screen.LDD.visible);
  EXPECT_FALSE(m.Form.BuildExcel.visible);
}

// Each case lists the visible state of the six display windows in the order `visible` returns
// them. The judges tab shows none of them, and the scoreboard tab reuses the number board window.
TEST_F(SportModesTest, EachOutputTabShowsItsWindowOnly) {
  Tavolux& m = *main_;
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
    m.Form.OutputControl.index = tab;
    OutputControlChange(m);
    EXPECT_EQ(visible(), expected) << tab;
  }
  // After the loop the last case, the scoreboard tab, is still selected, and it leaves the number
  // board on its synchro page.
  EXPECT_EQ(m.Displays.NumberBoard.Notebook.index, TNumberBoardForm::SynchroPage);
}

// Letter keys act only while the scoreboard tab is chosen. Two keys change the page, and only
// those two send a remote command: the first 'o' and the 'x' send nothing.
TEST_F(SportModesTest, LetterKeysOnTheScoreboardTab) {
  Tavolux& m = *main_;
  std::vector<int> remote;
  QObject::connect(&m, &Tavolux::remoteDisplayCommand, [&](int c) { remote.push_back(c); });
  OperatorKey(m, 'o');  // not on tab 7: nothing
  EXPECT_EQ(m.Form.SynchroTabs.index, 0);
  m.Form.OutputControl.index = ScoreboardTab;
  OperatorKey(m, 'o');
  EXPECT_EQ(m.Form.SynchroTabs.index, 1);
  OperatorKey(m, 'S');
  EXPECT_EQ(m.Form.SynchroTabs.index, 4);
  OperatorKey(m, 'x');  // any other key rebuilds the board without a page change
  EXPECT_EQ(m.Form.SynchroTabs.index, 4);
  EXPECT_EQ(remote, (std::vector<int>{11, 14}));
}

// Start-up leaves language 0 checked, so clicking it again must not trigger a layout refresh.
// Choosing language 2 does, and the refresh zeroes `LastFileAge`.
TEST_F(SportModesTest, ChoosingTheCheckedLanguageChangesNothing) {
  Tavolux& m = *main_;
  m.Poll.LastFileAge = 42;
  LanguageClick(m, 0);
  EXPECT_EQ(m.Poll.LastFileAge, 42);
  LanguageClick(m, 2);
  EXPECT_EQ(m.State.Language, 2);
  EXPECT_EQ(m.Poll.LastFileAge, 0);  // the layout refresh makes the poll reprocess
}

// Defaults after start-up come first. Trampoline with Flash and manual judges then grows the
// window to 707, relabels the display file, shows the judges panel and moves the link target.
// Synchro drops Flash again, slows the web timer to 15000 ms and creates an empty
// `lastfourblank.xml`.
TEST_F(SportModesTest, FlashOptionAndTheSitesFolder) {
  Tavolux& m = *main_;
  EXPECT_EQ(m.Web.WebLinkTarget, "/diving/Generic");
  EXPECT_EQ(m.Form.WebTimer.interval(), 5000);
  EXPECT_EQ(m.Form.OutputControl.captions[JudgesTab], "None");
  EXPECT_FALSE(m.Form.JudgePanel.visible);
  SportSwitch(m, SportMode::Trampoline);
  m.Form.UseFlash.checked = true;
  m.Form.ManualJudges.checked = true;
  ApplyFlashOption(m);
  EXPECT_EQ(m.Form.bounds.height, 707);
  EXPECT_EQ(m.Form.DisplayFileLabel.text, "Run Event Standings Location");
  EXPECT_EQ(m.Form.OutputControl.captions[JudgesTab], "Judges");
  EXPECT_TRUE(m.Form.JudgePanel.visible);
  EXPECT_TRUE(m.Form.Judge[0].enabled);
  EXPECT_EQ(m.Web.WebLinkTarget, "/trampoline/Generic");
  SportSwitch(m, SportMode::Synchro);
  EXPECT_EQ(m.Form.WebTimer.interval(), 15000);
  EXPECT_EQ(m.Form.bounds.height, 656);  // synchro drops the flash option
  EXPECT_TRUE(fs::exists(dir_ / "lastfourblank.xml"));
  EXPECT_EQ(fs::file_size(dir_ / "lastfourblank.xml"), 0u);
}

namespace {
// A UI that counts forward requests and records each cursor-hiding call in order.
class ForwardUi : public OperatorUi {
 public:
  void BringOperatorWindowForward() override { ++forward; }
  void SetCursorHidden(bool hidden) override { cursor.push_back(hidden); }
  int forward = 0;
  std::vector<bool> cursor;
};
}  // namespace

// No `StartUp` here: a single tab switch on a bare core must bring the window forward once and
// show the cursor once.
TEST_F(WorkingFolderTest, TheOutputTabSwitchEndsWithTheOperatorWindowInFront) {
  ForwardUi ui;
  Tavolux m(dir_, ui);
  m.Form.OutputControl.index = FinalsTab;
  OutputControlChange(m);
  EXPECT_EQ(ui.forward, 1);
  EXPECT_EQ(ui.cursor, (std::vector<bool>{false}));
}

// `LayoutRefresh` copies the spectator colour and font onto the standings box.
TEST_F(SportModesTest, TheStandingsBoxTakesTheSpectatorStyle) {
  Tavolux& m = *main_;
  m.Form.Styles.spectatorColor = rgb(1, 2, 3);
  m.Form.Styles.spectatorFont.name = "Verdana";
  m.LayoutRefresh();
  EXPECT_EQ(m.Form.MainMemo.color, rgb(1, 2, 3));
  EXPECT_EQ(m.Form.MainMemo.font.name, "Verdana");
}

// With no `Standing.txt` the indicator gives the full missing path. Once the file exists, a
// refresh only says "Never"; the time appears after the results poll has read it.
TEST_F(SportModesTest, AMissingDisplayFileIsSaidOnTheIndicatorFromTheStart) {
  Tavolux& m = *main_;
  m.LayoutRefresh();  // as the program does once its windows are up
  EXPECT_EQ(m.Form.Label1.text, "Display file not found: " + (dir_ / "Standing.txt").string());
  Write("Standing.txt", "12:00:01 a\r\n");
  m.LayoutRefresh();
  EXPECT_EQ(m.Form.Label1.text, "Last Created: Never");
  m.Poll.ResultsTimerTimer();
  EXPECT_EQ(m.Form.Label1.text, "Last Created: 12:00:01");
}

// The clock timer runs only on the countdown tab, and the time of day fills the `LCount` labels as
// hh:mm:ss. The target is set to one hour before the current one, or 00:00 during the midnight
// hour, so it is never ahead of now and the count shows zeros.
TEST_F(SportModesTest, TheCountdownClockRunsOnItsPageOnly) {
  Tavolux& m = *main_;
  m.Form.OutputControl.index = CountdownTab;
  OutputControlChange(m);
  EXPECT_TRUE(m.Form.ClockTimer.isActive());
  m.Form.TimeofDay.checked = true;
  m.ClockTimerTimer();
  std::string shown;
  for (const Label& l : m.Displays.CountDown.LCount) shown += l.text;
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(QString::fromStdString(shown)).hasMatch()) << shown;
  m.Form.TimeofDay.checked = false;
  QTime now = QTime::currentTime();
  m.Remote.CountHour = now.hour() == 0 ? 0 : now.hour() - 1;  // a target already past
  m.Remote.CountMinute = 0;
  m.ClockTimerTimer();
  shown.clear();
  for (const Label& l : m.Displays.CountDown.LCount) shown += l.text;
  EXPECT_EQ(shown, "00:00:00");
  m.Form.OutputControl.index = SpectatorTab;
  OutputControlChange(m);
  EXPECT_FALSE(m.Form.ClockTimer.isActive());
}

// The target is set after entering the countdown tab. Leaving the tab and coming back, including
// through the scoreboard, must not reset it.
TEST_F(SportModesTest, TheCountdownTargetIsKeptAcrossTabSwitches) {
  Tavolux& m = *main_;
  m.Form.OutputControl.index = CountdownTab;
  OutputControlChange(m);
  m.Remote.CountHour = 23;
  m.Remote.CountMinute = 59;
  for (int tab : {SpectatorTab, CommentatorTab, ScoreboardTab, CountdownTab}) {
    m.Form.OutputControl.index = tab;
    OutputControlChange(m);
    EXPECT_EQ(m.Remote.CountHour, 23) << tab;
    EXPECT_EQ(m.Remote.CountMinute, 59) << tab;
  }
}

// The web timer sends the live file by name: the name is right as soon as the
// sport, the Flash option or start-up decides it, before any build.
TEST_F(WorkingFolderTest, TheLiveFileNameFollowsTheSportAndFlashAtOnce) {
  // Each case gives the settings lines, the steps run after start-up, and the expected main live
  // file.
  struct Case {
    const char* settings;
    std::vector<const char*> clicks;  // operator commands or --set assignments after start-up
    const char* live;
  } cases[] = {
      // A stored Flash option outside trampoline is dropped at start-up.
      {"ResMode=0\r\nFlash=True\r\nOutputMode=2", {}, "Resultsb.html"},
      {"ResMode=2\r\nFlash=True", {}, "data.xml"},
      {"ResMode=1\r\nOutputMode=3", {}, "QVNTV.html"},
      {"ResMode=0", {"Synchro"}, "QVNTV.html"},
      {"ResMode=2\r\nFlash=True", {"Diving"}, "Results.html"},
      {"ResMode=2", {"UseFlash=1"}, "data.xml"},
      {"ResMode=2\r\nFlash=True\r\nOutputMode=3", {"UseFlash=0"}, "Resultsc.html"},
      {"ResMode=2", {"set Flash=True"}, "data.xml"},
      {"ResMode=0", {"set OutputMode=2"}, "Resultsb.html"},
  };
  // Each case rewrites `Resolution.ini` and builds a fresh core, so no state carries over between
  // cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Write("Resolution.ini", std::string("[Settings]\r\n") + c.settings + "\r\n");
    OperatorUi ui;
    Tavolux m(dir_, ui);
    StartUp(m);
    for (const char* click : c.clicks) {
      const std::string step = click;
      // A step starting with "set " is passed to `SetByName` without that prefix; any other step
      // is an operator `Click`. Both return an empty string on success.
      if (step.rfind("set ", 0) == 0) {
        EXPECT_EQ(SetByName(m, step.substr(4)), "");
      } else {
        EXPECT_EQ(Click(m, step), "");
      }
    }
    EXPECT_EQ(m.Upload->MainLiveFile, c.live);
    // The companion file stays `lastfour.xml` whatever the sport or Flash option.
    EXPECT_EQ(m.Upload->CompanionLiveFile, "lastfour.xml");
  }
}
