// Remote display commands between two copies of the program, each in its own
// working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "app/operator_commands.h"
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
  SynchroTabsChange(*b_);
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

namespace {

// Records the order in which the operator window is raised and lowered.
struct StackingUi : OperatorUi {
  std::vector<std::string> calls;
  void BringOperatorWindowForward() override { calls.push_back("forward"); }
  void SendOperatorWindowBack() override { calls.push_back("back"); }
};

}  // namespace

// After a page command the receiving copy's operator window ends behind its
// display windows and the idle pointer hides; board steps leave it alone.
TEST_F(RemoteControlTest, APageCommandLeavesTheOperatorWindowBehindTheDisplays) {
  StackingUi stacking;
  Tavolux c(dir_ / "c", stacking);
  StartUp(c);
  struct Case {
    int sent;
    bool page;
  } cases[] = {{0, true}, {1, true}, {2, true}, {6, true}, {9, true}, {-1, true}, {11, false}, {14, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sent);
    stacking.calls.clear();
    c.Form.CursorTimer.stop();
    IniFile(Ini("c")).writeInteger("Sponsor", "Update", k.sent);
    c.SponsorsTimerTimer();
    if (k.page) {
      ASSERT_FALSE(stacking.calls.empty());
      EXPECT_EQ(stacking.calls.back(), "back");
    } else {
      EXPECT_EQ(std::count(stacking.calls.begin(), stacking.calls.end(), "back"), 0);
    }
    EXPECT_EQ(c.Form.CursorTimer.isActive(), k.page);
  }
}

namespace {

// Records where the file dialog opens and picks the program it is told to.
struct PickingUi : OperatorUi {
  std::vector<std::string> startedAt;
  std::string pick;
  bool ChooseFile(const std::string& caption, const std::string&, std::string& path) override {
    EXPECT_EQ(caption, "Select Tavolux File");
    startedAt.push_back(path);
    if (pick.empty()) return false;
    path = pick;
    return true;
  }
};

}  // namespace

// "Set Location" opens in the folder of the copy driven now, when it is there.
TEST_F(RemoteControlTest, SetLocationOpensBesideTheCurrentLocation) {
  PickingUi picking;
  Tavolux c(dir_ / "c", picking);
  StartUp(c);
  struct Case {
    std::string current;  // the location before
    std::string pick;     // the program chosen; "" cancels
    std::string folder;   // where the dialog opened; "" for its own choice
    std::string after;
  } cases[] = {
      {Ini("b").string(), (dir_ / "a" / "tavolux").string(), (dir_ / "b").string(), Ini("a").string()},
      {"", (dir_ / "b" / "tavolux").string(), "", Ini("b").string()},
      {(dir_ / "gone" / "Resolution.ini").string(), "", "", (dir_ / "gone" / "Resolution.ini").string()},
      {Ini("a").string(), "", (dir_ / "a").string(), Ini("a").string()},
  };
  for (const int n : {1, 2}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(n) + " " + k.current);
      std::string& location = c.RemoteLocations[static_cast<std::size_t>(n - 1)];
      location = k.current;
      picking.startedAt.clear();
      picking.pick = k.pick;
      EXPECT_EQ(Click(c, "SetLocation" + std::to_string(n)), "");
      ASSERT_EQ(picking.startedAt.size(), 1u);
      EXPECT_EQ(fs::path(picking.startedAt[0]).parent_path().string(), k.folder);
      EXPECT_EQ(location, k.after);
    }
  }
}
