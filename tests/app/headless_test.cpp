// Runs the real program without windows on a scratch working folder.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/ftp_server.h"
#include "tests/support/pty_pair.h"
#include "tests/support/timetable_fixture.h"
#include "scoreboard/scoreboard_link.h"

namespace fs = std::filesystem;

// Each test starts the built binary as a child process on the fixture's folder dir_. It then
// checks three things: what the program leaves on disk, what it prints on standard error and what
// it writes into the JSON screen dump.
class HeadlessTest : public WorkingFolderTest {
 protected:
  // Waits up to 60 s. The wait uses EXPECT rather than ASSERT, so a hang is reported but the exit
  // code is still returned. Standard error is read only once the process is done, and only when
  // err is given. The tests treat exit code 2 as a rejected command line.
  int Run(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", args);
    EXPECT_TRUE(p.waitForFinished(60000));
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
  }
  // The folder as a QString, used both in arguments and in comparisons with the paths the program
  // prints.
  QString Dir() const { return QString::fromStdString(dir_.string()); }
  // A member so that it can use dir_, Write and Read. Its ASSERTs end only this helper, so the
  // caller's loop goes on to its next pass.
  void TerminateWithABoard(bool windows);
  // A missing or malformed file parses to an empty object. The lookups on it then yield empty
  // values, so the expectations fail instead of crashing.
  QJsonObject Dump(const fs::path& file) {
    std::string bytes = Read(file);
    return QJsonDocument::fromJson(QByteArray::fromStdString(bytes)).object();
  }
};

TEST_F(HeadlessTest, OnceCopiesTheStandingsAndDumpsTheScreens) {
  fs::path meet = dir_ / "meet";
  fs::create_directory(meet);
  // The first line's time stamp becomes the "Last Created" label. The byte \xc9 shows up in the
  // memo as É, so the check there also covers how the standings bytes are decoded.
  std::string standings = "22:41:07 Final\r\n\xc9milie LAROCHE\r\n";
  ASSERT_TRUE(textfile::writeAtomic(meet / "Standing.txt", standings));
  // A second file in the standings folder is copied too, under its own name.
  ASSERT_TRUE(textfile::writeAtomic(meet / "STANDINGTRICASTER.TXT", "tv\r\n"));
  fs::path dump = dir_ / "dump.json";
  int rc = Run({"--headless", "--once", "--working-dir", Dir(), "--set",
                "DisplayFile=" + QString::fromStdString((meet / "Standing.txt").string()), "--set", "Output=True",
                "--dump-screens", QString::fromStdString(dump.string())});
  ASSERT_EQ(rc, 0);
  // Standing.txt arrives in Output as Standings.txt, byte for byte.
  EXPECT_EQ(Read(dir_ / "Output" / "Standings.txt"), standings);
  EXPECT_EQ(Read(dir_ / "Output" / "STANDINGTRICASTER.TXT"), "tv\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "Resolution.ini"));  // --once never writes settings
  // The working folders are made even by a single --once run.
  for (const char* folder : {"Results", "Results Blank", "Log"}) EXPECT_TRUE(fs::is_directory(dir_ / folder));

  QJsonObject root = Dump(dump);
  QJsonObject main = root["TMainForm"].toObject();
  // Label1 takes its time from the first standings line.
  EXPECT_EQ(main["Label1"].toObject()["text"].toString(), "Last Created: 22:41:07");
  EXPECT_EQ(main["CreateStandingstxt1"].toObject()["checked"].toBool(), true);
  // Index 1 is the second standings line, the competitor's name after decoding.
  EXPECT_EQ(main["MainMemo"].toObject()["lines"].toArray()[1].toString(), QString::fromUtf8("Émilie LAROCHE"));
  EXPECT_EQ(root["TScreenForm"].toObject()["LYettoDive"].toObject()["text"].toString(),
            " * - Yet to dive in current round");
  // These exact line counts pin the shape of the spy memo and the number board in the dump.
  EXPECT_EQ(root["TSpyForm"].toObject()["MemoExtended"].toObject()["lines"].toArray().size(), 4);
  EXPECT_EQ(root["TNumberBoardForm"].toObject()["lines"].toArray().size(), 12);
  EXPECT_TRUE(root.contains("TCompetitors"));
  EXPECT_TRUE(root.contains("TCommentatorFinalsForm"));
}

TEST_F(HeadlessTest, SettingsFileAndSetsApplyAsStartUpDoes) {
  // ResMode=2 is what makes the extra display slots visible. Output=False means no Output folder
  // may appear.
  Write("Resolution.ini", "[Settings]\r\nResMode=2\r\nOutput=False\r\n");
  Write("Standing.txt", "t\r\n");
  fs::path dump = dir_ / "dump.json";
  ASSERT_EQ(Run({"--once", "--working-dir", Dir(), "--dump-screens", QString::fromStdString(dump.string())}), 0);
  QJsonObject main = Dump(dump)["TMainForm"].toObject();
  EXPECT_TRUE(main["DisplayFile2"].toObject()["visible"].toBool());  // trampoline shows three slots
  // With no DisplayFile stored, the display file is Standing.txt in the working folder.
  EXPECT_EQ(main["DisplayFile"].toObject()["text"].toString(), Dir() + "/Standing.txt");
  EXPECT_FALSE(fs::exists(dir_ / "Output"));
  // A --once run leaves the settings file exactly as it was read.
  EXPECT_EQ(Read(dir_ / "Resolution.ini"), "[Settings]\r\nResMode=2\r\nOutput=False\r\n");

  QString err;
  // Each rejection exits with 2: an unknown control, a check box value that is not a boolean, an
  // unknown option and a missing working folder. Each call overwrites err.
  EXPECT_EQ(Run({"--once", "--working-dir", Dir(), "--set", "NoSuchControl=1"}, &err), 2);
  EXPECT_TRUE(err.contains("NoSuchControl")) << err.toStdString();
  EXPECT_EQ(Run({"--once", "--working-dir", Dir(), "--set", "CreateStandingstxt1=maybe"}, &err), 2);
  EXPECT_EQ(Run({"--bogus"}, &err), 2);
  EXPECT_TRUE(err.contains("--bogus")) << err.toStdString();
  EXPECT_EQ(Run({"--once", "--working-dir", Dir() + "/missing"}, &err), 2);
}

TEST_F(HeadlessTest, HelpAndVersionSayWhatTheProgramIs) {
  for (const char* option : {"--help", "--version"}) {
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", {option});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << option;
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // --help must start with the usage line and --version with the program's name. Both print on
    // standard output and exit 0.
    EXPECT_TRUE(out.startsWith(option == std::string("--help") ? "usage: tavolux" : "Tavolux ")) << out.toStdString();
  }
}

// Without --once the program keeps polling, and the dump is rewritten after each processing run.
TEST_F(HeadlessTest, PollsUntilTerminated) {
  fs::path file = Write("Standing.txt", "12:00:01 a\r\n");
  fs::path dump = dir_ / "dump.json";
  QProcess p;
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--working-dir", Dir(), "--dump-screens", QString::fromStdString(dump.string())});
  ASSERT_TRUE(p.waitForStarted());
  // Tries up to 200 times at 50 ms, which is about 10 s. A dump caught half-written parses empty
  // and only fails that one try.
  auto waitFor = [&](const QString& stamp) {
    for (int i = 0; i < 200; ++i) {
      if (fs::exists(dump) &&
          Dump(dump)["TMainForm"].toObject()["Label1"].toObject()["text"].toString() == "Last Created: " + stamp)
        return true;
      QThread::msleep(50);
    }
    return false;
  };
  EXPECT_TRUE(waitFor("12:00:01"));
  Write("Standing.txt", "12:00:02 b\r\n");
  Stamp(file, 5);
  EXPECT_TRUE(waitFor("12:00:02"));
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  // A person at the terminal sees what is watched and each run.
  QString err = QString::fromUtf8(p.readAllStandardError());
  // The start line names both the working folder and the watched file.
  EXPECT_TRUE(err.contains("Tavolux runs without windows in " + Dir() + ", watching " + Dir() + "/Standing.txt."))
      << err.toStdString();
  EXPECT_TRUE(err.contains(" processed: Last Created: 12:00:02")) << err.toStdString();
  // The normal shutdown ran: the competitor list is stored.
  EXPECT_NE(Read(dir_ / "Resolution.ini").find("[Competitors]\r\nCount="), std::string::npos);
}

namespace {
// Runs the program without windows until its first processing run (the screen
// dump appears after it), then stops it as a service manager would. The
// folder needs a standings file for that run.
int RunAndTerminate(const QString& dir, QString* err = nullptr) {
  // For example, a folder /tmp/x/w gets its dump at /tmp/x/w.dump.json.
  fs::path folder = dir.toStdString();
  // Beside the folder, which a test may make read-only.
  fs::path dump = folder.parent_path() / (folder.filename().string() + ".dump.json");
  std::error_code ec;
  // A dump left over from an earlier run would look like this run's first poll.
  fs::remove(dump, ec);
  QProcess p;
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--working-dir", dir, "--dump-screens", QString::fromStdString(dump.string())});
  if (!p.waitForStarted()) return -1;
  // Waits up to 2400 × 25 ms, which is 60 s, for the dump of the first processing run.
  for (int i = 0; i < 2400 && !fs::exists(dump); ++i) QThread::msleep(25);
  bool polled = fs::exists(dump);
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  p.waitForFinished(10000);
  fs::remove(dump, ec);
  if (err) *err = QString::fromUtf8(p.readAllStandardError());
  // -1 means the process never started or no dump appeared, so it cannot be mistaken for an exit
  // code the program gives itself.
  return polled ? p.exitCode() : -1;
}
}  // namespace

TEST_F(HeadlessTest, EmptyFolderShutdownWritesTheDefaultSettingsFile) {
  // The program is stopped right after the first poll, so nothing else is read.
  Write("Standing.txt", "12:00:01 a\r\n");  // only what the first poll reads
  ASSERT_EQ(RunAndTerminate(Dir()), 0);
  std::string written = Read(dir_ / "Resolution.ini");
  // The fixture marks the working folder, hour and minute as @WORKDIR@, @HOUR@ and @MINUTE@. The
  // hour and minute are filled in from the written file itself, so only the start time of the run
  // may vary.
  std::string expected = Read(fs::path(TAVOLUX_FIXTURES) / "settings" / "empty-folder.ini");
  // The countdown target is the time the run started.
  QRegularExpression hour("CountHour=(\\d+)\\r\\nCountMinute=(\\d+)\\r\\n");
  auto m = hour.match(QString::fromStdString(written));
  ASSERT_TRUE(m.hasMatch());
  QString e = QString::fromStdString(expected)
                  .replace("@WORKDIR@", Dir())
                  .replace("@HOUR@", m.captured(1))
                  .replace("@MINUTE@", m.captured(2));
  EXPECT_EQ(written, e.toStdString());

  // The next start reads it all back and writes the same file again.
  ASSERT_EQ(RunAndTerminate(Dir()), 0);
  std::string again = Read(dir_ / "Resolution.ini");
  // The second start sets a new countdown time. The comparison therefore covers everything before
  // CountHour and everything from BColor on, and skips the lines between them.
  EXPECT_EQ(again.substr(0, again.find("CountHour")), written.substr(0, written.find("CountHour")));
  EXPECT_EQ(again.substr(again.find("BColor")), written.substr(written.find("BColor")));
}

TEST_F(HeadlessTest, SettingsThatCannotBeWrittenAreReportedAndKept) {
  Write("Standing.txt", "12:00:01 a\r\n");
  QString err;
  // A read-only file stays as it is, root or not.
  Write("Resolution.ini", "[Settings]\r\nSLeft=5\r\n");
  ::chmod((dir_ / "Resolution.ini").c_str(), 0444);
  // A failed save is reported but does not change the exit code.
  EXPECT_EQ(RunAndTerminate(Dir(), &err), 0);
  EXPECT_EQ(Read(dir_ / "Resolution.ini"), "[Settings]\r\nSLeft=5\r\n");
  EXPECT_TRUE(err.contains("Could not save the settings")) << err.toStdString();
  fs::remove(dir_ / "Resolution.ini");

  // Root ignores file permissions, so a directory is put where the file should be. The program can
  // neither overwrite nor replace it.
  if (::geteuid() == 0) {
    fs::create_directory(dir_ / "Resolution.ini");  // root writes anything else
    EXPECT_EQ(RunAndTerminate(Dir(), &err), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "Resolution.ini"));
  } else {
    // Without root, the file is made read-only and the folder unwritable, so the program can
    // neither overwrite the file nor replace it.
    Write("Resolution.ini", "[Settings]\r\nSLeft=5\r\n");
    ::chmod((dir_ / "Resolution.ini").c_str(), 0444);
    ::chmod(dir_.c_str(), 0555);
    EXPECT_EQ(RunAndTerminate(Dir(), &err), 0);
    ::chmod(dir_.c_str(), 0755);
    // The folder's write permission is restored before this read so the fixture can clean up; the
    // file must still hold the stored content.
    EXPECT_EQ(Read(dir_ / "Resolution.ini"), "[Settings]\r\nSLeft=5\r\n");
  }
  // err holds the output of the last run in whichever branch was taken.
  EXPECT_TRUE(err.contains("Could not save the settings")) << err.toStdString();
}

// With windows too: a system shutdown or a service manager stops the program
// this way, and nothing of the operator's may be lost then.
TEST_F(HeadlessTest, TerminatedWithABoardAttachedItBlanksTheBoardAndSavesTheLink) {
  // The same checks run once headless and once with windows.
  for (bool windows : {false, true}) {
    SCOPED_TRACE(windows ? "with windows" : "headless");
    // Removes what the previous pass wrote, so each pass checks only its own log and link
    // settings.
    fs::remove(dir_ / "ScbLog.txt");
    fs::remove(dir_ / "Scb.ini");
    TerminateWithABoard(windows);
  }
}

void HeadlessTest::TerminateWithABoard(bool windows) {
  // The pseudo-terminal's path is given to the program as the scoreboard port. The test reads from
  // the other end what the program sends to the board.
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  Write("Standing.txt", textfile::joinLines(SampleFinal().lines));
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the windows pass run with no display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  QStringList args = {"--working-dir", Dir(), "--scoreboard-port", QString::fromStdString(pty.path()), "--set",
                      "SynchroTabs=2"};
  if (!windows) args.prepend("--headless");
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", args);
  ASSERT_TRUE(p.waitForStarted());
  // The first run's page, a frame per board line, shows the poll has run.
  ASSERT_EQ(pty.Read(kScbLines * 43).size(), std::size_t(kScbLines) * 43);
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);

  // The expected blank page is one frame per board line with empty text. The log records the same
  // frames with their control characters named.
  std::string blank;
  std::vector<std::string> blankLog;
  for (int line = 0; line < kScbLines; ++line) {
    blank += BuildScbFrame(line, 1, "");
    blankLog.push_back(NameControlChars(BuildScbFrame(line, 1, "")));
  }
  // After SIGTERM, exactly the blank page reaches the port.
  EXPECT_EQ(pty.Read(blank.size()), blank);
  std::vector<std::string> log = textfile::splitLines(Read(dir_ / "ScbLog.txt"));
  ASSERT_EQ(log.size(), 2u * kScbLines);  // the run's page, then the blank one
  // The second half of the log must be the blank page.
  EXPECT_EQ(std::vector<std::string>(log.begin() + kScbLines, log.end()), blankLog);
  // The port named on the command line is for that run only.
  EXPECT_EQ(Read(dir_ / "Scb.ini"),
            "[ScbConnection]\r\nPort=COM1\r\nBaudRate=9600\r\nStopBits=1\r\nDataBits=8\r\nParity=None\r\n"
            "FlowControl=None\r\n");
}

TEST_F(HeadlessTest, ClicksFollowTheFirstRunAndTheLastSnapshotIsTakenAtShutdown) {
  ASSERT_TRUE(textfile::writeAtomic(dir_ / "Standing.txt", textfile::joinLines(SampleFinal().lines)));
  fs::path dump = dir_ / "dump.json";
  QString err;
  // "Close" ends the run the way the operator's button does: through the shutdown.
  ASSERT_EQ(Run({"--headless", "--working-dir", Dir(), "--dump-screens", QString::fromStdString(dump.string()),
                 "--click", "OutputControl=FINA Scoreboard", "--click", "Key=o", "--click", "Close"},
                &err),
            0)
      << err.toStdString();
  QJsonObject root = Dump(dump);
  QJsonObject main = root["TMainForm"].toObject();
  // Choosing "FINA Scoreboard" gives output index 7, and the same 7 is stored as Lastpage.
  EXPECT_EQ(main["OutputControl"].toObject()["index"].toInt(), 7);
  // After the key click the page index reads 1, and the board's second line is START LIST.
  EXPECT_EQ(main["SynchroTabs"].toObject()["index"].toInt(), 1);
  EXPECT_EQ(root["TNumberBoardForm"].toObject()["lines"].toArray()[1].toString().trimmed(), "START LIST");
  EXPECT_NE(Read(dir_ / "Resolution.ini").find("Lastpage=7\r\n"), std::string::npos);

  // An unknown name exits with 2 and lists the names the program does know.
  EXPECT_EQ(Run({"--once", "--working-dir", Dir(), "--click", "Nothing"}, &err), 2);
  EXPECT_TRUE(err.contains("--click Nothing: unknown button or menu item")) << err.toStdString();
  // The names it knows follow, from the registry.
  EXPECT_TRUE(err.contains(" Help2 ") && err.contains(" SerialPortConnection1=PORT ")) << err.toStdString();
}

TEST_F(HeadlessTest, WebPostingSetOnTheCommandLinePublishesTheLivePage) {
  fs::path server = dir_ / "server";
  fs::create_directories(server / "diving" / "Generic");
  // A local FTP server serves the server folder; the results page must land in its diving/Generic
  // folder.
  FtpServerProcess ftp;
  FtpServerProcess::Options options;
  options.root = server;
  ASSERT_TRUE(ftp.start(options));
  Write("Standing.txt", "22:41:07 Final\r\n");

  struct Case {
    const char* name;
    std::string password;
    bool published;
  };
  // The wrong password is tried first. Upload.ini is rewritten for each case, so the pages can
  // only be published by the right one.
  const Case cases[] = {{"wrong password", "not-it", false}, {"right password", options.password, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = "[Upload]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(ftp.port()) + "\r\nUser=" +
                            options.user + "\r\nPassword=" + c.password + "\r\n";
    Write("Upload.ini", ini);
    QString err;
    // Posting is switched on and Standby switched off from the command line, for this run only.
    EXPECT_EQ(Run({"--headless", "--once", "--working-dir", Dir(), "--set", "WebPosting=1", "--set", "Standby=0"},
                  &err),
              0);
    EXPECT_EQ(fs::exists(server / "diving" / "Generic" / "Results.html"), c.published) << err.toStdString();
    if (!c.published) {
      EXPECT_TRUE(err.contains("check the user name and password")) << err.toStdString();
    }
    // The password never appears in the program's output, whether or not the login succeeds.
    EXPECT_FALSE(err.contains(QString::fromStdString(c.password)));
    // The file may gain lines, but it must begin with the settings the test wrote.
    EXPECT_EQ(Read(dir_ / "Upload.ini").substr(0, ini.size()), ini);  // the settings are kept
  }
  // The page the run built is the one that arrived.
  EXPECT_NE(Read(server / "diving" / "Generic" / "Results.html").find("<title> Competition Results </title>"),
            std::string::npos);
}

// The site's schedule from the command line: config.xml reaches the server's
// xml folder and the site update counter rises once.
TEST_F(HeadlessTest, TimeTableIsPublishedToTheSite) {
  fs::path server = dir_ / "server";
  fs::create_directories(server / "trampoline" / "Generic" / "xml");
  FtpServerProcess ftp;
  FtpServerProcess::Options options;
  options.root = server;
  ASSERT_TRUE(ftp.start(options));
    const fs::path table = Write("meet.hxg", TrampolineTimetable());
  // WebCounter starts at 7 and must reach 8 after the one publish. The value p of the current
  // phase M+TRA1 must show up as current_status.
  Write("Resolution.ini", "[Settings]\r\nResMode=2\r\nFlash=True\r\nWebCounter=7\r\n[Phase]\r\nCurrent=M+TRA1\r\nM+TRA1=p\r\n");
  // WebHost together with the sport's folder trampoline/Generic forms the root_address in
  // config.xml.
  Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(ftp.port()) + "\r\nUser=" + options.user +
                          "\r\nPassword=" + options.password + "\r\nWebHost=results.example.org\r\n");
  QString err;
  EXPECT_EQ(Run({"--headless", "--once", "--working-dir", Dir(), "--set", "TimeTable=" + QString::fromStdString(table.string()),
                 "--set", "WebPosting=1", "--set", "Standby=0", "--click", "Timetable1"},
                &err),
            0)
      << err.toStdString();
  fs::path found;
  // Searches the whole server tree; the folder the file was found in is checked right after.
  for (const auto& e : fs::recursive_directory_iterator(server))
    if (e.path().filename() == "config.xml") found = e.path();
  ASSERT_FALSE(found.empty()) << err.toStdString();
  EXPECT_EQ(found.parent_path().filename(), "xml");
  const std::string config = Read(found);
  EXPECT_NE(config.find("<root_address>http://results.example.org/trampoline/Generic/</root_address>"), std::string::npos);
  EXPECT_NE(config.find("<current_status>p</current_status>"), std::string::npos);
  // The uploaded file equals the copy the run left in the working folder.
  EXPECT_EQ(Read(found), Read(dir_ / "config.xml"));
  EXPECT_NE(Read(dir_ / "Resolution.ini").find("WebCounter=8\r\n"), std::string::npos);
}

// On a terminal a message's lines stand one under the other, and a question
// the run answers for the operator is printed with its answer.
TEST_F(HeadlessTest, MessagesAndAnsweredQuestionsReadOnATerminal) {
  Write("Standing.txt", textfile::joinLines(SampleFinal().lines));
  // The test relies on the connection to port 1 on loopback failing.
  Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=1\r\nUser=judge\r\nPassword=pool-side\r\n");
  QString err;
  EXPECT_EQ(Run({"--headless", "--once", "--working-dir", Dir(), "--set", "WebPosting=1", "--click", "SetSponsors1"},
                &err),
            0);
  // The message's \r line breaks must come out as \n.
  EXPECT_FALSE(err.contains('\r')) << err.toStdString();
  EXPECT_TRUE(err.contains("Could not connect to the web server 127.0.0.1.\n")) << err.toStdString();
  // The question the run answered for the operator is printed together with its answer.
  EXPECT_TRUE(err.contains("Save Changes? -> Yes")) << err.toStdString();
  // The day's log has the message too.
  std::string log;
  // Every file in Log is read, because the name of the day's file is not fixed here.
  for (const auto& e : fs::directory_iterator(dir_ / "Log")) log += Read(e.path());
  EXPECT_NE(log.find("message: Could not connect to the web server 127.0.0.1. | "), std::string::npos) << log;
}

// With windows, --snapshot leaves a picture of each visible window.
TEST_F(HeadlessTest, SnapshotPicturesEveryVisibleWindow) {
  Write("Standing.txt", textfile::joinLines(SampleFinal().lines));
  const fs::path shots = dir_ / "shots";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--working-dir", Dir(), "--snapshot", QString::fromStdString(shots.string()), "--click", "Close"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  for (const char* name : {"TMainForm.png", "TScreenForm.png"}) {
    const std::string png = Read(shots / name);
    // Every PNG file starts with the byte 0x89 followed by "PNG".
    EXPECT_EQ(png.substr(0, 4), "\x89PNG") << name;
    // The size check rules out a near-empty picture.
    EXPECT_GT(png.size(), 2000u) << name;
  }
  // A hidden window must leave no picture.
  EXPECT_FALSE(fs::exists(shots / "TCountDownForm.png"));  // hidden windows are not pictured
}
