// The scoreboard-controller link on a private bus with the stand-in
// controller programs.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include "scoreboard/scoreboard_controller.h"

namespace {

// Counts what the controller asks of the conversation, and passes it on.
class Counting : public DdeConversation {
 public:
  // The wrapped conversation is held by reference, so it must outlive this object; calls counts
  // every Open and Execute, whether or not it succeeds.
  explicit Counting(DdeConversation& inner) : inner_(inner) {}
  bool Open(std::string_view s, std::string_view t, std::string* e) override {
    ++calls;
    return inner_.Open(s, t, e);
  }
  bool Execute(std::string_view c, std::string* e) override {
    ++calls;
    return inner_.Execute(c, e);
  }
  // Tests compare this count to prove that no conversation traffic happened.
  int calls = 0;

 private:
  DdeConversation& inner_;
};

}  // namespace

class ControllerLinkTest : public ::testing::Test {
 protected:
  // A single private dbus-daemon serves the whole suite; --print-address=1 makes it print its
  // address on stdout, read here as the first line.
  static void SetUpTestSuite() {
    daemon_ = new QProcess;
    daemon_->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_->waitForStarted(10000));
    ASSERT_TRUE(daemon_->waitForReadyRead(10000));
    address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
    ASSERT_FALSE(address_.isEmpty());
  }
  static void TearDownTestSuite() {
    // The named connection is dropped before the daemon stops.
    QDBusConnection::disconnectFromBus(QStringLiteral("scoreboard-test"));
    daemon_->terminate();
    daemon_->waitForFinished(5000);
    delete daemon_;
  }

  void SetUp() override {
    // Every test connects under the same connection name. The controller talks through Counting,
    // which forwards each call to the D-Bus conversation.
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("scoreboard-test")));
    ASSERT_TRUE(bus_->isConnected());
    dbus_ = std::make_unique<DBusDdeConversation>(*bus_);
    counting_ = std::make_unique<Counting>(*dbus_);
    // The first hook records each message the controller shows; the second counts its requests to
    // reprocess.
    controller_ = std::make_unique<ScoreboardController>(
        use_, *counting_,
        ScoreboardControllerHooks{[this](const std::string& m) { messages_.push_back(m); }, [this] { ++reprocess_; }});
  }
  void TearDown() override {
    // Peers are terminated here, so a failing test does not leave them holding their names on the
    // bus.
    for (auto& p : peers_) {
      p->terminate();
      p->waitForFinished(5000);
    }
  }

  bool Owned(const std::string& service) {
    // A controller counts as present when its name, as mapped by DdeBusName, is registered on the
    // private bus.
    return bus_->interface()->isServiceRegistered(QString::fromStdString(DdeBusName(service))).value();
  }
  bool WaitOwned(const std::string& service, bool owned) {
    // Polls every 10 ms for up to 10 s, because a peer claims or releases its name some time after
    // it starts or stops.
    QDeadlineTimer deadline(10000);
    while (Owned(service) != owned)
      if (deadline.hasExpired()) return false;
      else QThread::msleep(10);
    return true;
  }
  QProcess* StartPeer(const std::string& service, const std::string& topic) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The peer finds the private bus through the session bus address variable.
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QString(TAVOLUX_BINARY_DIR) + "/bin/scoreboard_controller_peer",
             {QString::fromStdString(service), QString::fromStdString(topic)});
    EXPECT_TRUE(p->waitForStarted(10000));
    // The function returns only after the peer owns its name, so the controller can find it at
    // once.
    EXPECT_TRUE(WaitOwned(service, true));
    peers_.push_back(std::move(p));
    return peers_.back().get();
  }
  void StopPeer(QProcess* p, const std::string& service) {
    p->terminate();
    p->waitForFinished(5000);
    EXPECT_TRUE(WaitOwned(service, false));
  }
  // The next n lines the peer printed.
  static QStringList Lines(QProcess* p, int n) {
    QStringList out;
    QDeadlineTimer deadline(10000);
    while (out.size() < n && !deadline.hasExpired()) {
      // Waits 200 ms at a time, for up to 10 s in total, and strips the trailing newline; on
      // timeout fewer than n lines come back.
      if (!p->canReadLine() && !p->waitForReadyRead(200)) continue;
      while (p->canReadLine() && out.size() < n) out << QString::fromUtf8(p->readLine()).chopped(1);
    }
    return out;
  }
  void Tick() {
    // Ticking is done the way the UI does it: check the box, then call the click handler.
    use_.checked = true;
    controller_->UseScoreboardClick();
  }

  static inline QProcess* daemon_ = nullptr;
  static inline QString address_;
  std::unique_ptr<QDBusConnection> bus_;
  std::unique_ptr<DBusDdeConversation> dbus_;
  std::unique_ptr<Counting> counting_;
  CheckBox use_;
  // It is declared after the objects it refers to, so it is destroyed before them.
  std::unique_ptr<ScoreboardController> controller_;
  std::vector<std::unique_ptr<QProcess>> peers_;
  std::vector<std::string> messages_;
  int reprocess_ = 0;
};

TEST_F(ControllerLinkTest, CommandsReachTheControllerInOrder) {
  QProcess* peer = StartPeer(kScbService, kScbTopic);
  // Ticking with a controller present keeps the box checked, asks once for reprocessing and shows
  // no message.
  Tick();
  EXPECT_TRUE(use_.checked);
  EXPECT_EQ(reprocess_, 1);
  EXPECT_TRUE(messages_.empty());
  controller_->SendScbCommand("Var_Round=3");
  // The 8-bit letters in this command are expected to arrive as the same letters in UTF-8.
  controller_->SendScbCommand("Var_Diver=M\xFCLLER Ren\xE9");
  controller_->SendScbCommand("Var_Exhibition=");
  controller_->SendScbCommand("Placement1=1 ANNA 312.45");
  controller_->SendScbCommand("DONE");
  EXPECT_EQ(Lines(peer, 5), (QStringList{"Var_Round=3", QString::fromUtf8("Var_Diver=MüLLER René"),
                                         "Var_Exhibition=", "Placement1=1 ANNA 312.45", "DONE"}));
}

TEST_F(ControllerLinkTest, UntickedTouchesNothing) {
  QProcess* peer = StartPeer(kScbService, kScbTopic);
  // While the box is unticked, sends go nowhere and no Open or Execute reaches the conversation;
  // unticking does not ask for reprocessing.
  controller_->SendScbCommand("Var_Round=1");
  use_.checked = false;
  controller_->UseScoreboardClick();  // unticking
  controller_->SendScbCommand("Var_Round=2");
  EXPECT_EQ(counting_->calls, 0);
  EXPECT_EQ(reprocess_, 0);
  Tick();
  controller_->SendScbCommand("DONE");
  // Only DONE arrives, so nothing sent before the tick was kept back.
  EXPECT_EQ(Lines(peer, 1), QStringList{"DONE"});
}

TEST_F(ControllerLinkTest, NoControllerShowsTheMessageAndUnticks) {
  // With no peer running, ticking fails: the box is cleared again, the message is shown once, and
  // reprocessing is still requested.
  Tick();
  EXPECT_FALSE(use_.checked);
  EXPECT_EQ(reprocess_, 1);
  EXPECT_EQ(messages_, std::vector<std::string>{"unable to connect to the Scoreboard Controller.\r"
                                                "Please ensure it is running"});
  int before = counting_->calls;
  controller_->SendScbCommand("Var_Round=1");
  // Once the box is unticked, sends make no conversation calls.
  EXPECT_EQ(counting_->calls, before);
}

TEST_F(ControllerLinkTest, AFailedSendFallsBackOnceToTheOtherController) {
  QProcess* primary = StartPeer(kScbService, kScbTopic);
  Tick();
  controller_->SendScbCommand("Var_Round=1");
  EXPECT_EQ(Lines(primary, 1), QStringList{"Var_Round=1"});
  // After the primary peer goes away, the next send fails on it and is retried on the fallback
  // controller, with no message and without unticking.
  StopPeer(primary, kScbService);

  QProcess* fallback = StartPeer(kScbFallbackService, kScbFallbackTopic);
  controller_->SendScbCommand("Var_Round=2");
  controller_->SendScbCommand("DONE");
  EXPECT_TRUE(use_.checked);
  EXPECT_EQ(Lines(fallback, 2), (QStringList{"Var_Round=2", "DONE"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ControllerLinkTest, NoFallbackEitherUnticksQuietly) {
  QProcess* primary = StartPeer(kScbService, kScbTopic);
  Tick();
  StopPeer(primary, kScbService);
  // With neither controller present, the send unticks the box without a message, and later sends
  // make no calls.
  controller_->SendScbCommand("Var_Round=1");
  EXPECT_FALSE(use_.checked);
  EXPECT_TRUE(messages_.empty());
  int before = counting_->calls;
  controller_->SendScbCommand("Var_Round=2");
  EXPECT_EQ(counting_->calls, before);
}

TEST_F(ControllerLinkTest, TheLastCommandIsNotLostWhenTheProgramEnds) {
  QProcess* peer = StartPeer(kScbService, kScbTopic);
  // Ten short-lived sender processes each send a round number and DONE and then exit. All 20 lines
  // must reach the peer, so each process delivers its final command before it ends.
  for (int run = 0; run < 10; ++run) {
    QProcess sender;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    sender.setProcessEnvironment(env);
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(QString(TAVOLUX_BINARY_DIR) + "/bin/scoreboard_controller_peer",
                 {"--send", kScbService, kScbTopic, QStringLiteral("Var_Round=%1").arg(run), "DONE"});
    ASSERT_TRUE(sender.waitForFinished(10000));
    ASSERT_EQ(sender.exitCode(), 0);
  }
  QStringList lines = Lines(peer, 20);
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines[18], "Var_Round=9");
  EXPECT_EQ(lines[19], "DONE");
}
