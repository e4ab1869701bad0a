#pragma once
// Publishes to an MQTT broker through libmosquitto, on a thread of its own:
// the caller hands over the newest message of a topic and never waits for
// the broker. Only the newest message of each topic is kept; after every
// (re)connect each topic's newest message is sent again, so a broker that
// was restarted without its store holds the newest state at once.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct mosquitto;

// Resolution.ini [MQTT]; the password comes from the owner-only MQTT.ini.
struct MqttSettings {
  bool Enabled = false;
  std::string Host = "127.0.0.1";
  int Port = 1883;
  bool TLS = false;
  std::string User, Password;
  std::string TopicPrefix = "tavolux";  // UTF-8
  std::string ClientId;  // empty: the library makes one up
  std::string CAFile;    // a private CA's certificate (PEM); empty: the system's
};

enum class MqttLink { Connecting, Connected, Lost, Refused };

struct MqttReport {
  MqttLink link = MqttLink::Connecting;
  std::string detail;       // why it is lost or refused
  std::string address;      // "host:port"
  long long delivered = 0;  // messages the broker acknowledged
  int attempts = 0;         // connection attempts so far
  std::string publishError; // why the last message the library refused was refused; empty once one is taken
};

// Why `prefix` (UTF-8) cannot begin the program's topics, or empty: MQTT
// gives "$", "+" and "#" meanings of their own.
std::string MqttPrefixProblem(std::string_view prefix);

class MqttPublisher {
 public:
  struct Timing {
    // Short enough that the hall sees the state within seconds of the broker's return.
    std::chrono::milliseconds firstRetry{1000}, longestRetry{5000};
    // A connection that has not been accepted by then is given up and retried.
    std::chrono::milliseconds answerWithin{10000};
  };
  // `refused` hears, on the publisher's thread, a refusal that waiting will
  // not cure (user name or password, TLS), once per reason until a
  // connection succeeds.
  MqttPublisher(MqttSettings settings, std::function<void(const std::string&)> refused = {});
  MqttPublisher(MqttSettings settings, Timing timing, std::function<void(const std::string&)> refused = {});
  // Marks the program offline, disconnects and joins the thread.
  ~MqttPublisher();
  MqttPublisher(const MqttPublisher&) = delete;
  MqttPublisher& operator=(const MqttPublisher&) = delete;

  // The newest message of `topic` (QoS 1); it replaces one not yet sent.
  void Publish(const std::string& topic, std::string payload, bool retain = true);
  // "<prefix>/<leaf>".
  std::string Topic(std::string_view leaf) const;
  MqttReport Status() const;
  // Waits, at most `within`, until the broker holds the newest message of
  // every topic; whether it does.
  bool WaitDelivered(std::chrono::milliseconds within);
  // The retained "online" / "offline" of the program; the last will.
  std::string PresenceTopic() const { return Topic("program"); }

 private:
  struct Message {
    std::string payload;
    bool retain = true;
    bool sent = false;
  };
  void Run();
  bool Attempt(mosquitto* m);
  void SendLocked(const std::string& topic);
  void CheckedLocked(int rc, const std::string& topic);
  void Connected(int rc);
  void Disconnected(int rc);
  void Delivered(int mid);
  static void OnConnect(mosquitto*, void* self, int rc);
  static void OnDisconnect(mosquitto*, void* self, int rc);
  static void OnPublish(mosquitto*, void* self, int mid);

  const MqttSettings settings_;
  const Timing timing_;
  const std::function<void(const std::string&)> refused_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;  // a delivery, a connection or a refusal
  bool stop_ = false;
  mosquitto* client_ = nullptr;  // while a session runs; guarded by mutex_
  bool connected_ = false, sessionOver_ = false;
  std::map<std::string, Message> latest_;
  std::map<int, std::string> inFlight_;         // message id -> topic
  std::map<std::string, int> topicInFlight_;    // topic -> message id
  MqttReport status_;
  std::string reported_;  // the last refusal told
  std::thread thread_;
};
