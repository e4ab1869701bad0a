// The publisher against a real Mosquitto broker on loopback: the retained
// state for a late subscriber, a broker killed and started again, wrong
// credentials, TLS, the program's presence; and the owner-only password file.
#include "mqtt/mqtt_publisher.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>

#include "mqtt/mqtt_password.h"
#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/mosquitto_broker.h"

using namespace std::chrono_literals;

namespace {

// Each test gets a working folder and a broker object bound to it; the broker is not started until
// a test calls Start.
class MqttPublisherTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    // Tests are skipped, not failed, on machines without the broker program.
    if (MosquittoBroker::Program().isEmpty()) GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
    broker_ = std::make_unique<MosquittoBroker>(dir_);
  }
  void TearDown() override {
    // The broker is released before the base class tears down, the reverse of SetUp's order.
    broker_.reset();
    WorkingFolderTest::TearDown();
  }
  MqttSettings Settings() const {
    MqttSettings s;
    s.Enabled = true;
    s.Port = broker_->port;
    s.TopicPrefix = "hall";
    return s;
  }
  // Quick retries, so a test waits for the reconnect and not for the backoff.
  static MqttPublisher::Timing Quick() { return {100ms, 400ms, 5000ms}; }
  // True when the publisher's current link state equals the given one.
  static bool Is(const MqttPublisher& p, MqttLink link) { return p.Status().link == link; }

  std::unique_ptr<MosquittoBroker> broker_;
};

TEST_F(MqttPublisherTest, TheNewestStateIsRetainedForALateSubscriber) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Connected); })) << publisher.Status().detail;
  for (const char* state : {"state 1", "state 2", "state 3"}) publisher.Publish("hall/live", state);
  publisher.Publish("hall/event/F3af/status", "f");
  // Each try opens a fresh subscriber on hall/live and gives it 300 ms to see "state 3"; the outer
  // loop retries until the broker holds that retained value.
  ASSERT_TRUE(SpinUntil([&] {
    MqttRecorder probe(broker_->port, "hall/live");
    return SpinUntil([&] { return probe.Last("hall/live") == "state 3"; }, 300);
  }));

  // A subscriber created after all publishing, with no topic given; it can only see what the
  // broker retained.
  MqttRecorder late(broker_->port);
  ASSERT_TRUE(SpinUntil([&] { return late.On("hall/event/F3af/status").size() == 1 && late.On("hall/program").size() == 1; }));
  // Exactly one message: the broker replays only the retained newest state, not the three that
  // were sent.
  EXPECT_EQ(late.On("hall/live"), std::vector<std::string>{"state 3"});
  EXPECT_EQ(late.Last("hall/event/F3af/status"), "f");
  EXPECT_EQ(late.Last("hall/program"), "online");
  // Topic puts the configured prefix and a slash before the name.
  EXPECT_EQ(publisher.Topic("board"), "hall/board");
}

TEST_F(MqttPublisherTest, ABrokerKilledAndStartedAgainGetsTheNewestStateOnly) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Connected); }));
  publisher.Publish("hall/live", "before");
  // Waiting for a delivery first makes sure the broker had "before" before it is killed.
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().delivered >= 1; }));

  broker_->Kill();
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Lost); }));
  // While the broker is away the states queue up as one: the newest.
  for (int i = 1; i <= 50; ++i) publisher.Publish("hall/live", "while away " + std::to_string(i));
  publisher.Publish("hall/board", "[\"board\"]");
  const int attemptsWhileAway = publisher.Status().attempts;
  // Two more connection attempts prove the publisher kept retrying while the broker was away, and
  // is still Lost.
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().attempts >= attemptsWhileAway + 2; }));
  EXPECT_TRUE(Is(publisher, MqttLink::Lost)) << publisher.Status().detail;

  // The restarted broker has no store: all it holds comes from the reconnect.
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttRecorder watcher(broker_->port);
  ASSERT_TRUE(SpinUntil([&] { return watcher.Subscribed(); }));
  // Last returns an optional, so the hall/board check only asks that something arrived; 15 s
  // allows for the reconnect.
  ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/live") == "while away 50" && watcher.Last("hall/board"); }, 15000));
  EXPECT_TRUE(Is(publisher, MqttLink::Connected));
  // The watcher sees "while away 50" alone, none of the 49 older states.
  EXPECT_EQ(watcher.On("hall/live"), std::vector<std::string>{"while away 50"});

  MqttRecorder late(broker_->port, "hall/live");
  ASSERT_TRUE(SpinUntil([&] { return late.Last("hall/live").has_value(); }));
  EXPECT_EQ(late.Last("hall/live"), "while away 50");
}

TEST_F(MqttPublisherTest, WrongCredentialsGiveOneClearMessage) {
  std::string error;
  // The broker is started with one user and password, so the wrong password below is refused.
  ASSERT_TRUE(broker_->Start({{"tavolux", "right horse"}}, &error)) << error;
  std::mutex mutex;
  std::vector<std::string> told;
  MqttSettings s = Settings();
  s.User = "tavolux";
  s.Password = "wrong horse";
  // The list is filled from the publisher's callback and read by the test, so both sides take the
  // mutex.
  MqttPublisher wrong(s, Quick(), [&](const std::string& why) {
    std::lock_guard lock(mutex);
    told.push_back(why);
  });
  // It keeps trying (the broker's users may be fixed), but says it once.
  ASSERT_TRUE(SpinUntil([&] { return wrong.Status().attempts >= 4; }));
  EXPECT_TRUE(Is(wrong, MqttLink::Refused));
  EXPECT_EQ(wrong.Status().detail, "user name or password not accepted");
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(told.size(), 1u);
    // The message names the broker's address and port and both places the credentials come from.
    EXPECT_EQ(told[0], "The MQTT broker at 127.0.0.1:" + std::to_string(broker_->port) +
                           " refused the connection: user name or password not accepted. Check User in "
                           "Resolution.ini [MQTT] and Password in MQTT.ini.");
  }

  s.Password = "right horse";
  // A second publisher with the right password to the same broker connects and delivers.
  MqttPublisher right(s, Quick());
  right.Publish("hall/live", "{}");
  ASSERT_TRUE(SpinUntil([&] { return right.Status().delivered == 1; }));
  EXPECT_TRUE(Is(right, MqttLink::Connected));
}

TEST_F(MqttPublisherTest, AClosingProgramMarksItselfOffline) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttRecorder watcher(broker_->port, "hall/program");
  ASSERT_TRUE(SpinUntil([&] { return watcher.Subscribed(); }));
  {
    // The publisher exists only in this scope; its destructor must leave "offline" as the
    // program's presence.
    MqttPublisher publisher(Settings(), Quick());
    ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/program") == "online"; }));
  }
  ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/program") == "offline"; }));
}

TEST_F(MqttPublisherTest, NoBrokerAtAllIsReportedAndClosesQuickly) {
  // No broker was started, so every attempt fails and the link stays Lost with a reason in detail.
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().attempts >= 2; }));
  EXPECT_TRUE(Is(publisher, MqttLink::Lost));
  EXPECT_FALSE(publisher.Status().detail.empty());
  // Publishing while Lost is accepted; the destructor then runs at the end of the test with
  // nothing to connect to.
  publisher.Publish("hall/live", "nobody hears");
}

int Mode(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Only the permission bits are kept; if stat fails the zeroed struct gives 0.
  return static_cast<int>(st.st_mode & 0777);
}

TEST_F(MqttPublisherTest, AMessageTheLibraryRefusesShowsInTheStatus) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Connected); }));
  // '+' is an MQTT wildcard and not allowed in a published topic, so the library refuses it and
  // the error names the topic in parentheses.
  publisher.Publish("hall/a+b", "never delivered");
  EXPECT_NE(publisher.Status().publishError.find("(hall/a+b)"), std::string::npos) << publisher.Status().publishError;
  publisher.Publish("hall/live", "taken");
  // A later accepted publish clears the earlier error.
  EXPECT_EQ(publisher.Status().publishError, "");
}

// A CA of the test's own and two broker certificates signed by it: one for
// 127.0.0.1, one for another name. False with the reason.
bool MakeCertificates(const std::filesystem::path& dir, std::string* why) {
  // Runs openssl in dir with a 30 s limit; on failure it writes the command line and its standard
  // error to *why.
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir.string()));
    p.start(QStringLiteral("openssl"), args);
    const bool ok = p.waitForFinished(30000) && p.exitCode() == 0;
    if (!ok) *why = "openssl " + args.join(' ').toStdString() + ": " + p.readAllStandardError().toStdString();
    return ok;
  };
  // An EC P-256 key written without a passphrase, shared by every request below.
  const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  // A self-signed CA that every broker certificate below is signed with.
  if (!run(QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                                          "/CN=Hall test CA"}))
    return false;
  for (const auto& [name, san] : {std::pair{"right", "IP:127.0.0.1"}, std::pair{"wrong", "DNS:elsewhere.example"}}) {
    textfile::writeAtomic(dir / (std::string(name) + ".ext"), std::string("subjectAltName=") + san + "\n");
    // A signing request for each key, then the CA signs it with the matching subjectAltName file.
    if (!run(QStringList{"req"} + ec + QStringList{"-keyout", QString(name) + ".key", "-out", QString(name) + ".csr",
                                                   "-subj", "/CN=broker"}) ||
        !run({"x509", "-req", "-in", QString(name) + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
              "-out", QString(name) + ".pem", "-days", "2", "-extfile", QString(name) + ".ext"}))
      return false;
  }
  return true;
}

// Each way a TLS connection fails is named; a private CA is trusted through CAFile.
TEST_F(MqttPublisherTest, TlsFailuresSayWhichAndAPrivateCaIsTrusted) {
  std::string error;
  ASSERT_TRUE(MakeCertificates(dir_, &error)) << error;
  struct Case {
    const char* cert;  // the broker's
    bool caFile;
    bool plainPort;
    const char* detail;  // empty: connected
  };
  // In order: a trusted, matching certificate; the private CA not supplied; a name mismatch; and
  // TLS spoken to the plain port.
  const Case cases[] = {{"right", true, false, ""},
                        {"right", false, false, "TLS: certificate not trusted"},
                        {"wrong", true, false, "TLS: certificate is for another name"},
                        {"right", true, true, "TLS: the port does not speak TLS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cert) + (c.caFile ? " with CAFile" : " without CAFile") + (c.plainPort ? ", plain port" : ""));
    // The broker is killed and restarted with this case's certificate and key, since they are only
    // read at start.
    broker_->Kill();
    broker_->certFile = (dir_ / (std::string(c.cert) + ".pem")).string();
    broker_->keyFile = (dir_ / (std::string(c.cert) + ".key")).string();
    ASSERT_TRUE(broker_->Start({}, &error)) << error;
    MqttSettings s = Settings();
    s.TLS = true;
    // The plain port case sends TLS to a listener that does not speak it.
    s.Port = c.plainPort ? broker_->port : broker_->tlsPort;
    if (c.caFile) s.CAFile = (dir_ / "ca.pem").string();
    std::vector<std::string> told;
    std::mutex toldMutex;
    MqttPublisher publisher(s, Quick(), [&](const std::string& why) {
      std::lock_guard lock(toldMutex);
      told.push_back(why);
    });
    // An empty detail marks the case that must connect; nothing else is checked for it.
    if (!*c.detail) {
      ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Connected); })) << publisher.Status().detail;
      continue;
    }
    ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Refused); }, 15000)) << publisher.Status().detail;
    EXPECT_EQ(publisher.Status().detail, c.detail);
    ASSERT_TRUE(SpinUntil([&] {
      std::lock_guard lock(toldMutex);
      return !told.empty();
    }));
    std::lock_guard lock(toldMutex);
    // The message handed to the callback must contain the same reason as the status detail.
    EXPECT_NE(told[0].find(c.detail), std::string::npos) << told[0];
  }
}

TEST(MqttPrefixProblem, WhatMqttReservesIsRefused) {
  // Plain and UTF-8 prefixes pass; a leading '$', the wildcards '+' and '#', a byte that is not
  // valid UTF-8 and a $SYS topic are refused.
  const std::pair<const char*, bool> cases[] = {{"hall", true},      {"caf\xc3\xa9/pool", true}, {"$hall", false},
                                                {"ha+ll", false},    {"hall/#", false},         {"caf\xe9", false},
                                                {"$SYS/x", false}};
  for (const auto& [prefix, fine] : cases) EXPECT_EQ(MqttPrefixProblem(prefix).empty(), fine) << prefix;
}

TEST_F(MqttPublisherTest, ThePasswordFileIsTheOwnersOnly) {
  // No password file gives an empty password.
  EXPECT_EQ(LoadMqttPassword(dir_), "");
  // Characters that matter in ini syntax must round-trip unchanged.
  ASSERT_TRUE(SaveMqttPassword(dir_, "s3cret; =x"));
  EXPECT_EQ(Mode(dir_ / kMqttPasswordFile), 0600);
  EXPECT_EQ(LoadMqttPassword(dir_), "s3cret; =x");
  ::chmod((dir_ / kMqttPasswordFile).c_str(), 0644);
  EXPECT_EQ(LoadMqttPassword(dir_), "s3cret; =x");
  EXPECT_EQ(Mode(dir_ / kMqttPasswordFile), 0600);
}

}  // namespace
