// The running program driven over its D-Bus control channel, on a bus of
// the test's own so no other program of the test run answers.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"

// Fixture that gives each test a private dbus-daemon and points the program under test at it, so
// D-Bus calls can only reach that one program.
class ControlChannelTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    // --nofork keeps the daemon a direct child of this QProcess so TearDown can kill it, and
    // --print-address=1 writes the bus address to standard output, which the next lines read.
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus_.waitForReadyRead(10000));
    // The first output line is the address; trimmed() drops its newline.
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    ASSERT_FALSE(address_.isEmpty());
  }
  void TearDown() override {
    // The Close case has already ended the program, so it is only terminated when it is still
    // running.
    if (program_.state() != QProcess::NotRunning) {
      program_.terminate();
      program_.waitForFinished(30000);
    }
    // The named connection "control-test" is dropped before its daemon dies, so the next test's
    // Bus() opens a new connection to its own daemon instead of reusing this one.
    QDBusConnection::disconnectFromBus("control-test");
    bus_.kill();
    bus_.waitForFinished();
    WorkingFolderTest::TearDown();
  }
  // The program, headless, on the standings file; true once it serves the channel.
  bool StartProgram() {
    Write("Standing.txt", textfile::joinLines(SampleFinal().lines));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the session bus address is changed; the rest of the environment is inherited.
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    program_.setProcessEnvironment(env);
    program_.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
                   {"--headless", "--working-dir", QString::fromStdString(dir_.string())});
    QDBusConnection bus = Bus();
    // Polls every 20 ms for up to 60 s until the service name appears, and gives up early if the
    // process has exited so the caller can print its stderr.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(20)) {
      if (bus.interface()->isServiceRegistered("org.tavolux.Control")) return true;
      if (program_.state() == QProcess::NotRunning) return false;
    }
    return false;
  }
  // Once "control-test" is open, connectToBus returns that same connection, so every Call shares
  // one connection.
  QDBusConnection Bus() { return QDBusConnection::connectToBus(address_, "control-test"); }
  QDBusMessage Call(const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.tavolux.Control", "/", "org.tavolux.Control", method);
    m.setArguments(args);
    // Blocks up to 30 s; a timeout or a refused call comes back as an ErrorMessage.
    return Bus().call(m, QDBus::Block, 30000);
  }
  QJsonObject State() {
    QDBusMessage reply = Call("State");
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The reply's first argument is JSON text for all forms, and only TMainForm is returned; an
    // error reply parses to an empty object, so later lookups read 0 or false.
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).object()["TMainForm"].toObject();
  }

  QProcess bus_, program_;
  QString address_;
};

TEST_F(ControlChannelTest, ClickSetAndStateReachTheRunningProgram) {
  ASSERT_TRUE(StartProgram()) << program_.readAllStandardError().toStdString();
  EXPECT_EQ(State()["OutputControl"].toObject()["index"].toInt(), 0);

  // For Click the second argument selects tab 7 of OutputControl; for Set, "1" ticks FreezeScb.
  EXPECT_EQ(Call("Click", {"OutputControl", "7"}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(Call("Set", {"FreezeScb", "1"}).type(), QDBusMessage::ReplyMessage);
  QJsonObject state = State();
  EXPECT_EQ(state["OutputControl"].toObject()["index"].toInt(), 7);
  EXPECT_TRUE(state["FreezeScb"].toObject()["checked"].toBool());

  // Unknown names are refused with the reason, and the program goes on.
  struct Case {
    const char* method;
    QVariantList args;
    const char* reason;
  } refused[] = {{"Click", {"Nothing", ""}, "unknown button or menu item: Nothing"},
                 {"Click", {"OutputControl", "99"}, "no tab"},
                 {"Set", {"NoSuchThing", "1"}, "unknown control or setting: NoSuchThing"}};
  // Each refused call must return an ErrorMessage whose text contains the expected reason.
  for (const Case& c : refused) {
    QDBusMessage reply = Call(c.method, c.args);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.reason;
    EXPECT_TRUE(reply.errorMessage().contains(c.reason)) << reply.errorMessage().toStdString();
  }
  // The tab is still 7, so the refused calls changed nothing and the program still answers.
  EXPECT_EQ(State()["OutputControl"].toObject()["index"].toInt(), 7);

  // "Close" ends the run through the normal shutdown.
  EXPECT_EQ(Call("Click", {"Close", ""}).type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(program_.waitForFinished(30000));
  EXPECT_EQ(program_.exitCode(), 0);
  // The normal shutdown saves the last tab to Resolution.ini with CRLF line endings.
  EXPECT_NE(Read(dir_ / "Resolution.ini").find("Lastpage=7\r\n"), std::string::npos);
}
