// The program publishing its live state through a real Mosquitto broker:
// the documents a late subscriber gets, a page in headless Chromium reading
// them over the broker's WebSocket listener, the password kept out of
// Resolution.ini, the last will, event statuses and the status line.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <set>
#include <signal.h>
#include <sys/stat.h>

#include "app/link_status.h"
#include "app/live_mqtt.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "core/link_status.h"
#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/live_browser.h"
#include "tests/support/mosquitto_broker.h"

namespace fs = std::filesystem;

namespace {

// Drives the program end to end against a Mosquitto broker started per test. Some tests run the
// built binary as a separate headless process, and others build a Tavolux in process with a
// RecordingUi that keeps every operator message. Each test writes Resolution.ini, and sometimes
// MQTT.ini, before starting. It then loops in SpinUntil until an MqttRecorder subscribed under the
// prefix holds the expected payload. SetUp skips when mosquitto is absent, and TearDown kills a
// still-running program before the broker goes. Fixture takes SampleFinal, sets one dive's marks
// and score, and adds a competitor whose name the page check later expects as "Élodie FAURE".
StandingsBuilder Fixture(const std::string& score) {
  StandingsBuilder b = SampleFinal();
  b.Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "10.0", "0.0"}, score);
  b.Competitor(" ", "\xc9lodie FAURE", "FRANCE", " 190.00", " 5", " 5", " 9");
  return b;
}

// A missing payload, or one that is not a JSON object, gives an empty QJsonObject, so field
// lookups on it yield undefined values and comparisons fail instead of crashing.
QJsonObject Json(const std::optional<std::string>& payload) {
  return payload ? QJsonDocument::fromJson(QByteArray::fromStdString(*payload)).object() : QJsonObject();
}

// Keeps each text the program would show the operator, in order, so tests can count reports as
// well as read them.
class RecordingUi : public OperatorUi {
 public:
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  std::vector<std::string> messages;
};

}  // namespace

class MqttE2eTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    // The skip comes before the broker is made, so TearDown then resets a null pointer and finds
    // no running program.
    if (MosquittoBroker::Program().isEmpty()) GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
    broker_ = std::make_unique<MosquittoBroker>(dir_);
  }
  void TearDown() override {
    // The program is stopped before the broker is destroyed, so no process outlives the test's
    // working folder.
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(10000);
    }
    broker_.reset();
    WorkingFolderTest::TearDown();
  }
  void StartProgram() {
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
                   {"--headless", "--working-dir", QString::fromStdString(dir_.string()), "--set", "SynchroTabs=2"});
    ASSERT_TRUE(program_.waitForStarted());
  }
  std::string MqttSection(const std::string& extra = "") const {
    return "[MQTT]\r\nEnabled=True\r\nHost=127.0.0.1\r\nPort=" + std::to_string(broker_->port) + "\r\n" + extra +
           "TopicPrefix=hall\r\n";
  }

  std::unique_ptr<MosquittoBroker> broker_;
  QProcess program_;
};

TEST_F(MqttE2eTest, TheProgramPublishesAndAPageReadsTheBroker) {
  std::string error;
  // Anonymous logins are allowed as well as the named user, because MqttRecorder is given only a
  // port and a topic filter.
  ASSERT_TRUE(broker_->Start({{"tavolux", "hall pass"}}, &error, /*anonymous=*/true)) << error;
  const fs::path standings = Write("Standing.txt", textfile::joinLines(Fixture("  72.00").lines));
  // A password typed into Resolution.ini moves to the owner-only MQTT.ini.
  Write("Resolution.ini", "[Phase]\r\nCurrent=F3af\r\n" + MqttSection("User=tavolux\r\nPassword=hall pass\r\n"));
  StartProgram();

  // The recorder subscribes after the program has started, so it sees only what the broker kept
  // plus later publications.
  MqttRecorder hall(broker_->port, "hall/#");
  // Early documents can carry an empty standings array, so the wait lasts until real rows arrive,
  // up to 30 seconds.
  ASSERT_TRUE(SpinUntil([&] { return !Json(hall.Last("hall/live"))["standings"].toArray().isEmpty(); }, 30000));
  // Gone from Resolution.ini while the program runs: a kill leaves it nowhere else.
  EXPECT_EQ(Read(dir_ / "Resolution.ini").find("hall pass"), std::string::npos) << Read(dir_ / "Resolution.ini");
  QJsonObject doc = Json(hall.Last("hall/live"));
  EXPECT_EQ(doc["schema"].toInt(), 1);
  EXPECT_EQ(doc["sport"].toString(), "diving");
  EXPECT_EQ(doc["current"].toObject()["name"].toString(), "Maria GARCIA");
  EXPECT_EQ(doc["current"].toObject()["score"].toString(), "72.00");
  // The board's blank page may come first; wait for the page of this run.
  const auto boardTitle = [&] {
    const auto last = hall.Last("hall/board");
    if (!last) return QString();
    const QJsonArray lines = QJsonDocument::fromJson(QByteArray::fromStdString(*last)).array();
    return lines.isEmpty() ? QString() : lines[0].toString();
  };
  ASSERT_TRUE(SpinUntil([&] {
    // The per-event copy under the event code must match the main live document exactly before the
    // board is checked.
    return Json(hall.Last("hall/event/F3af/live")) == doc && !boardTitle().trimmed().isEmpty();
  }));
  const QJsonArray board = QJsonDocument::fromJson(QByteArray::fromStdString(*hall.Last("hall/board"))).array();
  ASSERT_EQ(board.size(), 12);
  EXPECT_TRUE(board[0].toString().contains("WOMEN`S 3 METRE")) << QJsonDocument(board).toJson().toStdString();
  EXPECT_EQ(hall.Last("hall/program"), "online");

  // A page loaded from anywhere (here a file) subscribes to the broker.
  if (LiveBrowser::Program().isEmpty()) {
    // A missing browser fails the test but lets the remaining broker checks run, unlike the skip
    // used for a missing broker.
    ADD_FAILURE() << "chromium is not installed (scripts/setup installs it)";
  } else {
    LiveBrowser browser;
    // The page gets the broker's WebSocket port and the topic prefix from its query string.
    ASSERT_TRUE(browser.Open(QString::fromStdString(
        "file://" + fs::canonical(fs::path(TAVOLUX_FIXTURES) / "../../overlay/pages/scoreboard.html").string() +
        "?mqtt=ws://127.0.0.1:" + std::to_string(broker_->wsPort) + "&prefix=hall")))
        << browser.why;
    // The wait is for the last competitor's name. Its returned text is then searched for each
    // expected string.
    const QString shown = browser.WaitForText(QString::fromUtf8("Élodie FAURE"));
    for (const QString& text : {QString("Women`s 3 Metre"), QString("Maria GARCIA"), QString("238.70"),
                                QString::fromUtf8("Élodie FAURE")})
      EXPECT_TRUE(shown.contains(text)) << "the page lacks " << text.toStdString() << "\n" << shown.toStdString();
    // The screenshot is kept under the build folder, and mkpath creates the folder on the first
    // run.
    const QString shots = QString(TAVOLUX_BINARY_DIR) + "/overlay-shots";
    QDir().mkpath(shots);
    EXPECT_TRUE(browser.Screenshot(shots + "/mqtt-scoreboard.png"));
  }

  // The meet manager writes the next score: the broker holds it.
  Write("Standing.txt", textfile::joinLines(Fixture("  80.50").lines));
  Stamp(standings, 5);
  // Only the score changes between the two Standing.txt files, so seeing "80.50" proves the
  // rewrite was read and republished.
  ASSERT_TRUE(SpinUntil([&] { return Json(hall.Last("hall/live"))["current"].toObject()["score"] == "80.50"; }, 15000));

  // A clean close says offline itself; the password is only in MQTT.ini.
  ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
  ASSERT_TRUE(program_.waitForFinished(10000));
  EXPECT_EQ(program_.exitCode(), 0);
  ASSERT_TRUE(SpinUntil([&] { return hall.Last("hall/program") == "offline"; }));
  const std::string ini = Read(dir_ / "Resolution.ini");
  EXPECT_EQ(ini.find("hall pass"), std::string::npos) << ini;
  // The rewritten section has TLS and an empty ClientId added and keeps User, but it has no
  // Password line.
  EXPECT_NE(ini.find("[MQTT]\r\nEnabled=True\r\nHost=127.0.0.1\r\nPort=" + std::to_string(broker_->port) +
                     "\r\nTLS=False\r\nUser=tavolux\r\nTopicPrefix=hall\r\nClientId=\r\n"),
            std::string::npos)
      << ini;
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "MQTT.ini").c_str(), &st), 0);
  // Only the permission bits are compared, and they must be read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Read(dir_ / "MQTT.ini").find("Password=hall pass"), std::string::npos);

  // Started again, it logs in with the password from MQTT.ini; killed, the
  // broker's last will marks it offline.
  StartProgram();
  ASSERT_TRUE(SpinUntil([&] { return hall.Last("hall/program") == "online"; }, 30000));
  // QProcess::kill sends SIGKILL, so the program cannot publish anything; "offline" here can only
  // come from the last will.
  program_.kill();
  ASSERT_TRUE(program_.waitForFinished(10000));
  ASSERT_TRUE(SpinUntil([&] { return hall.Last("hall/program") == "offline"; }));
}

TEST_F(MqttE2eTest, EventStatusesAndTheStatusLine) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  Write("Resolution.ini", "[Phase]\r\nCurrent=F3af\r\nF3af=p\r\n" + MqttSection());
  RecordingUi ui;
  Tavolux app(dir_, ui);
  StartUp(app);
  // Before StartMqtt the field reads "off" even though the [MQTT] section is enabled.
  EXPECT_EQ(app.Form.MqttStatus.text, "off");
  app.Feeds.StartMqtt();
  const std::string address = "127.0.0.1:" + std::to_string(broker_->port);
  ASSERT_TRUE(SpinUntil([&] {
    // The form field changes only when UpdateLinkStatus runs, so it is called on every spin.
    UpdateLinkStatus(app);
    return app.Form.MqttStatus.text == "connected (" + address + ")";
  }));
  EXPECT_EQ(app.Form.MqttStatus.color, LinkColor(LinkLevel::Good));

  MqttRecorder hall(broker_->port, "hall/#");
  // The status change waits for the subscription, so its publication cannot pass before the
  // recorder listens.
  ASSERT_TRUE(SpinUntil([&] { return hall.Subscribed(); }));
  app.Form.EventStatus.index = 3;  // "f"
  app.Events.EventStatusChange();
  ASSERT_TRUE(SpinUntil([&] { return hall.Last("hall/event/F3af/status").has_value(); }));
  EXPECT_EQ(Json(hall.Last("hall/event/F3af/status")), (QJsonObject{{"event", "F3af"}, {"status", "f"}}));

  // With the broker gone, the link must turn to "reconnecting: …" in the Busy color without any
  // operator message.
  broker_->Kill();
  ASSERT_TRUE(SpinUntil([&] {
    UpdateLinkStatus(app);
    return app.Form.MqttStatus.text.rfind("reconnecting: ", 0) == 0;
  }));
  EXPECT_EQ(app.Form.MqttStatus.color, LinkColor(LinkLevel::Busy));
  EXPECT_TRUE(ui.messages.empty());
}

// Each sport's own event codes name their topics; the characters MQTT
// reserves become "_" as in the site's live folders, so no two events share
// a retained status.
TEST_F(MqttE2eTest, EachSportsEventCodeNamesItsTopics) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttRecorder hall(broker_->port, "hall/#");
  ASSERT_TRUE(SpinUntil([&] { return hall.Subscribed(); }));
  struct Case {
    int sport;
    const char* code;
    const char* level;
  };
  // Each row gives a sport number, the code set as the current event and the topic level expected.
  // "+", "#" and "/" become "_".
  const Case cases[] = {{0, "F3af", "F3af"},     {1, "12TEF", "12TEF"},   {1, "13T+F", "13T_F"},
                        {1, "14T#F", "14T_F"},   {1, "15T/F", "15T_F"},   {2, "FTRA1", "FTRA1"},
                        {2, "M+DMT2", "M_DMT2"}, {2, "F#TUM3", "F_TUM3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case rewrites Resolution.ini and builds a fresh Tavolux. The one recorder collects
    // messages from every case.
    Write("Resolution.ini", "[Settings]\r\nResMode=" + std::to_string(c.sport) + "\r\n[Phase]\r\nCurrent=" +
                                c.code + "\r\n" + MqttSection());
    RecordingUi ui;
    Tavolux app(dir_, ui);
    StartUp(app);
    // This confirms ResMode took effect, so each code is read as that sport's own.
    ASSERT_EQ(SportNumber(app.ResMode()), c.sport);
    app.Feeds.StartMqtt();
    const std::string topic = std::string("hall/event/") + c.level;
    ASSERT_TRUE(SpinUntil([&] { return hall.Last(topic + "/live").has_value(); }));
    app.Form.EventStatus.index = 3;  // "f"
    app.Events.EventStatusChange();
    ASSERT_TRUE(SpinUntil([&] { return hall.Last(topic + "/status").has_value(); }));
    EXPECT_EQ(Json(hall.Last(topic + "/status")), (QJsonObject{{"event", c.code}, {"status", "f"}}));
  }
  std::set<std::string> levels;
  for (const Case& c : cases) levels.insert(c.level);
  for (const auto& [topic, payload] : hall.Messages()) {
    if (topic.rfind("hall/event/", 0) != 0) continue;
    // The topic level runs from offset 11, the length of "hall/event/", to the next slash. For
    // example, "hall/event/13T_F/status" gives "13T_F", while an unreplaced "15T/F" would give
    // "15T" and fail.
    const std::string level = topic.substr(11, topic.find('/', 11) - 11);
    EXPECT_TRUE(levels.count(level)) << topic;
  }
}

// The prefix as typed into Resolution.ini (Windows-1252) goes out as UTF-8;
// one MQTT would read otherwise says so in the field and to the operator.
TEST_F(MqttE2eTest, TheTopicPrefixIsUtf8OrRefusedWithAStatus) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttRecorder all(broker_->port, "#");
  ASSERT_TRUE(SpinUntil([&] { return all.Subscribed(); }));
  struct Case {
    const char* prefix;
    const char* status;  // empty: publishes under `topic`
    const char* topic;
  };
  // An empty status marks a prefix that must publish. Its single non-ASCII byte goes out as two
  // UTF-8 bytes.
  const Case cases[] = {{"caf\xe9", "", "caf\xc3\xa9/live"},
                        {"$hall", "refused: topic prefix holds \"$\", which MQTT reserves", ""},
                        {"hall+1", "refused: topic prefix holds \"+\", which MQTT reserves", ""},
                        {"hall/#", "refused: topic prefix holds \"#\", which MQTT reserves", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    // The section is written inline rather than through MqttSection because the prefix differs per
    // case.
    Write("Resolution.ini", "[Phase]\r\nCurrent=F3af\r\n[MQTT]\r\nEnabled=True\r\nHost=127.0.0.1\r\nPort=" +
                                std::to_string(broker_->port) + "\r\nTopicPrefix=" + c.prefix + "\r\n");
    RecordingUi ui;
    Tavolux app(dir_, ui);
    StartUp(app);
    app.Feeds.StartMqtt();
    if (*c.status) {
      ASSERT_TRUE(SpinUntil([&] {
        UpdateLinkStatus(app);
        // Both the field text and an operator message must appear, since the refusal is reported
        // in both places.
        return app.Form.MqttStatus.text == c.status && !ui.messages.empty();
      })) << app.Form.MqttStatus.text;
      EXPECT_EQ(app.Form.MqttStatus.color, LinkColor(LinkLevel::Failed));
      EXPECT_NE(ui.messages[0].find(std::string("now \"") + c.prefix + "\""), std::string::npos) << ui.messages[0];
      // The operator's setting is kept as typed.
      EXPECT_EQ(app.Feeds.MqttConfig.TopicPrefix, c.prefix);
    } else {
      ASSERT_TRUE(SpinUntil([&] { return all.Last(c.topic).has_value(); }));
      UpdateLinkStatus(app);
      EXPECT_EQ(app.Form.MqttStatus.text, "connected (127.0.0.1:" + std::to_string(broker_->port) + ")");
    }
  }
  // Every topic seen under "#" must start with the UTF-8 prefix, so neither a refused prefix nor
  // the raw single-byte form ever reached the broker.
  for (const auto& [topic, payload] : all.Messages()) EXPECT_EQ(topic.rfind("caf\xc3\xa9/", 0), 0u) << topic;
}

// A single pass publishes too, and waits for the broker before it exits.
TEST_F(MqttE2eTest, AOncePassWaitsForTheBroker) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  Write("Standing.txt", textfile::joinLines(Fixture("  72.00").lines));
  Write("Resolution.ini", "[Phase]\r\nCurrent=F3af\r\n" + MqttSection());
  QProcess once;
  once.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // With --once the process makes a single pass and exits, and the test waits up to 30 seconds for
  // it.
  once.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
             {"--headless", "--once", "--working-dir", QString::fromStdString(dir_.string())});
  ASSERT_TRUE(once.waitForFinished(30000));
  EXPECT_EQ(once.exitCode(), 0);
  // What the broker kept for a subscriber that comes afterwards.
  MqttRecorder late(broker_->port, "hall/#");
  ASSERT_TRUE(SpinUntil([&] { return late.Last("hall/live").has_value(); }));
  EXPECT_EQ(Json(late.Last("hall/live"))["current"].toObject()["score"].toString(), "72.00");
  EXPECT_EQ(late.Last("hall/program"), "offline");
}

TEST_F(MqttE2eTest, WrongCredentialsReachTheOperatorOnce) {
  std::string error;
  ASSERT_TRUE(broker_->Start({{"tavolux", "hall pass"}}, &error)) << error;
  // Resolution.ini names only the user, so the wrong password can come only from MQTT.ini.
  Write("Resolution.ini", MqttSection("User=tavolux\r\n"));
  Write("MQTT.ini", "[MQTT]\r\nPassword=not the pass\r\n");
  RecordingUi ui;
  Tavolux app(dir_, ui);
  StartUp(app);
  app.Feeds.StartMqtt();
  // At least two attempts ensure a retry followed the refusal before the messages are counted.
  ASSERT_TRUE(SpinUntil([&] { return app.Feeds.Mqtt->Status().attempts >= 2 && !ui.messages.empty(); }, 15000));
  UpdateLinkStatus(app);
  EXPECT_EQ(app.Form.MqttStatus.text, "refused: user name or password not accepted");
  EXPECT_EQ(app.Form.MqttStatus.color, LinkColor(LinkLevel::Failed));
  // A predicate that never holds turns SpinUntil into a 50 ms event-processing pause, and its
  // result is ignored.
  SpinUntil([] { return false; }, 50);  // a second report would be queued by now
  // Exactly one report is allowed, despite the repeated refused attempts.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("refused the connection: user name or password not accepted"), std::string::npos);
}

TEST(MqttTopicLevel, AnEventCodeIsOneLevel) {
  const std::pair<const char*, const char*> cases[] = {
      {"F3af", "F3af"}, {"m10dp", "m10dp"}, {"a/b", "a_b"}, {"+#", "__"}, {"", ""}, {"\xc9t\xe9 1", "_t__1"}};
  for (const auto& [code, level] : cases) EXPECT_EQ(MqttTopicLevel(code), level) << code;
}
