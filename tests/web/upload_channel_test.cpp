#include "web/upload_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/ftp_server.h"

namespace fs = std::filesystem;

namespace {

// The operator at the window: answers questions and fills in forms as told.
struct ScriptedUi : OperatorUi {
  bool answer = true;
  std::vector<std::string> asked;
  std::function<void(std::vector<Field>&)> fill;
  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  bool EditFields(const std::string&, std::vector<Field>& fields) override {
    if (!fill) return false;
    fill(fields);
    return true;
  }
};

class UploadChannelTest : public WorkingFolderTest {
 protected:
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

  UploadChannel& Channel(const std::string& password = "pool-side") {
    UploadSettings s;
    s.Host = "127.0.0.1";
    s.Port = server_.port();
    s.User = serverOptions_.user;
    s.Password = password;
    UploadContext c{Log,
                    Ui,
                    ResultsTimer,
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
                    },
                    &VideoTimer};
    channel_ = std::make_unique<UploadChannel>(c, s);
    return *channel_;
  }
  bool Logged(const std::string& text) const {
    return std::any_of(Log.memo1.lines.begin(), Log.memo1.lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  void EnablePosting() {
    WebPosting.checked = true;
    channel_->WebPostingClick();
    ASSERT_TRUE(channel_->Connected()) << (Messages.empty() ? "" : Messages.back());
  }
  fs::path Local(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(textfile::writeAtomic(work_ / name, bytes));
    return work_ / name;
  }

  fs::path root_, work_;
  FtpServerProcess::Options serverOptions_;
  FtpServerProcess server_;
  TSpyForm Log;
  ScriptedUi Ui;
  QTimer ResultsTimer, WebTimer, VideoTimer;
  bool ResultsPending = false;
  CheckBox WebPosting{"Enable Web Results Posting"}, Standby{"Pause Web Posting (no event running)"};
  Button CloseButton;
  Picture Indicator;
  SportMode Mode = SportMode::Diving;
  bool Flash = false;
  std::vector<std::string> Messages;
  std::string Title, Caption;
  bool PollRanDuringTransfer = false;  // seen as the transfer completes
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
  EXPECT_EQ(ch.SetupState, 2);
  EXPECT_TRUE(Standby.checked);
  EXPECT_TRUE(Standby.enabled);
  EXPECT_FALSE(CloseButton.enabled);
  EXPECT_TRUE(ch.UploadMenuEnabled);
  EXPECT_TRUE(WebTimer.isActive());
  EXPECT_TRUE(ch.AutoDisconnect.isActive());

  bool canClose = true;
  ch.CloseRequested(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(Messages, std::vector<std::string>{"Disable web results posting before closing"});

  WebPosting.checked = false;
  ch.WebPostingClick();
  EXPECT_FALSE(ch.Connected());
  EXPECT_TRUE(CloseButton.enabled);
  EXPECT_FALSE(Standby.enabled);
  EXPECT_FALSE(ch.UploadMenuEnabled);
  canClose = true;
  ch.CloseRequested(canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(UploadChannelTest, HtmlModeIgnoresTheFolderAndCountsTheTransfers) {
  UploadChannel& ch = Channel();
  EnablePosting();
  ResultsTimer.start();
  const fs::path page = Local("Results.html", "<html>7</html>\r\n");
  for (int i = 0; i < 7; ++i) ch.UploadFile(page.string(), "Results.html", false, "xml");
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>7</html>\r\n");
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "xml"));
  EXPECT_EQ(Title, "7 uploads");
  EXPECT_EQ(Caption, "T X - 7 uploads");
  EXPECT_TRUE(Logged("Uploading Results.html"));
  EXPECT_TRUE(Logged("Starting FTP transfer"));
  EXPECT_TRUE(Logged("Transfer complete"));
  EXPECT_FALSE(PollRanDuringTransfer);
  EXPECT_TRUE(ResultsTimer.isActive());
  EXPECT_TRUE(ResultsPending);
  EXPECT_FALSE(ch.TransferInProgress);
  EXPECT_FALSE(Indicator.visible);
}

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
  EXPECT_EQ(Read(tramp / "live" / "F3af" / "data.xml"), "<d/>\r\n");
  EXPECT_TRUE(Logged("changed directory to live"));
  EXPECT_TRUE(Logged("changed directory to F3af"));

  // Two folders below the root: back up, then into "xml".
  fs::create_directories(tramp / "xml");
  ch.UploadFile(data.string(), "data.xml", false, "xml");
  EXPECT_EQ(Read(tramp / "xml" / "data.xml"), "<d/>\r\n");

  // Running: an event folder that is not there is not made, and the folder
  // error reaches the caller.
  Standby.checked = false;
  EXPECT_THROW(ch.UploadFile(data.string(), "data.xml", false, "live/G9zz"), std::runtime_error);
  EXPECT_FALSE(fs::exists(tramp / "live" / "G9zz"));

  // Three folders below the root: three steps up, then into the target.
  Standby.checked = true;
  fs::create_directories(tramp / "a" / "b");
  fs::create_directories(tramp / "sponsor");
  ch.UploadFile(data.string(), "data.xml", false, "a/b/c");
  EXPECT_EQ(Read(tramp / "a" / "b" / "c" / "data.xml"), "<d/>\r\n");
  ch.UploadFile(data.string(), "sponsor.xml", false, "sponsor");
  EXPECT_EQ(Read(tramp / "sponsor" / "sponsor.xml"), "<d/>\r\n");

  ch.UploadFile((work_ / "gone.xml").string(), "gone.xml", false, "");
  EXPECT_TRUE(Logged("Could not find file: " + (work_ / "gone.xml").string()));
}

TEST_F(UploadChannelTest, AWrongPasswordIsOneClearMessageAndNoRetry) {
  UploadChannel& ch = Channel("not-the-password");
  WebPosting.checked = true;
  ch.WebPostingClick();
  EXPECT_FALSE(ch.Connected());
  EXPECT_FALSE(WebPosting.checked);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("check the user name and password"), std::string::npos);
  EXPECT_EQ(Messages[0].find("not-the-password"), std::string::npos);
  ResultsPending = true;
  ch.WebTimerTimer();  // posting is off: nothing is tried again
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(UploadChannelTest, ALostServerIsReconnectedAndTheNextUploadArrives) {
  UploadChannel& ch = Channel();
  EnablePosting();
  Standby.checked = false;
  const fs::path page = Local("Results.html", "<html>one</html>\r\n");
  server_.stop();
  ch.UploadFile(page.string(), "Results.html", false, "");
  EXPECT_TRUE(Logged("Failed Upload: " + page.string()));
  EXPECT_TRUE(ResultsTimer.isActive());
  EXPECT_TRUE(WebTimer.isActive());
  EXPECT_FALSE(ch.Connected());
  EXPECT_TRUE(WebPosting.checked);
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html"));

  ASSERT_TRUE(server_.start(serverOptions_));
  Local("Results.html", "<html>two</html>\r\n");
  ch.WebTimerTimer();  // reconnects, back in diving/Generic
  ASSERT_TRUE(ch.Connected());
  ch.WebTimerTimer();  // publishes the live page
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
  ResultsPending = true;
  server_.stop();
  ch.WebTimerTimer();
  EXPECT_TRUE(Logged("Failed Upload: "));
  EXPECT_TRUE(ResultsPending);
  ASSERT_TRUE(server_.start(serverOptions_));
  for (int tick = 0; tick < 3 && !fs::exists(root_ / "diving" / "Generic" / "Results.html"); ++tick) ch.WebTimerTimer();
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>final</html>\r\n");
}

TEST_F(UploadChannelTest, PostingSwitchedOnBeforeTheStartRunsUnpaused) {
  UploadChannel& ch = Channel();
  Local("Results.html", "<html>start</html>\r\n");
  WebPosting.checked = true;
  Standby.checked = false;
  ch.ApplyStartState();
  ASSERT_TRUE(ch.Connected());
  EXPECT_FALSE(Standby.checked);
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>start</html>\r\n");
}

TEST_F(UploadChannelTest, PausedChannelKeepsTheLineAliveWithBlankGif) {
  UploadChannel& ch = Channel();
  EnablePosting();
  ResultsPending = true;
  ch.AutoDisconnect.stop();  // the 110 s of quiet are over
  ch.WebTimerTimer();
  EXPECT_TRUE(Logged("Could not find blank.gif. Keep Alive impossible"));
  Local("blank.gif", "GIF89a");
  ResultsPending = true;
  ch.AutoDisconnect.stop();
  VideoTimer.start(1000);  // the clip watch is running
  ch.WebTimerTimer();
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "blank.gif"), "GIF89a");
  EXPECT_TRUE(VideoTimer.isActive());  // held during the upload only
  EXPECT_TRUE(Logged("Keep Alive"));
  EXPECT_FALSE(ResultsPending);
}

TEST_F(UploadChannelTest, TheDomainFolderIsTakenOutOnlyForTheAlternateHost) {
  UploadChannel& ch = Channel();
  (void)ch;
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
    UploadContext ctx{Log, Ui, ResultsTimer, WebTimer, ResultsPending, WebPosting, Standby, CloseButton, Indicator,
                      work_, [] { return SportMode::Diving; }, [] { return false; }, [] { return std::string(); },
                      [](const std::string&) {}, nullptr};
    UploadChannel other(ctx, s);
    EXPECT_EQ(other.NormalisePath(c.in), c.out) << c.in;
  }
}

TEST_F(UploadChannelTest, AMissingSportFolderIsReportedAndPostingStaysOff) {
  Mode = SportMode::Synchro;  // the server has no "synchro" folder
  UploadChannel& ch = Channel();
  WebPosting.checked = true;
  ch.WebPostingClick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("Could not change to the folder synchro"), std::string::npos) << Messages[0];
  EXPECT_FALSE(ch.Connected());
  EXPECT_FALSE(WebPosting.checked);
  EXPECT_TRUE(CloseButton.enabled);
  EXPECT_FALSE(ch.UploadMenuEnabled);
  EXPECT_EQ(ch.SetupState, 2);
  // Builders calling in now are skipped quietly.
  ch.UploadFile(Local("QVNTV.html", "x").string(), "QVNTV.html", false, "");
  EXPECT_FALSE(fs::exists(root_ / "QVNTV.html"));
}

TEST_F(UploadChannelTest, ADroppedFileGoesToTheLiveFolderAfterTheOperatorsOk) {
  Mode = SportMode::Trampoline;
  Flash = true;
  UploadChannel& ch = Channel();
  EnablePosting();
  const fs::path tramp = root_ / "trampoline" / "Generic";
  fs::create_directories(tramp / "live");
  const fs::path flyer = Local("flyer.pdf", "%PDF\r\n");

  ch.FilesDropped({flyer.string(), flyer.string()});
  EXPECT_EQ(Messages, std::vector<std::string>{"Can only upload one file at a time."});
  EXPECT_TRUE(Ui.asked.empty());

  ch.FilesDropped({(work_ / "gone.pdf").string()});
  EXPECT_EQ(Messages.back(), "Could not find file\r" + (work_ / "gone.pdf").string());

  Ui.answer = false;
  ch.FilesDropped({flyer.string()});
  EXPECT_EQ(Ui.asked, std::vector<std::string>{"Press OK to upload file\r" + flyer.string()});
  EXPECT_FALSE(fs::exists(tramp / "live" / "F3af" / "flyer.pdf"));

  Ui.answer = true;
  ch.FilesDropped({flyer.string()});
  EXPECT_EQ(Read(tramp / "live" / "F3af" / "flyer.pdf"), "%PDF\r\n");
}

TEST_F(UploadChannelTest, TheSettingsFormSavesUploadIniAndRefusesABadPort) {
  UploadChannel& ch = Channel();
  ch.LoadSettings = [this] { return LoadUploadSettings(work_); };
  const auto set = [](std::vector<OperatorUi::Field>& fields, const std::string& label, const std::string& value) {
    for (auto& f : fields)
      if (f.label == label) f.value = value;
  };
  Ui.fill = [&](std::vector<OperatorUi::Field>& fields) {
    set(fields, "FTP host", " results.venue.test ");
    set(fields, "Port", "2121");
    set(fields, "Password", "secret with blanks");
    set(fields, "FTPS (explicit TLS)", "True");
  };
  ch.EditSettings();
  UploadSettings saved = LoadUploadSettings(work_);
  EXPECT_EQ(saved.Host, "results.venue.test");
  EXPECT_EQ(saved.Port, 2121);
  EXPECT_EQ(saved.Password, "secret with blanks");
  EXPECT_TRUE(saved.FTPS);
  EXPECT_TRUE(saved.Passive);
  EXPECT_EQ(ch.FtpHost(), "results.venue.test");  // what the shutdown records
  EXPECT_TRUE(Messages.empty());

  for (const char* port : {"0", "65536", "21a", ""}) {
    SCOPED_TRACE(port);
    Ui.fill = [&](std::vector<OperatorUi::Field>& fields) {
      set(fields, "FTP host", "other.test");
      set(fields, "Port", port);
    };
    ch.EditSettings();
    EXPECT_NE(Messages.back().find("Port must be a number from 1 to 65535"), std::string::npos);
    EXPECT_EQ(LoadUploadSettings(work_).Host, "results.venue.test");
  }
}
