// Remote display commands between two copies of the program, each in its own
// working folder.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

class RemoteControlTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    for (const char* name : {"a", "b", "c"}) {
      fs::create_directory(dir_ / name);
      Write(std::string(name) + "/Resolution.ini", "[Settings]\r\n");
    }
    a_ = std::make_unique<Tavolux>(dir_ / "a", ui_);
    b_ = std::make_unique<Tavolux>(dir_ / "b", ui_);
    StartUp(*a_);
    StartUp(*b_);
    a_->RemoteLocations = {Ini("b").string(), Ini("c").string()};
  }
  fs::path Ini(const char* copy) { return dir_ / copy / "Resolution.ini"; }
  int Update(const char* copy) { return IniFile(Ini(copy)).readInteger("Sponsor", "Update", 99); }
  void Send(int command) { IniFile(Ini("b")).writeInteger("Sponsor", "Update", command); }

  OperatorUi ui_;
  std::unique_ptr<Tavolux> a_, b_;
};

TEST_F(RemoteControlTest, PageCommandsReachTheirLocations) {
  a_->RemoteControlClick(1);  // "Commentator": the first copy only
  EXPECT_EQ(Update("b"), 1);
  EXPECT_EQ(Update("c"), 99);
  a_->RemoteControlClick(4);  // "Number Board": both
  EXPECT_EQ(Update("b"), 4);
  EXPECT_EQ(Update("c"), 4);
  a_->CountHour = 8;
  a_->CountMinute = 45;
  a_->RemoteControlClick(6);
  EXPECT_EQ(IniFile(Ini("c")).readInteger("Sponsor", "CountMinute", 0), 45);
}

TEST_F(RemoteControlTest, TheReceiverCarriesOutAndAcknowledges) {
  Tavolux& b = *b_;
  b.SponsorsTimerTimer();  // nothing waiting: nothing changes
  EXPECT_EQ(b.Form.OutputControl.index, SpectatorTab);
  struct Case {
    int sent, page;
  } cases[] = {{7, FinalsTab}, {-3, SpectatorTab}, {1, CommentatorTab}, {20, FinalsTab}, {4, NumberBoardTab}};
  for (const auto& c : cases) {
    Send(c.sent);
    b.SponsorsTimerTimer();
    EXPECT_EQ(b.Form.OutputControl.index, c.page) << c.sent;
    EXPECT_EQ(Update("b"), 99) << c.sent;
  }
  Send(12);
  b.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.SynchroTabs.index, 2);
}

TEST_F(RemoteControlTest, TheCountdownCarriesItsTargetAndStaysShownInSynchro) {
  Tavolux& b = *b_;
  b.State.ResMode = SportMode::Synchro;
  a_->CountHour = 8;
  a_->CountMinute = 45;
  a_->RemoteControlClick(6);
  b.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.OutputControl.index, CountdownTab);
  EXPECT_TRUE(b.CountDownForm.visible);
  EXPECT_TRUE(b.Form.ClockTimer.isActive());
  EXPECT_EQ(b.CountHour, 8);
  EXPECT_EQ(b.CountMinute, 45);
}

TEST_F(RemoteControlTest, AReceivedCommandIsNeverSentOn) {
  b_->RemoteLocations = {Ini("a").string(), ""};  // the two copies point at each other
  Send(12);
  b_->SponsorsTimerTimer();
  EXPECT_EQ(Update("a"), 99);
  // A page chosen on the copy itself does go out.
  b_->Form.SynchroTabs.index = 3;
  b_->SynchroTabsChange();
  EXPECT_EQ(Update("a"), 13);
}

TEST_F(RemoteControlTest, TheSponsorPageShowsThePromoPicture) {
  Tavolux& b = *b_;
  b.SponsorFile = (dir_ / "b" / "promo.jpg").string();
  Send(2);
  b.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.OutputControl.index, PromoTab);
  EXPECT_EQ(b.SponsorForm.SponsorPanel.caption, "file not found");
  Write("b/promo.jpg", "picture");
  Send(2);
  b.SponsorsTimerTimer();
  EXPECT_TRUE(b.SponsorForm.SponsorImage.visible);
  EXPECT_EQ(b.SponsorForm.SponsorImage.file, b.SponsorFile);
  EXPECT_EQ(b.SponsorForm.SponsorPanel.caption, "");
}
