// The real program drives a serial board on a pseudo-terminal and a
// scoreboard controller on a private session bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/support/diving_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/app_test_util.h"
#include "tests/support/trampoline_fixture.h"
#include "core/text_ops.h"

// Each test gets its own session bus daemon. The address it prints as its first output line goes
// into env_, so the peer and the program share that bus.
class ScoreboardEndToEnd : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_.waitForStarted(10000));
    ASSERT_TRUE(daemon_.waitForReadyRead(10000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  }
  void TearDown() override {
    // The peer is stopped before the daemon, while its bus is still there.
    peer_.terminate();
    peer_.waitForFinished(5000);
    daemon_.terminate();
    daemon_.waitForFinished(5000);
    WorkingFolderTest::TearDown();
  }
  void StartPeer() {
    peer_.setProcessEnvironment(env_);
    peer_.start(QString(TAVOLUX_BINARY_DIR) + "/bin/scoreboard_controller_peer", {"SY_Scb_Manager", "OmegaScb"});
    ASSERT_TRUE(peer_.waitForStarted(10000));
    QDBusConnection bus = QDBusConnection::connectToBus(address_, "e2e-watch");
    QDeadlineTimer deadline(10000);
    // Polls every 10 ms, for up to 10 s, until the controller's name is registered, so the program
    // does not send before anyone listens.
    while (!bus.interface()->isServiceRegistered("org.tavolux.dde.SY_Scb_Manager").value() && !deadline.hasExpired())
      QThread::msleep(10);
  }
  // Writes the standings, then runs the program headless for one pass in the working folder. It
  // waits up to a minute and returns the exit code.
  int RunOnce(const QStringList& extra, const std::vector<std::string>& standings = SampleFinal().lines) {
    Write("Standing.txt", textfile::joinLines(standings));
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
            QStringList{"--headless", "--once", "--working-dir", QString::fromStdString(dir_.string())} + extra);
    EXPECT_TRUE(p.waitForFinished(60000));
    return p.exitCode();
  }
  // Reads up to n lines within 10 s and drops each trailing newline; it returns fewer lines if the
  // time runs out.
  QStringList PeerLines(int n) {
    QStringList out;
    QDeadlineTimer deadline(10000);
    while (out.size() < n && !deadline.hasExpired()) {
      if (!peer_.canReadLine() && !peer_.waitForReadyRead(200)) continue;
      while (peer_.canReadLine() && out.size() < n) out << QString::fromUtf8(peer_.readLine()).chopped(1);
    }
    return out;
  }

  QProcess daemon_, peer_;
  QString address_;
  QProcessEnvironment env_;
};

TEST_F(ScoreboardEndToEnd, ControllerGetsTheVariablesThenThePlacements) {
  StartPeer();
  ASSERT_EQ(RunOnce({"--set", "UseScoreboard=1"}), 0);
  // 31 variable lines ending with DONE at index 30, then the placement count and four placements.
  QStringList lines = PeerLines(31 + 5);
  ASSERT_EQ(lines.size(), 36);
  EXPECT_EQ(lines[0], "Var_Round= 3");
  EXPECT_EQ(lines[1], "Var_Diver=Maria GARCIA");
  EXPECT_EQ(lines[30], "DONE");
  EXPECT_EQ(lines[31], "Var_PlacementCount=4");
  // Placement text is compared column for column, padding included.
  EXPECT_EQ(lines[35], "Placement4= 4.Lee WEI          201.15");
}

TEST_F(ScoreboardEndToEnd, TrampolineSendsItsVariablesThenThePlacements) {
  StartPeer();
  TrampolineBuilder b;
  TrampolineLine a;
  a.name = "Anna BELL";
  a.club = "ONTARIO";
  a.total = "55.120";
  a.previous = " 2";
  a.current = " 1";
  a.number = "3";
  a.routines = {"27.50", "27.62"};
  b.athletes = {a};
  ASSERT_EQ(RunOnce({"--set", "ResMode=2", "--set", "UseScoreboard=1"}, b.Lines()), 0);
  // 30 variable lines ending with DONE at index 29, then the count and the single athlete's
  // placement.
  QStringList lines = PeerLines(30 + 2);
  ASSERT_EQ(lines.size(), 32);
  EXPECT_EQ(lines[0], "Var_Round= 2");
  EXPECT_EQ(lines[1], "Var_Diver=Mary JONES");
  EXPECT_EQ(lines[3], "Var_Dive=17.3");
  EXPECT_EQ(lines[18], "Var_Exhibition=");
  EXPECT_EQ(lines[19], "Var_Judge1=9.0");
  EXPECT_EQ(lines[28], "Var_Total=55.5");
  EXPECT_EQ(lines[29], "DONE");
  EXPECT_EQ(lines[30], "Var_PlacementCount=1");
  EXPECT_EQ(lines[31], "Placement1=1 .Anna BELL        55.120");
}

TEST_F(ScoreboardEndToEnd, UntickedNothingTouchesTheBus) {
  StartPeer();
  ASSERT_EQ(RunOnce({}), 0);
  // No line within a second means nothing reached the controller while UseScoreboard is not set.
  EXPECT_FALSE(peer_.waitForReadyRead(1000));
}

TEST_F(ScoreboardEndToEnd, EveryBoardLineIsOneFrameOnTheSerialPort) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_EQ(RunOnce({"--scoreboard-port", QString::fromStdString(pty.path()), "--set", "SynchroTabs=2", "--set",
                     "UseCountryMode=0"}),
            0);
  // Twelve board lines of 43 bytes each: 6 header bytes, a 4-character line number, a 32-character
  // text and one closing byte.
  std::string bytes = pty.Read(12 * 43, std::chrono::milliseconds(3000));
  ASSERT_EQ(bytes.size(), 12u * 43u);
  for (int k = 0; k < 12; ++k) {
    std::string frame = bytes.substr(static_cast<std::size_t>(k) * 43, 43);
    std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    EXPECT_EQ(frame.substr(0, 6), std::string("\x01\x13" "A \x02\x10"));
    // The line number is two digits from 00 to 11, followed by 01.
    EXPECT_EQ(frame.substr(6, 4), number + "01");
    EXPECT_EQ(frame.back(), '\x04');
  }
  EXPECT_EQ(bytes.substr(3 * 43 + 10, 32), " 1 MARIA GARCIA           250.00");
  EXPECT_EQ(bytes.substr(2 * 43 + 10, 32), std::string(32, ' '));
}

TEST_F(ScoreboardEndToEnd, APortThatWillNotOpenLeavesTheResultsFlowing) {
  // A port that cannot be opened still lets the run exit 0 and write the Output copy that
  // Output=True asks for.
  ASSERT_EQ(RunOnce({"--scoreboard-port", "/dev/no-such-port", "--set", "Output=True"}), 0);
  EXPECT_NE(Read(dir_ / "Output" / "Standings.txt"), "<missing>");
}
