// A venue's first start: the menu start's folder, the welcome form's choices,
// its demo with the real feed, and what a run without windows says.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "platform/file_age.h"
#include "tests/support/app_test_util.h"
#include "tests/support/http_peer.h"

namespace fs = std::filesystem;

namespace {

struct RecordingUi : OperatorUi {
  std::vector<std::string> messages;
  // Messages are kept instead of shown, so each test can end by requiring the list to be empty,
  // meaning no dialog was raised.
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
};

class WelcomeTest : public WorkingFolderTest {
 protected:
  // Construct, StartUp and then OpenWelcome, in that order; app_ owns the program until the test
  // ends.
  Tavolux& Start() {
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    OpenWelcome(*app_);
    return *app_;
  }
  RecordingUi ui_;
  std::unique_ptr<Tavolux> app_;
};

TEST_F(WelcomeTest, TheMenuStartsInTheLastRunsFolderElseInAFolderOfItsOwnNeverInHome) {
  // The home folder lies inside the test folder, so the real home and config are never touched.
  const fs::path home = dir_ / "home", config = home / ".config" / "tavolux", venue = dir_ / "venue";
  fs::create_directories(home);
  fs::create_directories(venue);
  struct Case {
    const char* what;
    std::string note;  // the last run's folder, as noted; empty: no note
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"first start", "", home / "Tavolux"},
      {"the last run's folder", venue.string(), venue},
      {"the home folder is never taken", home.string(), home / "Tavolux"},
      {"a folder that is gone", (dir_ / "gone").string(), home / "Tavolux"},
      {"a relative path", "venue", home / "Tavolux"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no note and no Tavolux folder, so the directory check below shows that
    // this call made the folder.
    fs::remove_all(config);
    fs::remove_all(home / "Tavolux");
    if (!c.note.empty()) {
      fs::create_directories(config);
      // The note is one line in config/last-folder holding the folder's path.
      ASSERT_TRUE(textfile::writeLines(config / "last-folder", {c.note}));
    }
    std::string error;
    EXPECT_EQ(MenuWorkingFolder(home, config, &error), c.expected) << error;
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  // Remembering the venue writes the note that the next call then follows.
  RememberWorkingFolder(config, venue);
  std::string error;
  EXPECT_EQ(MenuWorkingFolder(home, config, &error), venue);
}

TEST_F(WelcomeTest, StartAppliesTheChoicesAndAsksForWhatIsMissing) {
  // The empty test folder counts as a first start; after ShutDown it no longer does.
  ASSERT_TRUE(IsFirstStart(dir_));
  Tavolux& app = Start();
  ASSERT_TRUE(app.Welcome && app.Welcome->visible);
  // No display file yet: the window says so and stays.
  EXPECT_EQ(Click(app, "WelcomeStart"), "");
  EXPECT_TRUE(app.Welcome->visible);
  EXPECT_NE(app.Welcome->Missing.text.find("display file"), std::string::npos);

  fs::create_directories(dir_ / "Meet");
  const fs::path standings = Write("Meet/Standing.txt", "");
  for (const std::string& choice : std::vector<std::string>{"WelcomeSport=2", "WelcomeDisplayFile=" + standings.string(),
                                    "WelcomeSpectatorScreen=HDMI-2", "WelcomeSpectatorFullScreen=1"})
    EXPECT_EQ(Click(app, choice), "") << choice;
  // Sport 3 is refused with a message, so the earlier choice of sport 2 stands and gives
  // Trampoline below.
  EXPECT_NE(Click(app, "WelcomeSport=3"), "");
  EXPECT_EQ(Click(app, "WelcomeStart"), "");
  EXPECT_FALSE(app.Welcome->visible);
  EXPECT_EQ(app.ResMode(), SportMode::Trampoline);
  EXPECT_EQ(app.Form.DisplayFile.text, standings.string());
  EXPECT_EQ(app.Displays.Screens.Choice(ScreenSlot::Spectator).screen, "HDMI-2");
  EXPECT_TRUE(app.Displays.Screens.Choice(ScreenSlot::Spectator).fullScreen);
  // The window is gone, so are its buttons.
  EXPECT_EQ(Click(app, "WelcomeStart"), "the welcome window is not open");
  ShutDown(app);
  EXPECT_FALSE(IsFirstStart(dir_));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{});
}

TEST_F(WelcomeTest, TheDemoKeepsTheFolderFilesAndPlaysALiveEvent) {
  // A file the venue already has must survive the demo copy unchanged.
  Write("CountryNames.WLB", "mine\r\n");
  Tavolux& app = Start();
  ASSERT_EQ(Click(app, "WelcomeSport=1"), "");
  ASSERT_EQ(Click(app, "WelcomeTryDemo"), "");
  EXPECT_FALSE(app.Welcome->visible);
  EXPECT_EQ(Read(dir_ / "CountryNames.WLB"), "mine\r\n");
  EXPECT_TRUE(fs::exists(dir_ / "blank.gif"));
  EXPECT_TRUE(fs::exists(dir_ / "Countdown20.gif"));
  EXPECT_FALSE(fs::exists(dir_ / "Resolution.ini"));  // the program writes its own
  EXPECT_EQ(app.ResMode(), SportMode::Synchro);
  EXPECT_EQ(app.Form.DisplayFile.text, (dir_ / "Standing.txt").string());
  // The feed rewrites the standings with the synchro final.
  EXPECT_TRUE(SpinUntil([&] { return Read(dir_ / "Standing.txt").find("Synchro") != std::string::npos ||
                                     Read(dir_ / "Standing.txt").find("Team") != std::string::npos; },
                        30000))
      << Read(dir_ / "Standing.txt");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{});
}

TEST_F(WelcomeTest, WithoutWindowsAFirstStartSaysWhatIsMissingAndHowToSetIt) {
  QProcess p;
  // Runs the built program without windows in the test folder and reads what it writes to stderr.
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", {"--headless", "--working-dir", QString::fromStdString(dir_.string())});
  QByteArray said;
  ASSERT_TRUE(SpinUntil([&] {
    p.waitForReadyRead(100);
    said += p.readAllStandardError();
    // The wait ends once the program says how to stop it or exits, up to 60000 ms.
    return said.contains("Stop with Ctrl+C") || p.state() == QProcess::NotRunning;
  }, 60000));
  p.terminate();
  p.waitForFinished(60000);
  // Reads the rest of the output after stopping the program, so lines written last are also
  // checked.
  said += p.readAllStandardError();
  for (const char* how : {"First start in", "--set ResMode=", "--set DisplayFile=", "tavolux-demo-feed"})
    EXPECT_TRUE(said.contains(how)) << how << " in\n" << said.toStdString();
  // What is given on the command line is not asked for again.
  EXPECT_EQ(FirstStartAdvice(dir_, true, true), "");
  const std::string sportOnly = FirstStartAdvice(dir_, false, true);
  EXPECT_NE(sportOnly.find("--set ResMode="), std::string::npos);
  EXPECT_EQ(sportOnly.find("--set DisplayFile="), std::string::npos);
}

}  // namespace
