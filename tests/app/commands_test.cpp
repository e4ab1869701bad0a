// The operator's commands by name, as --click performs them.
#include "app/commands.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/sport_modes.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"

// The fixture collects every remote display command code the program emits, in order.
class CommandsTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    // The lambda captures this; remote_ lives as long as the fixture and so outlives every
    // emission in a test.
    QObject::connect(app_.get(), &Tavolux::remoteDisplayCommand, [this](int c) { remote_.push_back(c); });
  }
  OperatorUi ui_;
  std::unique_ptr<Tavolux> app_;
  std::vector<int> remote_;
};

TEST_F(CommandsTest, TabsByIndexOrCaptionRunTheirSwitch) {
  // A tab is chosen by index; index 7 lands on the scoreboard and shows the number board.
  EXPECT_EQ(Click(*app_, "OutputControl=7"), "");
  EXPECT_EQ(app_->Form.OutputControl.index, ScoreboardTab);
  EXPECT_TRUE(app_->Displays.NumberBoard.visible);
  EXPECT_EQ(Click(*app_, "OutputControl=Countdown"), "");
  EXPECT_TRUE(app_->Displays.CountDown.visible);
  EXPECT_FALSE(app_->Displays.NumberBoard.visible);
  // A caption may carry its leading number, as "2 Rank".
  EXPECT_EQ(Click(*app_, "SynchroTabs=2 Rank"), "");
  EXPECT_EQ(app_->Form.SynchroTabs.index, 2);
  // An index past the last tab returns an error text instead of an empty string.
  EXPECT_NE(Click(*app_, "OutputControl=12"), "");
  EXPECT_NE(Click(*app_, "SynchroTabs=Notes"), "");  // a synchro page, not shown in diving
}

TEST_F(CommandsTest, LetterKeysChooseABoardPageAndTellTheRemoteCopies) {
  Click(*app_, "OutputControl=7");
  // The letter r chooses synchro page 2 and sends code 12 to the remote copies.
  EXPECT_EQ(Click(*app_, "Key=r"), "");
  EXPECT_EQ(app_->Form.SynchroTabs.index, 2);
  EXPECT_EQ(remote_, (std::vector<int>{12}));
  Click(*app_, "Trampoline");
  Click(*app_, "OutputControl=7");
  // The capital S chooses page 4, but in trampoline nothing is sent, so the list keeps its one
  // entry.
  Click(*app_, "Key=S");
  EXPECT_EQ(app_->Form.SynchroTabs.index, 4);
  EXPECT_EQ(remote_.size(), 1u);  // trampoline pages stay on this copy
}

TEST_F(CommandsTest, ButtonsMenuItemsAndCheckBoxes) {
  EXPECT_EQ(Click(*app_, "Synchro"), "");
  EXPECT_EQ(app_->ResMode(), SportMode::Synchro);
  // A bare click turns a check box over; "=1" and "=0" set it outright.
  EXPECT_EQ(Click(*app_, "CreateStandingstxt1"), "");
  EXPECT_TRUE(app_->Form.CreateStandingstxt1.checked);
  EXPECT_EQ(Click(*app_, "FreezeScb=1"), "");
  EXPECT_TRUE(app_->Form.FreezeScb.checked);
  EXPECT_EQ(Click(*app_, "FreezeScb"), "");  // a click turns it over
  EXPECT_FALSE(app_->Form.FreezeScb.checked);
  EXPECT_EQ(Click(*app_, "ShowSpy1"), "");
  EXPECT_TRUE(app_->SpyForm.visible);

  // Each malformed click returns a text naming the item and what was expected.
  EXPECT_EQ(Click(*app_, "NoSuchButton"), "unknown button or menu item: NoSuchButton");
  EXPECT_EQ(Click(*app_, "FreezeScb=yes"), "FreezeScb: expected 0 or 1");
  EXPECT_EQ(Click(*app_, "Key=OR"), "Key: expected one letter");
}

namespace {

// Counts reruns through a shared counter, so the test can still read the count after the module is
// handed to the registry.
class CountingSport : public SportModule {
 public:
  CountingSport(SportMode mode, std::shared_ptr<int> reruns) : mode_(mode), reruns_(std::move(reruns)) {}
  SportMode Mode() const override { return mode_; }
  void Process() override {}
  void Rerun() override { ++*reruns_; }
  // As the real trampoline module answers.
  bool ParsesWhileFrozen() const override { return mode_ == SportMode::Trampoline; }

 private:
  SportMode mode_;
  std::shared_ptr<int> reruns_;
};

}  // namespace

TEST_F(CommandsTest, TheFreezeBoxRerunsTrampolineEitherWayAndTheOthersWhenItThaws) {
  struct Case {
    SportMode mode;
    const char* click;
    int reruns;
  } cases[] = {
      {SportMode::Trampoline, "FreezeScb=1", 1}, {SportMode::Trampoline, "FreezeScb=0", 1},
      {SportMode::Synchro, "FreezeScb=1", 0},    {SportMode::Synchro, "FreezeScb=0", 1},
      {SportMode::Diving, "FreezeScb=1", 0},     {SportMode::Diving, "FreezeScb=0", 1},
  };
  // The memo holds a standings header and a line during every case.
  app_->Form.MainMemo.lines = {"22:41:07 Final", "standings read"};
  for (const Case& c : cases) {
    auto reruns = std::make_shared<int>(0);
    app_->Modules.Register(std::make_unique<CountingSport>(c.mode, reruns));
    app_->State.ResMode = c.mode;
    // The box starts opposite to the value clicked, so each click is a real change of state.
    app_->Form.FreezeScb.checked = std::string(c.click).back() == '0';
    EXPECT_EQ(Click(*app_, c.click), "");
    // Trampoline reruns on freeze and on thaw; synchro and diving rerun only on thaw.
    EXPECT_EQ(*reruns, c.reruns) << static_cast<int>(c.mode) << " " << c.click;
  }
}

TEST_F(CommandsTest, TheFlashOptionAloneChangesWithItsMenuItem) {
  Click(*app_, "Trampoline");
  // A marker value in the countdown target shows that toggling flash leaves it alone.
  app_->Remote.CountHour = 99;  // the countdown target is not the flash option's business
  EXPECT_TRUE(app_->Form.MastersMode.visible == false);  // masters mode is a diving option
  EXPECT_EQ(Click(*app_, "UseFlash"), "");
  EXPECT_TRUE(app_->Form.UseFlash.checked);
  // The window is 707 high with flash and 656 without, and the judges tab caption switches between
  // "Judges" and "None".
  EXPECT_EQ(app_->Form.bounds.height, 707);
  EXPECT_EQ(app_->Form.OutputControl.captions[JudgesTab], "Judges");
  EXPECT_TRUE(app_->Form.JudgePanel.visible);
  EXPECT_EQ(app_->Remote.CountHour, 99);
  EXPECT_EQ(Click(*app_, "UseFlash"), "");
  EXPECT_EQ(app_->Form.bounds.height, 656);
  EXPECT_EQ(app_->Form.OutputControl.captions[JudgesTab], "None");
  EXPECT_EQ(app_->Remote.CountHour, 99);
}

TEST_F(CommandsTest, TimeIsSetByTheConfiguredCommandWithTheSourceAsOneArgument) {
  EXPECT_EQ(Click(*app_, "SynchronizeTime1"), "");  // nothing set up: the operator is told how
  // The marker's name holds a semicolon and a command; a shell would split it, while one argument
  // makes touch create exactly this path.
  std::filesystem::path marker = dir_ / "clock set; rm -rf nothing";
  app_->Remote.TimeSource = marker.string();
  app_->Remote.TimeCommand = "touch %1";
  EXPECT_EQ(Click(*app_, "SynchronizeTime1"), "");
  // The command runs without blocking the click, so the test polls up to 200 times 25 ms, five
  // seconds, for the file.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) QThread::msleep(25);
  EXPECT_TRUE(std::filesystem::exists(marker));  // one argument, no shell
}

// No computer is assumed to have the correct time: with none named the
// operator is told how to name one, and nothing is started.
TEST_F(CommandsTest, WithoutATimeSourceTheOperatorIsToldHowToSetOne) {
  // A fresh program starts with no time source named.
  EXPECT_EQ(app_->Remote.TimeSource, "");
  std::filesystem::path marker = dir_ / "clock-set";
  app_->Remote.TimeCommand = "true %1";
  struct Case {
    const char* source;
    const char* told;  // part of the message, or "" for none
  } cases[] = {{"", "[Settings] Sync"}, {"   ", "[Settings] Sync"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.source + "]");
    app_->Remote.TimeSource = c.source;
    // The log is cleared so only this click's lines are searched.
    app_->SpyForm.MemoExtended.lines.clear();
    EXPECT_EQ(Click(*app_, "SynchronizeTime1"), "");
    const auto& lines = app_->SpyForm.MemoExtended.lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(c.told) != std::string::npos; }));
  }
  // Named, the command runs with it.
  app_->Remote.TimeSource = "timeserver.local";
  app_->Remote.TimeCommand = "touch " + marker.string();
  EXPECT_EQ(Click(*app_, "SynchronizeTime1"), "");
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) QThread::msleep(25);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

namespace {
// Collects each error report instead of showing it, so a test can require that none occurred.
class ErrorUi : public OperatorUi {
 public:
  bool ReportError(const std::string& text) override {
    errors.push_back(text);
    return true;
  }
  std::vector<std::string> errors;
};
}  // namespace

// Before the first run, or with another sport's file loaded, a board page or
// letter key only chooses the page: no parse of what is not this sport's.
TEST_F(WorkingFolderTest, BoardPagesBeforeTheFirstRunOrOnAnotherSportsFile) {
  // The sample final is checked to be diving standings, another sport's file for both synchro and
  // trampoline.
  const std::vector<std::string> diving = SampleFinal().lines;
  ASSERT_EQ(StandingsSport(diving), SportMode::Diving);
  for (const char* sport : {"Synchro", "Trampoline"}) {
    for (bool otherSport : {false, true}) {
      ErrorUi ui;
      Tavolux app(dir_, ui);
      StartUp(app);
      Click(app, sport);
      Click(app, "OutputControl=7");
      if (otherSport) app.Form.MainMemo.lines = diving;
      // A letter key, a page chosen by tab, and the freeze box each must pass without an error
      // report.
      for (const char* click : {"Key=r", "SynchroTabs=3", "FreezeScb=1"}) {
        EXPECT_EQ(Click(app, click), "");
        EXPECT_TRUE(ui.errors.empty()) << sport << " other sport=" << otherSport << " " << click;
      }
      // The last tab click leaves page 3 chosen, with or without a parse.
      EXPECT_EQ(app.Form.SynchroTabs.index, 3);
    }
  }
}
