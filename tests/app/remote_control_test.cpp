// Remote display commands between two copies of the program, each in its own
// working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/remote_copies.h"
#include "app/startup.h"
#include "app/operator_commands.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

class RemoteControlTest : public WorkingFolderTest {
 protected:
  // Three working folders get a bare Resolution.ini; only a and b are started here, and a's two
  // remote locations point at the settings files of b and c.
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
    a_->Remote.RemoteLocations = {Ini("b").string(), Ini("c").string()};
  }
  fs::path Ini(const char* copy) { return dir_ / copy / "Resolution.ini"; }
  // Commands travel as the integer Sponsor/Update in the receiver's settings file; 99 is the read
  // default, so a 99 here means no number is waiting.
  int Update(const char* copy) { return IniFile(Ini(copy)).readInteger("Sponsor", "Update", 99); }
  // Writes into b's file as a sending copy would.
  void Send(int command) { IniFile(Ini("b")).writeInteger("Sponsor", "Update", command); }

  OperatorUi ui_;
  std::unique_ptr<Tavolux> a_, b_;
};

TEST_F(RemoteControlTest, PageCommandsReachTheirLocations) {
  a_->Remote.RemoteControlClick(RemotePage::Commentator);  // the first copy only
  // The commentator page reaches b as 1 while c gets nothing; the number board then reaches both
  // as 4.
  EXPECT_EQ(Update("b"), 1);
  EXPECT_EQ(Update("c"), 99);
  a_->Remote.RemoteControlClick(RemotePage::NumberBoard);  // both
  EXPECT_EQ(Update("b"), 4);
  EXPECT_EQ(Update("c"), 4);
  a_->Remote.CountHour = 8;
  a_->Remote.CountMinute = 45;
  // The countdown also carries its target, so c's file holds CountMinute 45.
  a_->Remote.RemoteControlClick(RemotePage::Countdown);
  EXPECT_EQ(IniFile(Ini("c")).readInteger("Sponsor", "CountMinute", 0), 45);
}

TEST_F(RemoteControlTest, TheReceiverCarriesOutAndAcknowledges) {
  Tavolux& b = *b_;
  // With no number waiting the receiver stays on the spectator tab.
  b.Remote.SponsorsTimerTimer();  // nothing waiting: nothing changes
  EXPECT_EQ(b.Form.OutputControl.index, SpectatorTab);
  struct Case {
    int sent, page;
  } cases[] = {{7, FinalsTab}, {-3, SpectatorTab}, {1, CommentatorTab}, {20, FinalsTab}, {4, NumberBoardTab}};
  // Out-of-range numbers are folded onto tabs: 7 and 20 show finals, -3 the spectator tab; after
  // each one the number is gone from b's file.
  for (const auto& c : cases) {
    Send(c.sent);
    b.Remote.SponsorsTimerTimer();
    EXPECT_EQ(b.Form.OutputControl.index, c.page) << c.sent;
    EXPECT_EQ(Update("b"), 99) << c.sent;
  }
  // 12 selects synchro page 2 rather than an output tab.
  Send(12);
  b.Remote.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.SynchroTabs.index, 2);
}

TEST_F(RemoteControlTest, TheCountdownCarriesItsTargetAndStaysShownInSynchro) {
  Tavolux& b = *b_;
  // In synchro the countdown still becomes the current tab, is shown, starts the clock timer and
  // takes the hour and minute that a wrote.
  b.State.ResMode = SportMode::Synchro;
  a_->Remote.CountHour = 8;
  a_->Remote.CountMinute = 45;
  a_->Remote.RemoteControlClick(RemotePage::Countdown);
  b.Remote.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.OutputControl.index, CountdownTab);
  EXPECT_TRUE(b.Displays.CountDown.visible);
  EXPECT_TRUE(b.Form.ClockTimer.isActive());
  EXPECT_EQ(b.Remote.CountHour, 8);
  EXPECT_EQ(b.Remote.CountMinute, 45);
}

TEST_F(RemoteControlTest, AReceivedCommandIsNeverSentOn) {
  // b now points back at a, yet the 12 it receives is not passed on.
  b_->Remote.RemoteLocations = {Ini("a").string(), ""};  // the two copies point at each other
  Send(12);
  b_->Remote.SponsorsTimerTimer();
  EXPECT_EQ(Update("a"), 99);
  // A page chosen on the copy itself does go out.
  b_->Form.SynchroTabs.index = 3;
  // Choosing synchro page 3 on b sends 13, just as a received 12 selects page 2: synchro page n
  // travels as 10 + n.
  SynchroTabsChange(*b_);
  EXPECT_EQ(Update("a"), 13);
}

TEST_F(RemoteControlTest, TheSponsorPageShowsThePromoPicture) {
  Tavolux& b = *b_;
  b.Remote.SponsorFile = (dir_ / "b" / "promo.jpg").string();
  // 2 is the sponsor page; without the picture file the panel caption reports it.
  Send(2);
  b.Remote.SponsorsTimerTimer();
  EXPECT_EQ(b.Form.OutputControl.index, PromoTab);
  EXPECT_EQ(b.Displays.Sponsor.SponsorPanel.caption, "file not found");
  // Any file at the path is enough for the image to be shown with that file and the caption
  // cleared; its content is not checked here.
  Write("b/promo.jpg", "picture");
  Send(2);
  b.Remote.SponsorsTimerTimer();
  EXPECT_TRUE(b.Displays.Sponsor.SponsorImage.visible);
  EXPECT_EQ(b.Displays.Sponsor.SponsorImage.file, b.Remote.SponsorFile);
  EXPECT_EQ(b.Displays.Sponsor.SponsorPanel.caption, "");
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
  // A third copy in c records raise and lower calls; the cursor timer is stopped before each
  // number, so its state shows only what that number started.
  StackingUi stacking;
  Tavolux c(dir_ / "c", stacking);
  StartUp(c);
  struct Case {
    int sent;
    bool page;
  } cases[] = {{0, true}, {1, true}, {2, true}, {6, true}, {9, true}, {-1, true}, {11, false}, {14, false}};
  // Page numbers, 6 and -1 included, end with the window sent back and the cursor timer running;
  // 11 and 14 never send it back and leave the timer stopped.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sent);
    stacking.calls.clear();
    c.Form.CursorTimer.stop();
    IniFile(Ini("c")).writeInteger("Sponsor", "Update", k.sent);
    c.Remote.SponsorsTimerTimer();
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
  // With b current the dialog opens in b's folder, and picking a's program makes the location a's
  // Resolution.ini; an empty or missing current leaves the folder to the dialog; a cancel keeps
  // the location.
  for (const int n : {1, 2}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(n) + " " + k.current);
      // A reference into RemoteLocations, so the check reads what the click left.
      std::string& location = c.Remote.RemoteLocations[static_cast<std::size_t>(n - 1)];
      location = k.current;
      picking.startedAt.clear();
      picking.pick = k.pick;
      // The click returns empty text whether a program was picked or the dialog cancelled.
      EXPECT_EQ(Click(c, "SetLocation" + std::to_string(n)), "");
      ASSERT_EQ(picking.startedAt.size(), 1u);
      EXPECT_EQ(fs::path(picking.startedAt[0]).parent_path().string(), k.folder);
      EXPECT_EQ(location, k.after);
    }
  }
}

// The service alone: what a received number shows, and a page command by
// name reaches the other copy with the countdown target.
TEST_F(RemoteControlTest, TheServiceAloneDecodesWhatItReceives) {
  OperatorUi ui;
  TSpyForm spy;
  TSponsorForm sponsor;
  std::vector<std::string> done;
  // The service is built from c's settings file and callbacks; the last four record a tab shown, a
  // synchro page, a next step and the operator window sent back.
  RemoteCopies remote(ui, spy, sponsor,
                      {Ini("c"), [](const std::string&) {}, [] {}, {},
                       [&](int tab) { done.push_back("page " + std::to_string(tab)); },
                       [&](int page) { done.push_back("synchro " + std::to_string(page)); },
                       [&] { done.push_back("next"); }, [&] { done.push_back("back"); }});
  struct Case {
    int sent;
    std::vector<std::string> done;
  } cases[] = {{-3, {"page 0", "back"}},   {5, {"page 3", "back"}},     {20, {"page 3", "back"}},
               {4, {"page 4", "back"}},    {12, {"synchro 2"}},         {14, {"next"}},
               {2, {"page 2", "back"}}};
  // -3 shows tab 0 and both 5 and 20 show tab 3; page numbers end with back while 12 and 14 do
  // not, and every number is taken from the file.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sent);
    done.clear();
    IniFile(Ini("c")).writeInteger("Sponsor", "Update", k.sent);
    remote.SponsorsTimerTimer();
    EXPECT_EQ(done, k.done);
    EXPECT_EQ(Update("c"), 99);
  }
  EXPECT_EQ(sponsor.SponsorPanel.caption, "file not found");  // the sponsor page looked for its picture

  CommandRegistry commands;
  // Registering exposes the service's actions by name; Countdown1, on F3, writes 6 to the first
  // location together with the target hour.
  remote.RegisterCommands(commands);
  remote.RemoteLocations = {Ini("b").string(), ""};
  remote.CountHour = 7;
  remote.CountMinute = 30;
  EXPECT_EQ(commands.Find("Countdown1")->shortcut, "F3");
  EXPECT_EQ(commands.Press("Countdown1"), "");
  EXPECT_EQ(Update("b"), 6);
  EXPECT_EQ(IniFile(Ini("b")).readInteger("Sponsor", "CountHour", 0), 7);
  EXPECT_EQ(commands.Press("ClearLocation1"), "");
  EXPECT_EQ(remote.RemoteLocations[0], "");
}
