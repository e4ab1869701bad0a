// What the operator window says about the links, the sport's display file,
// the day's log and the questions the program asks before it acts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "app/link_status.h"
#include "app/live_overlay.h"
#include "app/screen_dump.h"
#include "app/settings_store.h"
#include "app/sport_modes.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "core/link_status.h"
#include "displays/window_layout.h"
#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/synchro_fixture.h"
#include "tests/support/trampoline_fixture.h"

namespace fs = std::filesystem;

namespace {

// Answers every question as told and counts the file dialogs offered.
struct AnsweringUi : OperatorUi {
  // Records the text and always returns true, so every message counts as acknowledged; the texts
  // stay in messages for a test to read.
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  // Records each question and returns the preset answer, so RestoreDefaultsAsksFirst can refuse
  // once, accept once and count the questions asked.
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  // The caption is recorded even on cancel, which is how a test sees that the dialog was offered;
  // an empty chosen cancels and leaves path as it was, otherwise path is overwritten with chosen.
  bool ChooseFile(const std::string& caption, const std::string&, std::string& path) override {
    dialogs.push_back(caption);
    if (chosen.empty()) return false;
    path = chosen;
    return true;
  }
  bool answer = true;
  std::string chosen;
  std::vector<std::string> messages, questions, dialogs;
};

}  // namespace

class OperatorStatusTest : public WorkingFolderTest {
 protected:
  // Builds the program over the working folder with the answering UI and runs StartUp; any
  // settings file a test needs must be written before this, as the sport-switch test does with
  // Resolution.ini.
  Tavolux& Start() {
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    return *app_;
  }
  std::string DayLogText() {
    std::string all;
    // Joins every file in the Log folder, so a test finds a line without knowing the day's file
    // name; the iteration order is unspecified, hence the checks use find rather than positions.
    for (const auto& e : fs::directory_iterator(dir_ / "Log")) all += Read(e.path());
    return all;
  }
  AnsweringUi ui_;
  std::unique_ptr<Tavolux> app_;
};

TEST_F(OperatorStatusTest, EachLinkSaysHowItStands) {
  Tavolux& app = Start();
  // With nothing connected every link reads "off" except the timer, which reads "none".
  UpdateLinkStatus(app);
  const TMainForm& f = app.Form;
  for (const Label* l : {&f.ScoreboardStatus, &f.ControllerStatus, &f.WebStatus, &f.OverlayStatus, &f.MqttStatus})
    EXPECT_EQ(l->text, "off");
  EXPECT_EQ(f.TimerStatus.text, "none");
  EXPECT_EQ(f.WebStatus.color, LinkColor(LinkLevel::Off));

  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(app.ScbLink.Connect(pty.path()));
  // UpdateLinkStatus returns true when a status text changed; the scoreboard now names the device
  // it opened.
  EXPECT_TRUE(UpdateLinkStatus(app));
  EXPECT_EQ(f.ScoreboardStatus.text, "connected (" + pty.path() + ")");
  EXPECT_EQ(f.ScoreboardStatus.color, LinkColor(LinkLevel::Good));
  // Posting switched on against a server that is not there.
  Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=1\r\nUser=judge\r\nPassword=pool-side\r\n");
  app.Form.WebPosting.checked = true;
  // The reason after "failed: " is not fixed text, so rfind at position 0 checks only the prefix.
  app.Upload->WebPostingClick();
  UpdateLinkStatus(app);
  EXPECT_EQ(f.WebStatus.text.rfind("failed: ", 0), 0u) << f.WebStatus.text;
  EXPECT_EQ(f.WebStatus.color, LinkColor(LinkLevel::Failed));
  EXPECT_FALSE(UpdateLinkStatus(app));  // nothing new

  // Each change of state is a line of the day's log.
  const std::string log = DayLogText();
  // Log lines read "status: <link>: <text>", with the links named in words rather than by their
  // field names.
  EXPECT_NE(log.find("status: scoreboard: connected (" + pty.path() + ")"), std::string::npos) << log;
  EXPECT_NE(log.find("status: web posting: failed: "), std::string::npos) << log;
  // The link is closed while the PtyPair still exists; the pair's destructor runs only at the end
  // of this body.
  app.ScbLink.Disconnect();
}

TEST_F(OperatorStatusTest, TheOverlayShowsItsAddressOrThatItsPortIsBusy) {
  Tavolux& app = Start();
  QTcpServer taken;
  // Port 0 lets the system pick a free port, which this server then holds, so StartOverlay on it
  // cannot bind and reports "port busy" at Failed level.
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  app.Feeds.StartOverlay(taken.serverPort());
  UpdateLinkStatus(app);
  EXPECT_EQ(app.Form.OverlayStatus.text, "port busy");
  EXPECT_EQ(app.Form.OverlayStatus.color, LinkColor(LinkLevel::Failed));
  // Read before close, since QTcpServer::serverPort() gives 0 once the server stops listening.
  const quint16 port = taken.serverPort();
  taken.close();
  // Starting again on the freed port succeeds, and the status becomes the overlay's loopback URL.
  app.Feeds.StartOverlay(port);
  UpdateLinkStatus(app);
  EXPECT_EQ(app.Form.OverlayStatus.text, "http://127.0.0.1:" + std::to_string(port) + "/");
}

// The field cuts a long reason; the day's log keeps it whole.
TEST_F(OperatorStatusTest, TheDaysLogHoldsAStatusWhole) {
  Tavolux& app = Start();
  const std::string reason = "cannot listen on 192.0.2.7 port 8080: The address is not available on this computer now";
  // Setting OverlayFailure directly gives UpdateLinkStatus a failure without a real socket.
  app.Feeds.OverlayFailure = reason;
  UpdateLinkStatus(app);
  // The 87-character reason is cut to its first 57 characters, ending just after "not ", so the
  // field holds "failed: " plus those 57 plus "...", 68 characters in all.
  EXPECT_EQ(app.Form.OverlayStatus.text, "failed: " + reason.substr(0, 57) + "...");
  const std::string log = DayLogText();
  // Searching with the trailing CRLF also shows that nothing follows the full reason on its line.
  EXPECT_NE(log.find("status: live overlay: failed: " + reason + "\r\n"), std::string::npos) << log;
}

TEST_F(OperatorStatusTest, MessagesAndLogLinesGoToTheDaysFile) {
  Tavolux& app = Start();
  // The carriage return inside the message becomes " | " in its log line, so each entry stays on
  // one line.
  app.Message("Could not save the settings.\rDisk full");
  app.SpyForm.AddUploadStatus("Transfer complete");
  // The spy line's leading time does not follow the "scoreboard: " prefix in the log.
  app.SpyForm.AddScbSpy("12:00:00 Scoreboard port lost (gone); reconnecting");
  // Guarded catches the handler's exception and logs "error: <name>: <what>" rather than letting
  // it leave the test.
  app.Guarded("Test", [] { throw std::runtime_error("a handler failed"); });
  const std::string log = DayLogText();
  for (const char* line : {"message: Could not save the settings. | Disk full", "upload: Transfer complete",
                           "scoreboard: Scoreboard port lost (gone); reconnecting", "error: Test: a handler failed"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(StandingsSport, EachFormatIsKnownByItsHeader) {
  StandingsBuilder diving;
  // Only the diving builder gets an explicit header; the other builders produce their lines from
  // their defaults.
  diving.Header("Final", "5", "Womens", "3 Metre", " 1", " 1");
  SynchroBuilder synchro;
  TrampolineBuilder tramp;
  TrampolineBuilder dmt;
  dmt.discipline = "DMT";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::optional<SportMode> sport;
  } cases[] = {
      {"diving", diving.lines, SportMode::Diving},
      {"synchro", synchro.Lines(), SportMode::Synchro},
      {"trampoline", tramp.Lines(), SportMode::Trampoline},
      {"double mini", dmt.Lines(), SportMode::Trampoline},
      {"one line", {"22:41:07"}, std::nullopt},
      {"empty", {}, std::nullopt},
      {"something else", {"22:41:07", "Meet report of the day"}, std::nullopt},
  };
  // Double mini maps to Trampoline like plain trampoline; a single line, no lines, or an
  // unrecognised second line all give nullopt.
  for (const Case& c : cases) EXPECT_EQ(StandingsSport(c.lines), c.sport) << c.name;
}

TEST_F(OperatorStatusTest, ASportSwitchNamesADisplayFileOfAnotherSportAndOffersTheDialog) {
  StandingsBuilder diving = SampleFinal();
  const fs::path file = Write("Standing.txt", textfile::joinLines(diving.lines));
  // Written before Start, so the display file comes from the settings read at start-up.
  Write("Resolution.ini", "[Settings]\r\nResMode=0\r\nDisplayFile=" + file.string() + "\r\n");
  Tavolux& app = Start();
  // The file holds diving, so Label1 names the sport found in brackets, the synchro screen keeps
  // waiting and the dialog is offered once; ui_.chosen is empty, so the dialog cancels.
  SportSwitchClick(app, SportMode::Synchro);
  EXPECT_EQ(app.Form.Label1.text, "Not a synchro file (diving): " + file.string());
  EXPECT_EQ(app.Displays.Synchro.CDiver.text, "Waiting for results");
  EXPECT_EQ(ui_.dialogs, std::vector<std::string>{"Display Standings File for synchro"});
  // The poll leaves the diving file alone while synchro is chosen.
  app.Poll.LastFileAge = 0;
  // LastFileAge is reset before the poll, yet both the synchro and diving screens still wait, so
  // the mismatched file reaches neither.
  app.Poll.ResultsTimerTimer();
  EXPECT_EQ(app.Displays.Synchro.CDiver.text, "Waiting for results");
  EXPECT_EQ(app.Displays.Screen.LDiver.text, "Waiting for results");

  // A synchro file chosen in the dialog is taken at once.
  SynchroBuilder synchro;
  SynchroEntry spain;
  spain.rank = " 1";
  spain.name = "SPAIN";
  spain.start = "  1";
  spain.list = "GARCIA, Ana;";
  synchro.entries.push_back(spain);
  // Now the dialog returns a one-entry synchro file, which becomes the display file and fills the
  // synchro screen at the next poll.
  ui_.chosen = Write("Synchro.txt", textfile::joinLines(synchro.Lines())).string();
  SportSwitchClick(app, SportMode::Synchro);
  EXPECT_EQ(app.Form.DisplayFile.text, ui_.chosen);
  app.Poll.ResultsTimerTimer();
  EXPECT_NE(app.Displays.Synchro.CDiver.text, "Waiting for results");

  // A missing file is said as such.
  app.Form.DisplayFile.text = (dir_ / "gone.txt").string();
  ui_.chosen.clear();
  // With a path that does not exist and the dialog cancelled, switching to diving reports the
  // missing file and leaves the diving screen waiting.
  SportSwitchClick(app, SportMode::Diving);
  EXPECT_EQ(app.Form.Label1.text, "Display file not found: " + (dir_ / "gone.txt").string());
  EXPECT_EQ(app.Displays.Screen.LDiver.text, "Waiting for results");
}

TEST_F(OperatorStatusTest, RestoreDefaultsAsksFirst) {
  Tavolux& app = Start();
  // On the spectator tab SLeft is moved from its default to 5.
  app.Form.OutputControl.index = SpectatorTab;
  app.Form.Positions.SLeft.value = 5;
  ui_.answer = false;
  RestoreDefaultsClick(app);
  EXPECT_EQ(ui_.questions.size(), 1u);
  // Refusing asks one question and changes nothing; accepting brings SLeft back to its default of
  // 801.
  EXPECT_EQ(app.Form.Positions.SLeft.value, 5);
  ui_.answer = true;
  RestoreDefaultsClick(app);
  EXPECT_EQ(app.Form.Positions.SLeft.value, 801);
}

TEST_F(OperatorStatusTest, TheDumpHoldsEveryWindowAPersonCanSee) {
  Tavolux& app = Start();
  // With index 0 the dump must report TabPanel5 visible and TabPanel9 hidden.
  app.Form.SynchroTabs.index = 0;
  app.Web.AppTitle = "7 uploads";
  app.Web.WindowCaption = "T X - 7 uploads";
  // Run first, so the dump holds status texts such as WebStatus "off".
  UpdateLinkStatus(app);
  // The dump is keyed by form class name, each form holding its controls by name with properties
  // such as text, caption, visible and grid rows.
  const QJsonObject dump = QJsonDocument::fromJson(DumpScreens(app)).object();
  for (const char* form : {"TEventSelect", "TEventSelectTramp", "TSponsorList"})
    EXPECT_TRUE(dump.contains(form)) << form;
  EXPECT_TRUE(dump["TEventSelect"].toObject()["TreeGrid2"].toObject().contains("rows"));
  const QJsonArray sponsors = dump["TSponsorList"].toObject()["SponsorGrid"].toObject()["rows"].toArray();
  ASSERT_FALSE(sponsors.isEmpty());
  // Third column of the first sponsor row.
  EXPECT_EQ(sponsors[0].toArray()[2].toString(), "JPEG Image");
  const QJsonObject main = dump["TMainForm"].toObject();
  EXPECT_TRUE(main["TabPanel5"].toObject()["visible"].toBool());
  EXPECT_FALSE(main["TabPanel9"].toObject()["visible"].toBool());
  EXPECT_EQ(main["caption"].toString(), "T X - 7 uploads");
  EXPECT_EQ(main["applicationTitle"].toString(), "7 uploads");
  EXPECT_EQ(main["WebStatus"].toObject()["text"].toString(), "off");
  // No promo picture exists in the working folder, so the sponsor panel reports it missing.
  EXPECT_EQ(dump["TSponsorForm"].toObject()["SponsorPanel"].toObject()["caption"].toString(), "file not found");
}
