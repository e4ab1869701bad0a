// The publisher against a real Mosquitto broker on loopback: the retained
// state for a late subscriber, a broker killed and started again, wrong
// credentials, the program's presence; and the owner-only password file.
#include "mqtt/mqtt_publisher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "mqtt/mqtt_password.h"
#include "tests/support/app_test_util.h"
#include "tests/support/mosquitto_broker.h"

using namespace std::chrono_literals;

namespace {

class MqttPublisherTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    if (MosquittoBroker::Program().isEmpty()) GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
    broker_ = std::make_unique<MosquittoBroker>(dir_);
  }
  void TearDown() override {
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
  ASSERT_TRUE(SpinUntil([&] {
    MqttRecorder probe(broker_->port, "hall/live");
    return SpinUntil([&] { return probe.Last("hall/live") == "state 3"; }, 300);
  }));

  MqttRecorder late(broker_->port);
  ASSERT_TRUE(SpinUntil([&] { return late.On("hall/event/F3af/status").size() == 1 && late.On("hall/program").size() == 1; }));
  EXPECT_EQ(late.On("hall/live"), std::vector<std::string>{"state 3"});
  EXPECT_EQ(late.Last("hall/event/F3af/status"), "f");
  EXPECT_EQ(late.Last("hall/program"), "online");
  EXPECT_EQ(publisher.Topic("board"), "hall/board");
}

TEST_F(MqttPublisherTest, ABrokerKilledAndStartedAgainGetsTheNewestStateOnly) {
  std::string error;
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Connected); }));
  publisher.Publish("hall/live", "before");
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().delivered >= 1; }));

  broker_->Kill();
  ASSERT_TRUE(SpinUntil([&] { return Is(publisher, MqttLink::Lost); }));
  // While the broker is away the states queue up as one: the newest.
  for (int i = 1; i <= 50; ++i) publisher.Publish("hall/live", "while away " + std::to_string(i));
  publisher.Publish("hall/board", "[\"board\"]");
  const int attemptsWhileAway = publisher.Status().attempts;
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().attempts >= attemptsWhileAway + 2; }));
  EXPECT_TRUE(Is(publisher, MqttLink::Lost)) << publisher.Status().detail;

  // The restarted broker has no store: all it holds comes from the reconnect.
  ASSERT_TRUE(broker_->Start({}, &error)) << error;
  MqttRecorder watcher(broker_->port);
  ASSERT_TRUE(SpinUntil([&] { return watcher.Subscribed(); }));
  ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/live") == "while away 50" && watcher.Last("hall/board"); }, 15000));
  EXPECT_TRUE(Is(publisher, MqttLink::Connected));
  EXPECT_EQ(watcher.On("hall/live"), std::vector<std::string>{"while away 50"});

  MqttRecorder late(broker_->port, "hall/live");
  ASSERT_TRUE(SpinUntil([&] { return late.Last("hall/live").has_value(); }));
  EXPECT_EQ(late.Last("hall/live"), "while away 50");
}

TEST_F(MqttPublisherTest, WrongCredentialsGiveOneClearMessage) {
  std::string error;
  ASSERT_TRUE(broker_->Start({{"tavolux", "right horse"}}, &error)) << error;
  std::mutex mutex;
  std::vector<std::string> told;
  MqttSettings s = Settings();
  s.User = "tavolux";
  s.Password = "wrong horse";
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
    EXPECT_EQ(told[0], "The MQTT broker at 127.0.0.1:" + std::to_string(broker_->port) +
                           " refused the connection: user name or password not accepted. Check User in "
                           "Resolution.ini [MQTT] and Password in MQTT.ini.");
  }

  s.Password = "right horse";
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
    MqttPublisher publisher(Settings(), Quick());
    ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/program") == "online"; }));
  }
  ASSERT_TRUE(SpinUntil([&] { return watcher.Last("hall/program") == "offline"; }));
}

TEST_F(MqttPublisherTest, NoBrokerAtAllIsReportedAndClosesQuickly) {
  MqttPublisher publisher(Settings(), Quick());
  ASSERT_TRUE(SpinUntil([&] { return publisher.Status().attempts >= 2; }));
  EXPECT_TRUE(Is(publisher, MqttLink::Lost));
  EXPECT_FALSE(publisher.Status().detail.empty());
  publisher.Publish("hall/live", "nobody hears");
}

int Mode(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return static_cast<int>(st.st_mode & 0777);
}

TEST_F(MqttPublisherTest, ThePasswordFileIsTheOwnersOnly) {
  EXPECT_EQ(LoadMqttPassword(dir_), "");
  ASSERT_TRUE(SaveMqttPassword(dir_, "s3cret; =x"));
  EXPECT_EQ(Mode(dir_ / kMqttPasswordFile), 0600);
  EXPECT_EQ(LoadMqttPassword(dir_), "s3cret; =x");
  ::chmod((dir_ / kMqttPasswordFile).c_str(), 0644);
  EXPECT_EQ(LoadMqttPassword(dir_), "s3cret; =x");
  EXPECT_EQ(Mode(dir_ / kMqttPasswordFile), 0600);
}

}  // namespace
