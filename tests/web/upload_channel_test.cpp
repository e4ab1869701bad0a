/*
 * Drives UploadChannel against local FTP and SFTP server processes rooted in a test folder. The
 * window controls, the timers and the operator's answers are plain fixture fields. Each test
 * checks what lands on the server, the Upload Log lines, the link status texts and the state of
 * the controls. Transfers finish asynchronously, so the tests run the Qt event loop through
 * WaitFor and Settle until the channel is idle. The usual order is SetUp, which starts the server,
 * then Channel, which builds the channel, then EnablePosting, which logs in. LivePublishingTest
 * also wires LiveDataFiles to the channel to check trampoline live data when the link is lost.
 */
#include "web/upload_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/event_file_fixture.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sftp_server.h"
#include "web/live_data_files.h"

namespace fs = std::filesystem;

namespace {

// Lets the event loop run until `done` holds or 20 s have passed.
template <class F>
bool WaitFor(F done) {
  // The deadline makes a stuck condition fail the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Lets queued signals and socket events run for up to 10 ms, then sleeps briefly so the wait
    // does not spin.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The operator at the window: answers questions and fills in forms as told.
struct ScriptedUi : OperatorUi {
  // One answer serves both the yes/no questions and the confirmations. Each question text is
  // recorded in order, so a test can check how many were asked and what they said.
  bool answer = true;
  std::vector<std::string> asked;
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  std::function<void(std::vector<Field>&)> fill;
  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  // Without a fill the form counts as cancelled and nothing is changed. With one, the fill edits
  // the fields and the form counts as accepted.
  bool EditFields(const std::string&, std::vector<Field>& fields) override {
    if (!fill) return false;
    fill(fields);
    return true;
  }
};

class UploadChannelTest : public WorkingFolderTest {
 protected:
  // The server root gets diving/Generic and trampoline/Generic but no synchro folder. The chosen
  // port is stored in the options, so a server restarted from them listens where the channel's
  // settings point.
  void SetUp() override {
    WorkingFolderTest::SetUp();
    root_ = dir_ / "server";
    work_ = dir_ / "work";
    fs::create_directories(root_ / "diving" / "Generic");
    fs::create_directories(root_ / "trampoline" / "Generic");
    fs::create_directories(work_);
    serverOptions_.root = root_;
    ASSERT_TRUE(server_.start(serverOptions_));
    serverOptions_.port = server_.port();
  }

  // Replaces any earlier channel. Each link status change is appended to LinkTexts in the order it
  // is emitted.
  UploadChannel& Channel(const std::string& password = "pool-side") {
    UploadSettings s = Settings(password);
    channel_ = std::make_unique<UploadChannel>(Context(), s);
    QObject::connect(channel_.get(), &UploadChannel::linkStatusChanged,
                     [this](const WebLinkStatus& l) { LinkTexts.push_back(l.text()); });
    return *channel_;
  }
  UploadSettings Settings(const std::string& password = "pool-side") const {
    UploadSettings s;
    s.Host = "127.0.0.1";
    s.Port = server_.port();
    s.User = serverOptions_.user;
    s.Password = password;
    return s;
  }
  // Mode and Flash are read through lambdas each time they are needed, so a test may change them
  // after the channel is built. The event code is always "F3af".
  UploadContext Context() {
    return UploadContext{Log,
                    Ui,
                    WebTimer,
                    ResultsPending,
                    WebPosting,
                    Standby,
                    CloseButton,
                    Indicator,
                    work_,
                    [this] { return Mode; },
                    [this] { return Flash; },
                    [] { return std::string("F3af"); },
                    [this](const std::string& m) { Messages.push_back(m); },
                    [this](const std::string& title, const std::string& caption) {
                      Title = title;
                      Caption = caption;
                      PollRanDuringTransfer |= ResultsTimer.isActive();
                    }};
  }
  // A substring match, because log lines carry text before and after the message.
  bool Logged(const std::string& text) const {
    return std::any_of(Log.memo1.lines.begin(), Log.memo1.lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // Ticks the box as the operator does. The login completes inside the click, so Connected is
  // checked at once and the last message explains a failure.
  void EnablePosting() {
    WebPosting.checked = true;
    channel_->WebPostingClick();
    ASSERT_TRUE(channel_->Connected()) << (Messages.empty() ? "" : Messages.back());
  }
  // Until every request has its outcome (the event loop runs meanwhile).
  void Settle() { ASSERT_TRUE(WaitFor([this] { return channel_->Idle(); })); }
  // Writes the file whole into the work folder and returns its path for the upload call.
  fs::path Local(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(textfile::writeAtomic(work_ / name, bytes));
    return work_ / name;
  }

  fs::path root_, work_;
  FtpServerProcess::Options serverOptions_;
  FtpServerProcess server_;
  TSpyForm Log;
  ScriptedUi Ui;
  QTimer ResultsTimer, WebTimer;
  bool ResultsPending = false;
  CheckBox WebPosting{"Enable Web Results Posting"}, Standby{"Pause Web Posting (no event running)"};
  Button CloseButton;
  Picture Indicator;
  SportMode Mode = SportMode::Diving;
  bool Flash = false;
  std::vector<std::string> Messages;
  std::vector<std::string> LinkTexts;
  std::string Title, Caption;
  // Stays true once any completed transfer saw the poll timer running.
  bool PollRanDuringTransfer = false;  // seen as a transfer completes
  std::unique_ptr<UploadChannel> channel_;
};

}  // namespace

TEST_F(UploadChannelTest, TheOperatorsLoginEndsPausedInTheSportsGenericFolder) {
  UploadChannel& ch = Channel();
  EnablePosting();
  EXPECT_TRUE(Logged("Connection established"));
  EXPECT_TRUE(Logged("connected to 127.0.0.1"));
  EXPECT_TRUE(Logged("changed directory to diving"));
  EXPECT_TRUE(Logged("changed directory to Generic"));
  // SetupState 2 marks a login that has finished its folder walk. The channel starts paused, and
  // the close button stays disabled while posting is on.
  EXPECT_EQ(ch.SetupState, 2);
  EXPECT_TRUE(Standby.checked);
  EXPECT_TRUE(Standby.enabled);
  EXPECT_FALSE(CloseButton.enabled);
  EXPECT_TRUE(ch.UploadMenuEnabled);
  EXPECT_TRUE(WebTimer.isActive());
  EXPECT_TRUE(ch.AutoDisconnect.isActive());

  bool canClose = true;
  // Closing is refused, with one message, while posting is on.
  ch.CloseRequested(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(Messages, std::vector<std::string>{"Disable web results posting before closing"});

  WebPosting.checked = false;
  ch.WebPostingClick();
  // Switching off completes asynchronously; Settle waits until the channel is idle before the
  // disconnected state is checked.
  Settle();
  EXPECT_FALSE(ch.Connected());
  EXPECT_TRUE(CloseButton.enabled);
  EXPECT_FALSE(Standby.enabled);
  EXPECT_FALSE(ch.UploadMenuEnabled);
  canClose = true;
  ch.CloseRequested(canClose);
  EXPECT_TRUE(canClose);
}

// Outside flash mode the folder argument ("xml" here) is ignored, and every file goes to the
// sport's Generic folder. The seven transfers are counted into the title.
TEST_F(UploadChannelTest, HtmlModeIgnoresTheFolderAndCountsTheTransfers) {
  UploadChannel& ch = Channel();
  EnablePosting();
  ResultsTimer.start();
  const fs::path page = Local("Results.html", "<html>7</html>\r\n");
  for (int i = 0; i < 7; ++i) {
    // The append flag is false: each upload replaces the page.
    ch.UploadFile(page.string(), "Results.html", false, "xml");
    Settle();
  }
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>7</html>\r\n");
  // No xml folder is made, which shows that the folder argument was not used.
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "xml"));
  EXPECT_EQ(Title, "7 uploads");
  EXPECT_EQ(Caption, "T X - 7 uploads");
  EXPECT_TRUE(Logged("Uploading Results.html"));
  EXPECT_TRUE(Logged("Starting FTP transfer"));
  EXPECT_TRUE(Logged("Transfer complete"));
  EXPECT_TRUE(Logged("sent Results.html"));
  // The poll is never held for a transfer.
  EXPECT_TRUE(PollRanDuringTransfer);
  EXPECT_TRUE(ResultsTimer.isActive());
  EXPECT_FALSE(ch.TransferInProgress);
  EXPECT_FALSE(Indicator.visible);
}

// In flash mode the folder argument is resolved from where the session stands, and the session
// keeps its folder between requests, so each request walks up from the previous folder before
// going down.
TEST_F(UploadChannelTest, FlashModeWalksToTheEventsLiveFolder) {
  Mode = SportMode::Trampoline;
  Flash = true;
  UploadChannel& ch = Channel();
  EnablePosting();
  const fs::path data = Local("data.xml", "<d/>\r\n");
  const fs::path tramp = root_ / "trampoline" / "Generic";
  fs::create_directories(tramp / "live");

  // Paused: "/" is the current event's live folder, made on the way.
  ch.UploadFile(data.string(), "data.xml", false, "/");
  Settle();
  EXPECT_EQ(Read(tramp / "live" / "F3af" / "data.xml"), "<d/>\r\n");
  EXPECT_TRUE(Logged("changed directory to live"));
  EXPECT_TRUE(Logged("changed directory to F3af"));

  // Two folders below the root: back up, then into "xml".
  fs::create_directories(tramp / "xml");
  // The session stands in live/F3af, two levels below Generic, so it climbs two levels before
  // entering xml.
  ch.UploadFile(data.string(), "data.xml", false, "xml");
  Settle();
  EXPECT_EQ(Read(tramp / "xml" / "data.xml"), "<d/>\r\n");

  // Running: an event folder that is not there is not made, and the request
  // ends in the log with the folder error.
  Standby.checked = false;
  ch.UploadFile(data.string(), "data.xml", false, "live/G9zz");
  Settle();
  EXPECT_TRUE(Logged("Failed Upload: " + data.string() + ": Could not change to the folder G9zz"));
  EXPECT_FALSE(fs::exists(tramp / "live" / "G9zz"));

  // Three folders below the root: three steps up, then into the target.
  Standby.checked = true;
  fs::create_directories(tramp / "a" / "b");
  fs::create_directories(tramp / "sponsor");
  // Only a and b exist, so paused mode creates c on the way down.
  ch.UploadFile(data.string(), "data.xml", false, "a/b/c");
  Settle();
  EXPECT_EQ(Read(tramp / "a" / "b" / "c" / "data.xml"), "<d/>\r\n");
  ch.UploadFile(data.string(), "sponsor.xml", false, "sponsor");
  Settle();
  EXPECT_EQ(Read(tramp / "sponsor" / "sponsor.xml"), "<d/>\r\n");

  // A missing local file is logged and is not sent.
  ch.UploadFile((work_ / "gone.xml").string(), "gone.xml", false, "");
  Settle();
  EXPECT_TRUE(Logged("Could not find file: " + (work_ / "gone.xml").string()));
}

TEST_F(UploadChannelTest, AWrongPasswordIsOneClearMessageAndNoRetry) {
  // The login fails inside the click. The box is unticked again, and the single message omits the
  // password.
  UploadChannel& ch = Channel("not-the-password");
  WebPosting.checked = true;
  ch.WebPostingClick();
  EXPECT_FALSE(ch.Connected());
  EXPECT_FALSE(WebPosting.checked);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("check the user name and password"), std::string::npos);
  EXPECT_EQ(Messages[0].find("not-the-password"), std::string::npos);
  ResultsPending = true;
  // With posting off, a web timer tick does not log in again, even with results pending.
  ch.WebTimerTimer();  // posting is off: nothing is tried again
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(UploadChannelTest, ALostServerIsReconnectedAndTheNextUploadArrives) {
  UploadChannel& ch = Channel();
  EnablePosting();
  Standby.checked = false;
  const fs::path page = Local("Results.html", "<html>one</html>\r\n");
  // The server goes away after login, so the upload finds the connection dead.
  server_.stop();
  ch.UploadFile(page.string(), "Results.html", false, "");
  // The request is kept in the queue instead of failing, and the link is dropped.
  ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Queued() == 1; }));
  EXPECT_TRUE(Logged("kept for the next login: Results.html"));
  EXPECT_FALSE(Logged("Failed Upload"));
  // The web timer keeps running and the box stays ticked, so the next tick can retry.
  EXPECT_TRUE(WebTimer.isActive());
  EXPECT_TRUE(WebPosting.checked);
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html"));

  // Restarts on the same port from the stored options.
  ASSERT_TRUE(server_.start(serverOptions_));
  // The file changes before the retry, and the retry sends what is on disk then, so the queue
  // holds a path and not the old bytes.
  Local("Results.html", "<html>two</html>\r\n");
  ch.WebTimerTimer();  // reconnects, back in diving/Generic, and sends what waited
  ASSERT_TRUE(ch.Connected());
  Settle();
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>two</html>\r\n");
  EXPECT_TRUE(Messages.empty());
}

// The last page of an event fails in the web timer's tick while the server
// is away; no result follows, yet the page reaches the server once it is back.
TEST_F(UploadChannelTest, ALivePageTheServerMissedIsSentWhenItIsBack) {
  UploadChannel& ch = Channel();
  EnablePosting();
  Standby.checked = false;
  Local("Results.html", "<html>final</html>\r\n");
  // A tick with results pending sends the live page.
  ResultsPending = true;
  server_.stop();
  ch.WebTimerTimer();
  ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Queued() == 1; }));
  EXPECT_TRUE(Logged("kept for the next login: Results.html"));
  // The pending flag stays set while the page is only queued.
  EXPECT_TRUE(ResultsPending);
  ASSERT_TRUE(server_.start(serverOptions_));
  // Up to three ticks are allowed for the reconnect and the send. The loop stops as soon as the
  // page is on the server.
  for (int tick = 0; tick < 3 && !fs::exists(root_ / "diving" / "Generic" / "Results.html"); ++tick) {
    ch.WebTimerTimer();
    Settle();
  }
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>final</html>\r\n");
}

TEST_F(UploadChannelTest, PostingSwitchedOnBeforeTheStartRunsUnpaused) {
  UploadChannel& ch = Channel();
  Local("Results.html", "<html>start</html>\r\n");
  WebPosting.checked = true;
  Standby.checked = false;
  // Applying the start state with the box already ticked logs in and keeps the unpaused choice.
  // The live page then goes up.
  ch.ApplyStartState();
  ASSERT_TRUE(ch.Connected());
  Settle();
  EXPECT_FALSE(Standby.checked);
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>start</html>\r\n");
}

TEST_F(UploadChannelTest, PausedChannelKeepsTheLineAliveWithBlankGif) {
  UploadChannel& ch = Channel();
  EnablePosting();
  ResultsPending = true;
  // Stopping the auto-disconnect timer stands for its quiet period having run out. The next paused
  // tick with results pending then sends blank.gif to keep the line open.
  ch.AutoDisconnect.stop();  // the 110 s of quiet are over
  ch.WebTimerTimer();
  // Without blank.gif in the work folder the keep-alive is only logged.
  EXPECT_TRUE(Logged("Could not find blank.gif. Keep Alive impossible"));
  Local("blank.gif", "GIF89a");
  ResultsPending = true;
  ch.AutoDisconnect.stop();
  ch.WebTimerTimer();
  Settle();
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "blank.gif"), "GIF89a");
  EXPECT_TRUE(Logged("Keep Alive"));
  // A keep-alive that is sent clears the pending flag.
  EXPECT_FALSE(ResultsPending);
}

TEST_F(UploadChannelTest, TheDomainFolderIsTakenOutOnlyForTheAlternateHost) {
  UploadChannel& ch = Channel();
  (void)ch;
  // The leading domain folder is removed only when the web host equals the alternate host and the
  // path starts with that folder. Otherwise the path is returned unchanged.
  struct Case {
    std::string web, alt, domain, in, out;
  };
  const Case cases[] = {
      {"alt.test", "alt.test", "venue.test", "/venue.test/diving/Generic", "/diving/Generic"},
      {"www.test", "alt.test", "venue.test", "/venue.test/diving/Generic", "/venue.test/diving/Generic"},
      {"alt.test", "alt.test", "venue.test", "/diving/Generic", "/diving/Generic"},
  };
  for (const Case& c : cases) {
    UploadSettings s;
    s.WebHost = c.web;
    s.AlternateHost = c.alt;
    s.DomainFolder = c.domain;
    // This context has no titles callback, and mode and event code are fixed. NormalisePath needs
    // only the settings.
    UploadContext ctx{Log, Ui, WebTimer, ResultsPending, WebPosting, Standby, CloseButton, Indicator,
                      work_, [] { return SportMode::Diving; }, [] { return false; }, [] { return std::string(); },
                      [](const std::string&) {}, nullptr};
    UploadChannel other(ctx, s);
    EXPECT_EQ(other.NormalisePath(c.in), c.out) << c.in;
  }
}

// An empty server at the first login: one question that names the server
// and the folder and how to fix it; Yes makes the folder, No leaves posting off.
TEST_F(UploadChannelTest, AMissingSportFolderIsOfferedToBeMade) {
  // The server root was made with no synchro folder, so the login's walk finds none.
  Mode = SportMode::Synchro;  // the server has no "synchro" folder
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    UploadChannel& ch = Channel();
    // Both rounds share the fixture's UI, so the recorded questions are cleared first.
    Ui.asked.clear();
    Ui.answer = yes;
    WebPosting.checked = true;
    ch.WebPostingClick();
    // The login asks exactly once. The question names the server, the folder and how to create it
    // by hand.
    ASSERT_EQ(Ui.asked.size(), 1u);
    EXPECT_NE(Ui.asked[0].find("127.0.0.1"), std::string::npos) << Ui.asked[0];
    EXPECT_NE(Ui.asked[0].find("\"synchro/Generic\""), std::string::npos) << Ui.asked[0];
    EXPECT_NE(Ui.asked[0].find("create it on the server yourself"), std::string::npos) << Ui.asked[0];
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(ch.Connected(), yes);
    EXPECT_EQ(WebPosting.checked, yes);
    EXPECT_EQ(ch.UploadMenuEnabled, yes);
    EXPECT_EQ(fs::is_directory(root_ / "synchro" / "Generic"), yes);
    // SetupState reaches 2 after either answer.
    EXPECT_EQ(ch.SetupState, 2);
    // The question and its answer are in the log.
    EXPECT_TRUE(Logged(Ui.asked[0] + (yes ? " -> Yes" : " -> No")));
    if (!yes) {
      EXPECT_TRUE(CloseButton.enabled);
      EXPECT_EQ(ch.Link().state, WebLinkState::Failed);
      // Builders calling in now are skipped quietly.
      ch.UploadFile(Local("QVNTV.html", "x").string(), "QVNTV.html", false, "");
      EXPECT_FALSE(fs::exists(root_ / "QVNTV.html"));
      continue;
    }
    EXPECT_TRUE(Logged("created folder synchro/Generic on 127.0.0.1"));
    ch.UploadFile(Local("QVNTV.html", "<p>tv</p>").string(), "QVNTV.html", false, "");
    Settle();
    EXPECT_EQ(Read(root_ / "synchro" / "Generic" / "QVNTV.html"), "<p>tv</p>");
  }
}

// Without windows nobody answers: the folder is made and the log says so.
TEST_F(UploadChannelTest, WithoutWindowsAMissingFolderIsMadeAndLogged) {
  fs::remove_all(root_ / "diving" / "Generic");
  // The base OperatorUi stands for a run with no windows. The missing folder is still created and
  // logged, with no message.
  OperatorUi headless;
  UploadContext c = Context();
  UploadChannel ch(UploadContext{c.Log, headless, c.WebTimer, c.ResultsPending, c.WebPosting,
                                 c.Standby, c.CloseButton, c.UploadIndicator, c.WorkingFolder, c.Mode, c.Flash,
                                 c.EventCode, c.Message, c.Titles},
                   Settings());
  WebPosting.checked = true;
  ch.WebPostingClick();
  ASSERT_TRUE(ch.Connected());
  EXPECT_TRUE(fs::is_directory(root_ / "diving" / "Generic"));
  EXPECT_TRUE(Logged("created folder diving/Generic on 127.0.0.1"));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(UploadChannelTest, ADroppedFileGoesToTheLiveFolderAfterTheOperatorsOk) {
  Mode = SportMode::Trampoline;
  Flash = true;
  UploadChannel& ch = Channel();
  EnablePosting();
  const fs::path tramp = root_ / "trampoline" / "Generic";
  fs::create_directories(tramp / "live");
  const fs::path flyer = Local("flyer.pdf", "%PDF\r\n");

  // Two files at once give one message and no question.
  ch.FilesDropped({flyer.string(), flyer.string()});
  EXPECT_EQ(Messages, std::vector<std::string>{"Can only upload one file at a time."});
  EXPECT_TRUE(Ui.asked.empty());

  ch.FilesDropped({(work_ / "gone.pdf").string()});
  // The message separates its text from the path with a carriage return.
  EXPECT_EQ(Messages.back(), "Could not find file\r" + (work_ / "gone.pdf").string());

  Ui.answer = false;
  // Refusing the confirmation leaves the server untouched.
  ch.FilesDropped({flyer.string()});
  EXPECT_EQ(Ui.asked, std::vector<std::string>{"Press OK to upload file\r" + flyer.string()});
  EXPECT_FALSE(fs::exists(tramp / "live" / "F3af" / "flyer.pdf"));

  Ui.answer = true;
  // Once confirmed, the dropped file follows the flash-mode rule for an empty folder while paused:
  // the current event's live folder.
  ch.FilesDropped({flyer.string()});
  Settle();
  EXPECT_EQ(Read(tramp / "live" / "F3af" / "flyer.pdf"), "%PDF\r\n");
}

TEST_F(UploadChannelTest, TheSettingsFormSavesUploadIniAndRefusesABadPort) {
  UploadChannel& ch = Channel();
  // The form saves to upload.ini in the work folder and reloads it from there.
  ch.LoadSettings = [this] { return LoadUploadSettings(work_); };
  const auto set = [](std::vector<OperatorUi::Field>& fields, const std::string& label, const std::string& value) {
    for (auto& f : fields)
      if (f.label == label) f.value = value;
  };
  // Fields are matched by their label text. Blanks around the host are trimmed, blanks inside the
  // password are kept, and the protocol is upper-cased. Passive mode is on when the form leaves it
  // unchanged.
  Ui.fill = [&](std::vector<OperatorUi::Field>& fields) {
    set(fields, "FTP host", " results.venue.test ");
    set(fields, "Port (21 FTP, 22 SFTP)", "2121");
    set(fields, "Password (or key passphrase)", "secret with blanks");
    set(fields, "Protocol", "ftps");
  };
  ch.EditSettings();
  UploadSettings saved = LoadUploadSettings(work_);
  EXPECT_EQ(saved.Host, "results.venue.test");
  EXPECT_EQ(saved.Port, 2121);
  EXPECT_EQ(saved.Password, "secret with blanks");
  EXPECT_EQ(saved.Protocol, "FTPS");
  EXPECT_TRUE(saved.Passive);
  EXPECT_EQ(ch.FtpHost(), "results.venue.test");  // what the shutdown records
  EXPECT_TRUE(Messages.empty());

  // A port outside 1 to 65535, with letters, or empty gives the message, and the saved file keeps
  // the earlier host.
  for (const char* port : {"0", "65536", "21a", ""}) {
    SCOPED_TRACE(port);
    Ui.fill = [&](std::vector<OperatorUi::Field>& fields) {
      set(fields, "FTP host", "other.test");
      set(fields, "Port (21 FTP, 22 SFTP)", port);
    };
    ch.EditSettings();
    EXPECT_NE(Messages.back().find("Port must be a number from 1 to 65535"), std::string::npos);
    EXPECT_EQ(LoadUploadSettings(work_).Host, "results.venue.test");
  }
}


// The web status field's words, in the order the operator sees them: a
// lost server says "reconnecting ..." and the link comes back to "publishing".
TEST_F(UploadChannelTest, TheLinkStatusFollowsEveryChange) {
  UploadChannel& ch = Channel();
  EnablePosting();
  EXPECT_EQ(ch.Link().text(), "connected, paused");
  const fs::path page = Local("Results.html", "<html>1</html>\r\n");
  Standby.checked = false;
  // The Standby click, now unpaused, sends the live page.
  ch.StandbyClick();  // the live page goes up
  Settle();
  EXPECT_EQ(ch.Link().text(), "publishing, 1 uploads");

  server_.stop();
  WebTimer.start();
  ch.UploadFile(page.string(), "Results.html", false, "");
  // While the request waits, the state is Reconnecting, and its text has no carriage return, so it
  // fits in one status line.
  ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Queued() == 1; }));  // kept for the next login
  EXPECT_EQ(ch.Link().state, WebLinkState::Reconnecting);
  EXPECT_EQ(ch.Link().text().find("\r"), std::string::npos);
  ASSERT_TRUE(server_.start(serverOptions_));
  ch.WebTimerTimer();  // reconnects and sends what waited
  Settle();
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>1</html>\r\n");
  // The upload count carries across the reconnect.
  EXPECT_EQ(ch.Link().text(), "publishing, 2 uploads");
  WebPosting.checked = false;
  ch.WebPostingClick();

  std::string seen;
  for (const std::string& t : LinkTexts) seen += t + " | ";
  SCOPED_TRACE(seen);
  // The sequence is: login, pause, unpause, first upload, the lost link, the new login, the queued
  // upload, then off.
  ASSERT_GE(LinkTexts.size(), 8u);
  EXPECT_EQ(LinkTexts[0], "connecting");
  EXPECT_EQ(LinkTexts[1], "connected, paused");
  EXPECT_EQ(LinkTexts[2], "publishing, 0 uploads");
  EXPECT_EQ(LinkTexts[3], "publishing, 1 uploads");
  EXPECT_EQ(LinkTexts[4].rfind("reconnecting (next try in ", 0), 0u) << LinkTexts[4];
  EXPECT_EQ(LinkTexts[5], "connecting");
  EXPECT_EQ(LinkTexts[6], "publishing, 1 uploads");
  EXPECT_EQ(LinkTexts[7], "publishing, 2 uploads");
  EXPECT_EQ(LinkTexts.back(), "off");
}

// A request made while a transfer runs (a menu command during a slow
// upload) is sent after it, in order, never dropped.
TEST_F(UploadChannelTest, ARequestDuringATransferIsSentAfterIt) {
  server_.stop();
  // A read limit set on the server slows the 300 KiB upload, so the timer fires while it is still
  // running.
  serverOptions_.readLimit = 100 * 1024;
  ASSERT_TRUE(server_.start(serverOptions_));
  UploadChannel& ch = Channel();
  EnablePosting();
  const fs::path big = Local("Results.html", std::string(300 * 1024, 'r'));
  const fs::path table = Local("timetable.html", "<table/>");
  const fs::path heads = Local("headings.html", "<h1/>");
  UploadSettings next = Settings();
  next.WebHost = "live.venue.test";
  bool settingsWaited = false;
  // Fires while the large transfer runs: two more uploads are queued and new settings are offered.
  QTimer::singleShot(50, [&] {
    ch.UploadFile(table.string(), "timetable.html", false, "");
    ch.UploadFile(heads.string(), "headings.html", false, "");
    // The worker reads the options now: new settings wait for its end.
    ch.UseSettings(next);
    settingsWaited = ch.Settings().WebHost.empty();
  });
  ch.UploadFile(big.string(), "Results.html", false, "");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "diving" / "Generic" / "headings.html"); }));
  Settle();
  EXPECT_TRUE(settingsWaited);
  // The waiting settings are applied once the transfer ends.
  EXPECT_EQ(ch.Settings().WebHost, "live.venue.test");
  EXPECT_EQ(fs::file_size(root_ / "diving" / "Generic" / "Results.html"), 300u * 1024u);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(root_ / "diving" / "Generic" / "headings.html"); }));
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "timetable.html"), "<table/>");
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "headings.html"), "<h1/>");
  EXPECT_EQ(ch.Queued(), 0u);
  // The two queued requests are sent after the large one, none are dropped, and the queue ends
  // empty.
  EXPECT_EQ(Title, "3 uploads");
}

// A server that will not rename onto an existing name: every republish
// still arrives whole and no temporary file is left.
TEST_F(UploadChannelTest, AServerThatKeepsExistingNamesStillGetsEveryRepublish) {
  server_.stop();
  // This server refuses to rename a file onto a name that already exists. Uploads go through a
  // ".part" temporary and are renamed onto the real name, so each republish must get past the
  // existing file.
  serverOptions_.renameOver = false;
  ASSERT_TRUE(server_.start(serverOptions_));
  UploadChannel& ch = Channel();
  EnablePosting();
  const fs::path generic = root_ / "diving" / "Generic";
  for (const char* text : {"<p>1</p>", "<p>2</p>", "<p>3</p>"}) {
    SCOPED_TRACE(text);
    ch.UploadFile(Local("Results.html", text).string(), "Results.html", false, "");
    Settle();
    EXPECT_EQ(Read(generic / "Results.html"), text);
    // No temporary is left after any of the three uploads.
    EXPECT_FALSE(fs::exists(generic / "Results.html.part"));
  }
  EXPECT_FALSE(Logged("Failed Upload"));
  EXPECT_EQ(Title, "3 uploads");
}

namespace {

// The athletes of the event as data.xml lists them.
constexpr const char* kSecond = "<d_order>2</d_order>";
// Present in data.xml only when the event has a second or third athlete, so a match shows which
// build of the event file was published.
constexpr const char* kThird = "<d_order>3</d_order>";

// The trampoline live data wired to the channel as the program wires it,
// against the real server: display files in meet/ (slot 1 may be empty).
class LivePublishingTest : public UploadChannelTest {
 protected:
  // The event F+TR_SEN publishes to live/f_tr_sen on the server, so that folder and xml are
  // created beforehand. Only display slot 2 names a file; slot 1 is left empty.
  void SetUp() override {
    UploadChannelTest::SetUp();
    Mode = SportMode::Trampoline;
    Flash = true;
    fs::create_directories(work_ / "meet");
    fs::create_directories(root_ / "trampoline" / "Generic" / "live" / "f_tr_sen");
    fs::create_directories(root_ / "trampoline" / "Generic" / "xml");
    DisplayFiles = {"", "", (work_ / "meet" / "display.txt").string(), ""};
    Event(2);
  }
  // Rewrites the event file with the given number of athletes, each with two empty rounds, so the
  // next build publishes a different data.xml.
  void Event(int performers) {
    TrampolineEventSpec e;
    for (int p = 1; p <= performers; ++p) {
      EventPerformerSpec a;
      a.name = "Athlete " + std::to_string(p);
      a.rounds = {EventRoundSpec{}, EventRoundSpec{}};
      e.performers.push_back(a);
    }
    textfile::writeLines(work_ / "meet" / "F+TR_SEN.evt", e.Lines());
  }
  // The callbacks read fixture fields, and publish through the channel's UploadFile as requested.
  // The channel's rebuild hook rebuilds from the display files for slot 1 and the event code F3af.
  LiveDataFiles& Files() {
    files_ = std::make_unique<LiveDataFiles>(LiveDataContext{
        Log, Controls, Standby, TempLabel, Grid, work_, [this] { return Mode; },
        [this](int slot) { return slot < static_cast<int>(DisplayFiles.size()) ? DisplayFiles[slot] : ""; },
        [this] { return Standings; }, [] { return LiveValues{}; }, [] { return std::vector<PerformerScores>{}; },
        [](const std::string&) { return 0; }, [this] { return channel_->Accepting(); },
        [this](const std::string& m) { Messages.push_back(m); }, [] { return std::string("Women Trampoline"); },
        [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
          channel_->UploadFile(local, remote, append, folder);
        },
        nullptr, [] { return fs::path(); }});
    // Needs the channel to exist, so Channel must be called before Files.
    channel_->RebuildLiveData = [this] { files_->RebuildFromDisplayFiles(1, "F3af"); };
    return *files_;
  }
  // Running, then the server goes and an upload finds it gone.
  void LoseTheServer(UploadChannel& ch) {
    server_.stop();
    ch.UploadFile(Local("blank.gif", "GIF89a").string(), "blank.gif", false, "");
    // The upload is kept in the queue, so the channel is disconnected but not idle, with one
    // request waiting.
    ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Idle() == false && ch.Queued() == 1; }));
  }
  fs::path Live(const std::string& name) const { return root_ / "trampoline" / "Generic" / "live" / "f_tr_sen" / name; }

  ResultsControls Controls;
  Label TempLabel;
  StringGrid Grid;
  // Display files 1-3 by slot: the event's file is in slot 2, slot 1 is empty.
  std::vector<std::string> DisplayFiles;
  // One standings line: a time, then the event's file name, from which the live folder is found.
  std::vector<std::string> Standings{"12:00:01  F+TR_SEN.txt"};
  std::unique_ptr<LiveDataFiles> files_;
};

}  // namespace

// With the link lost and posting running, a build keeps the web timer and
// the poll running, so the link is retried and the score arrives.
TEST_F(LivePublishingTest, ABuildWithoutTheLinkKeepsTheTimersAndTheScoreArrivesLater) {
  UploadChannel& ch = Channel();
  ch.MainLiveFile = "data.xml";
  LiveDataFiles& files = Files();
  EnablePosting();
  Standby.checked = false;
  WebTimer.start(5000);
  // The first build walks the session into the event's live folder.
  files.BuildWebResultsTrampoline(1, "F3af", 2);  // the session stands in the live folder
  Settle();
  LoseTheServer(ch);
  // The poll timer is stopped, as it is during a poll's run, to show that a build with the link
  // lost leaves it to the channel to keep the web timer going.
  ResultsTimer.stop();  // as the poll holds it during its run
  Event(3);
  files.BuildWebResultsTrampoline(1, "F3af", 2);
  EXPECT_TRUE(WebTimer.isActive());
  // The local data.xml is rebuilt for the third athlete even though it cannot be sent.
  EXPECT_NE(Read(work_ / "data.xml").find(kThird), std::string::npos);

  ASSERT_TRUE(server_.start(serverOptions_));
  ch.WebTimerTimer();  // reconnects and sends what waited
  ASSERT_TRUE(ch.Connected());
  Settle();
  // After the reconnect the server copy matches the latest local build.
  EXPECT_EQ(Read(Live("data.xml")), Read(work_ / "data.xml"));
  EXPECT_TRUE(WebTimer.isActive());
}

// The server dies between two builds: the folder walk of admin.xml fails,
// yet lastfour.xml and data.xml are written locally.
TEST_F(LivePublishingTest, AFailedUploadNeverStopsTheLocalBuild) {
  UploadChannel& ch = Channel();
  LiveDataFiles& files = Files();
  EnablePosting();
  Standby.checked = false;
  ResultsTimer.start(1000);
  WebTimer.start(5000);
  files.BuildWebResultsTrampoline(1, "F3af", 2);
  Settle();
  EXPECT_NE(Read(Live("data.xml")).find(kSecond), std::string::npos);
  // The channel only finds out when the build's first upload fails.
  server_.stop();  // not yet noticed
  Event(3);
  ASSERT_TRUE(textfile::writeAtomic(work_ / "lastfour.xml", "old"));
  // The failed folder walk must not throw out of the build, because the remaining local files are
  // written after it.
  EXPECT_NO_THROW(files.BuildWebResultsTrampoline(1, "F3af", 2));
  ASSERT_TRUE(WaitFor([&] { return !ch.Connected(); }));
  EXPECT_NE(Read(work_ / "data.xml").find(kThird), std::string::npos);
  EXPECT_NE(Read(work_ / "lastfour.xml"), "old");
  EXPECT_FALSE(ch.Connected());
  // Both timers are still running after the failure.
  EXPECT_TRUE(ResultsTimer.isActive());
  EXPECT_TRUE(WebTimer.isActive());
}

// Un-pausing while the link is lost: the display windows keep updating.
TEST_F(LivePublishingTest, UnpausingWithoutTheLinkKeepsThePollRunning) {
  UploadChannel& ch = Channel();
  Files();
  EnablePosting();
  LoseTheServer(ch);
  ResultsTimer.start(1000);
  WebTimer.start(5000);
  Standby.checked = false;
  // Leaving the pause while disconnected must not stop the poll, because the display windows
  // depend on it.
  ch.StandbyClick();
  EXPECT_TRUE(ResultsTimer.isActive());
  EXPECT_TRUE(WebTimer.isActive());
}

// The pause ends with display file 1 empty: the live data is rebuilt from
// the display file that names the event, not re-sent stale.
TEST_F(LivePublishingTest, ThePauseRebuildReadsEachDisplayFile) {
  UploadChannel& ch = Channel();
  Files();
  EnablePosting();
  // Ending the pause must replace this stale file, not send it.
  ASSERT_TRUE(textfile::writeAtomic(work_ / "data.xml", "stale"));
  Standby.checked = false;
  ch.StandbyClick();
  Settle();
  // The rebuild found the event through display slot 2, because slot 1 is empty.
  EXPECT_NE(Read(work_ / "data.xml").find(kSecond), std::string::npos);
  EXPECT_EQ(Read(Live("data.xml")), Read(work_ / "data.xml"));
}

// A live folder code from the standings file stays one folder inside the
// site, and a name with a line break never becomes a second FTP command.
TEST_F(LivePublishingTest, TheLiveFolderCodeNeverLeavesTheSite) {
  UploadChannel& ch = Channel();
  LiveDataFiles& files = Files();
  EnablePosting();
  fs::create_directories(work_ / "a" / "b" / "c");
  DisplayFiles[2] = (work_ / "a" / "b" / "c" / "display.txt").string();
  fs::copy_file(work_ / "meet" / "F+TR_SEN.evt", work_ / "outside.evt");
  // The standings name a file three folders up. The build still writes data.xml locally and
  // creates no folder outside the sport's site.
  Standings = {"12:00:01  ../../../outside.evt"};
  Standby.checked = false;
  EXPECT_NO_THROW(files.BuildWebResultsTrampoline(1, "F3af", 2));
  Settle();
  EXPECT_TRUE(fs::exists(work_ / "data.xml"));
  EXPECT_FALSE(fs::exists(root_ / "outside"));
  EXPECT_FALSE(fs::exists(root_ / "trampoline" / "outside"));

  // Paused, the walk makes the event folder: its name never carries a command.
  Standby.checked = true;
  ASSERT_TRUE(textfile::writeAtomic(root_ / "trampoline" / "Generic" / "live" / "data.xml", "kept"));
  // The folder text carries a line break and a second command. The walk stops at "a", so the rest
  // is never sent and the server's data.xml is kept.
  ch.UploadFile(Local("x.xml", "x").string(), "x.xml", false, "live/a\r\nDELE data.xml");
  Settle();
  EXPECT_TRUE(Logged("Failed Upload: " + (work_ / "x.xml").string() + ": Could not change to the folder a"));
  EXPECT_EQ(Read(root_ / "trampoline" / "Generic" / "live" / "data.xml"), "kept");
  // A refused folder fails only that request; the link stays up.
  EXPECT_TRUE(ch.Connected());
}

// The same channel over SFTP: the operator's login ends in the sport's
// Generic folder (made on the way when missing) and the live page arrives;
// the server killed and back, the next tick reconnects and publishes.
TEST_F(UploadChannelTest, SftpPublishesLikeFtp) {
  SftpServerProcess sshd;
  const fs::path sroot = dir_ / "sftp";
  fs::create_directories(sroot);
  ASSERT_TRUE(sshd.start(sroot));
  UploadSettings s;
  s.Host = "127.0.0.1";
  s.Port = sshd.port();
  s.User = sshd.user();
  s.Protocol = "SFTP";
  // The login uses a key file whose passphrase goes in the password field. The server's host key
  // is checked against the pinned fingerprint.
  s.KeyFile = sshd.clientKey();
  s.Password = SftpServerProcess::kPassphrase;
  s.HostKeySHA256 = sshd.fingerprint();
  channel_ = std::make_unique<UploadChannel>(Context(), s);
  UploadChannel& ch = *channel_;
  EnablePosting();
  // The empty SFTP root gets diving/Generic during login, because the scripted UI answers yes.
  EXPECT_TRUE(Logged("created folder diving/Generic on 127.0.0.1"));
  Local("Results.html", "<p>1</p>");
  Standby.checked = false;
  ch.StandbyClick();  // the live page goes up
  Settle();
  EXPECT_EQ(Read(sroot / "diving" / "Generic" / "Results.html"), "<p>1</p>");

  sshd.stop();
  ch.UploadFile(Local("Results.html", "<p>2</p>").string(), "Results.html", false, "");
  ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Queued() == 1; }));  // kept for the next login
  EXPECT_EQ(ch.Link().state, WebLinkState::Reconnecting);
  ASSERT_TRUE(sshd.start(sroot));
  ch.WebTimerTimer();  // reconnects, back in diving/Generic, and sends what waited
  ASSERT_TRUE(ch.Connected());
  Settle();
  EXPECT_EQ(Read(sroot / "diving" / "Generic" / "Results.html"), "<p>2</p>");
  // The count carries across the reconnect, as over FTP.
  EXPECT_EQ(ch.Link().text(), "publishing, 2 uploads");
}

// What the operator sees against servers that misbehave: every request ends
// in the Upload Log once (sent, kept, failed with its reason), the status
// says what is true, nothing reaches stdout, and switching posting off
// during a slow transfer closes the link at once.
TEST_F(UploadChannelTest, EveryRequestEndsInTheLogAndTheStatusIsTrue) {
  const fs::path generic = root_ / "diving" / "Generic";
  // Counts log lines ending in "sent" and the name, so each successful upload is counted once.
  const auto sentLines = [this](const std::string& name) {
    return std::count_if(Log.memo1.lines.begin(), Log.memo1.lines.end(),
                         [&](const std::string& l) { return l.ends_with("  sent " + name); });
  };
  struct Case {
    const char* what;
    std::function<void(FtpServerProcess::Options&)> server;
    std::function<void(UploadChannel&)> run;
  };
  // Each case gets a server built from fresh options plus its own changes, an empty Generic folder
  // and an empty log.
  const std::vector<Case> cases{
      {"a temporary left by a broken put, on a server that keeps names",
       [&](FtpServerProcess::Options& o) {
         o.renameOver = false;
         // An old page and a half-written temporary are left as if a put broke midway. The next
         // uploads must clear the temporary and still replace the page.
         ASSERT_TRUE(textfile::writeAtomic(generic / "Results.html", "old"));
         ASSERT_TRUE(textfile::writeAtomic(generic / "Results.html.part", "half"));
       },
       [&](UploadChannel& ch) {
         for (const char* text : {"<p>1</p>", "<p>2</p>"}) {
           ch.UploadFile(Local("Results.html", text).string(), "Results.html", false, "");
           Settle();
           EXPECT_EQ(Read(generic / "Results.html"), text);
         }
         EXPECT_FALSE(fs::exists(generic / "Results.html.part"));
         EXPECT_EQ(sentLines("Results.html"), 2);
         EXPECT_EQ(ch.Link().text(), "publishing, 2 uploads");
       }},
      {"a server that refuses every write",
       [](FtpServerProcess::Options& o) { o.refuseStore = true; },
       [&](UploadChannel& ch) {
         const fs::path page = Local("Results.html", "<p>1</p>");
         for (int n = 1; n <= 2; ++n) {
           ch.UploadFile(page.string(), "Results.html", false, "");
           Settle();
           EXPECT_EQ(ch.Link().state, WebLinkState::Failing);
           EXPECT_EQ(ch.Link().text().rfind("failing: ", 0), 0u) << ch.Link().text();
           EXPECT_NE(ch.Link().text().find("(" + std::to_string(n) + " refused)"), std::string::npos)
               << ch.Link().text();
         }
         EXPECT_TRUE(Logged("Failed Upload: " + page.string() + ": "));
         EXPECT_EQ(sentLines("Results.html"), 0);
         EXPECT_TRUE(ch.Connected());
         // No transfer succeeded, so the titles callback was never called.
         EXPECT_EQ(Title, "");
       }},
      {"a site with no room for the file",
       [](FtpServerProcess::Options& o) { o.maxStoreBytes = 64; },
       [&](UploadChannel& ch) {
         ch.UploadFile(Local("Results.html", std::string(4096, 'x')).string(), "Results.html", false, "");
         Settle();
         EXPECT_EQ(ch.Link().text().rfind("failing: ", 0), 0u) << ch.Link().text();
         EXPECT_FALSE(fs::exists(generic / "Results.html"));
         ch.UploadFile(Local("Results.html", "<p>small</p>").string(), "Results.html", false, "");
         Settle();
         EXPECT_EQ(Read(generic / "Results.html"), "<p>small</p>");
         EXPECT_EQ(ch.Link().text(), "publishing, 1 uploads");
       }},
      {"a server killed and started again",
       [](FtpServerProcess::Options&) {},
       [&](UploadChannel& ch) {
         server_.stop();
         WebTimer.start();
         ch.UploadFile(Local("Results.html", "<p>1</p>").string(), "Results.html", false, "");
         ASSERT_TRUE(WaitFor([&] { return !ch.Connected() && ch.Queued() == 1; }));
         // While the link is down, requests pile up in the queue. The newer Results.html replaces
         // the queued one of the same name, so three requests wait and Results.html is sent once
         // with its newest content.
         ch.UploadFile(Local("timetable.html", "<table/>").string(), "timetable.html", false, "");
         ch.UploadFile(Local("ResultsHeader.html", "<h1/>").string(), "ResultsHeader.html", false, "");
         ch.UploadFile(Local("Results.html", "<p>2</p>").string(), "Results.html", false, "");
         EXPECT_EQ(ch.Queued(), 3u);
         EXPECT_EQ(ch.Link().state, WebLinkState::Reconnecting);
         ASSERT_TRUE(server_.start(serverOptions_));
         ch.WebTimerTimer();
         Settle();
         EXPECT_EQ(Read(generic / "Results.html"), "<p>2</p>");
         EXPECT_EQ(Read(generic / "timetable.html"), "<table/>");
         EXPECT_EQ(Read(generic / "ResultsHeader.html"), "<h1/>");
         EXPECT_EQ(sentLines("Results.html"), 1);
         EXPECT_TRUE(Logged("replaced by a newer one: Results.html"));
         EXPECT_FALSE(Logged("Failed Upload"));
         EXPECT_EQ(ch.Link().text(), "publishing, 3 uploads");
         EXPECT_TRUE(Messages.empty());
       }},
      {"posting switched off during a slow transfer",
       [](FtpServerProcess::Options& o) { o.readLimit = 20 * 1024; },
       [&](UploadChannel& ch) {
         const fs::path big = Local("Results.html", std::string(400 * 1024, 'r'));
         ch.UploadFile(big.string(), "Results.html", false, "");
         ch.UploadFile(Local("timetable.html", "<table/>").string(), "timetable.html", false, "");
         ASSERT_TRUE(WaitFor([&] { return ch.TransferInProgress; }));
         WebPosting.checked = false;
         ch.WebPostingClick();
         // The close button and the close request are allowed at once, without waiting for the
         // transfer.
         EXPECT_TRUE(CloseButton.enabled);
         bool canClose = true;
         ch.CloseRequested(canClose);
         EXPECT_TRUE(canClose);
         EXPECT_EQ(ch.Link().text(), "off");
         ASSERT_TRUE(WaitFor([&] { return ch.Idle() && !ch.Connected(); }));
         // The queued timetable request ends in the log with the reason that posting was switched
         // off, and it is never sent.
         EXPECT_TRUE(Logged("Failed Upload: " + (work_ / "timetable.html").string() + ": web posting was switched off"));
         EXPECT_FALSE(fs::exists(generic / "timetable.html"));
         EXPECT_FALSE(WebPosting.checked);
         EXPECT_EQ(ch.Link().text(), "off");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server is stopped before the Generic folder is cleared, and restarted with options reset
    // to defaults, so no setting from the previous case carries over.
    server_.stop();
    fs::remove_all(generic);
    fs::create_directories(generic);
    serverOptions_ = FtpServerProcess::Options{};
    serverOptions_.root = root_;
    c.server(serverOptions_);
    ASSERT_TRUE(server_.start(serverOptions_));
    // The new port is stored, so the case's restart and the new channel's settings use it.
    serverOptions_.port = server_.port();
    Log.memo1.lines.clear();
    Title.clear();
    Messages.clear();
    UploadChannel& ch = Channel();
    EnablePosting();
    Standby.checked = false;
    // Anything the channel prints to stdout during the case fails the check below.
    testing::internal::CaptureStdout();
    c.run(ch);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Posting is switched off and the channel is waited on until it is idle and disconnected, so
    // the next case starts with no link.
    WebPosting.checked = false;
    ch.WebPostingClick();
    ASSERT_TRUE(WaitFor([&] { return ch.Idle() && !ch.Connected(); }));
  }
}
