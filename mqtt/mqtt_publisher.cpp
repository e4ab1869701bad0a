/*
 * Keeps the newest payload of each topic and publishes it to an MQTT broker through libmosquitto,
 * from a thread the constructor starts. Run makes one fresh client per attempt and backs off
 * between attempts; Attempt drives that client's network loop, whose callbacks reach Connected,
 * Disconnected and Delivered through the pointer given to mosquitto_new. Once the thread runs,
 * latest_, the two in-flight maps, client_, connected_ and status_ are read and written under
 * mutex_. wake_ ends Run's waits on stop, and settled_ wakes WaitDelivered.
 */
#include "mqtt/mqtt_publisher.h"

#include <cerrno>
#include <cstring>

#include <mosquitto.h>

#include "mqtt/mqtt_password.h"
#include "mqtt/tls_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

void InitLibrary() {
  static std::once_flag once;
  // mosquitto_lib_init runs once per process, however many publishers are built.
  std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string Why(int rc) {
  // MOSQ_ERR_ERRNO leaves the reason in errno; every other code has the library's own text.
  if (rc == MOSQ_ERR_ERRNO) return std::strerror(errno);
  return mosquitto_strerror(rc);
}

constexpr int kKeepAliveSeconds = 30;
constexpr const char* kCredentialsRefused = "user name or password not accepted";
constexpr const char* kUntrusted = "TLS: certificate not trusted";

}  // namespace

std::string MqttPrefixProblem(std::string_view prefix) {
  // Checks the three characters in this order and names the first found: the prefix hall/+ gives
  // the message about +.
  for (char c : {'$', '+', '#'})
    if (prefix.find(c) != std::string_view::npos)
      return std::string("topic prefix holds \"") + c + "\", which MQTT reserves";
  if (mosquitto_validate_utf8(prefix.data(), static_cast<int>(prefix.size())) != MOSQ_ERR_SUCCESS)
    return "topic prefix is not valid UTF-8";
  return {};
}

MqttPublisher::MqttPublisher(MqttSettings settings, std::function<void(const std::string&)> refused)
    : MqttPublisher(std::move(settings), Timing{}, std::move(refused)) {}

MqttPublisher::MqttPublisher(MqttSettings settings, Timing timing, std::function<void(const std::string&)> refused)
    : settings_(std::move(settings)), timing_(timing), refused_(std::move(refused)) {
  InitLibrary();
  status_.address = settings_.Host + ":" + std::to_string(settings_.Port);
  thread_ = std::thread([this] { Run(); });
}

MqttPublisher::~MqttPublisher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // A clean disconnect does not fire the will, so the program says it itself.
    if (client_ && connected_) {
      // Seven bytes of retained QoS 1 offline; with stop_ set, Attempt keeps looping for up to two
      // seconds so this and the disconnect go out.
      CheckedLocked(mosquitto_publish(client_, nullptr, PresenceTopic().c_str(), 7, "offline", 1, true),
                    PresenceTopic());
      mosquitto_disconnect(client_);
    }
  }
  wake_.notify_all();
  thread_.join();
}

std::string MqttPublisher::Topic(std::string_view leaf) const {
  return settings_.TopicPrefix + "/" + std::string(leaf);
}

bool MqttPublisher::WaitDelivered(std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  auto done = [this] {
    // sent is set when the library takes a message, not when the broker acknowledges it, so the
    // empty inFlight_ check is what covers acknowledgement.
    if (!connected_ || !inFlight_.empty()) return false;
    for (const auto& [topic, message] : latest_)
      if (!message.sent) return false;
    return true;
  };
  // A refusal ends the wait early; the result is still done(), checked once more.
  settled_.wait_for(lock, within, [&] { return done() || status_.link == MqttLink::Refused; });
  return done();
}

MqttReport MqttPublisher::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void MqttPublisher::Publish(const std::string& topic, std::string payload, bool retain) {
  std::lock_guard lock(mutex_);
  // The first Publish of a topic creates its entry; a later one overwrites a payload not yet
  // handed to the library.
  Message& m = latest_[topic];
  m.payload = std::move(payload);
  m.retain = retain;
  m.sent = false;
  SendLocked(topic);
}

// One message per topic is with the broker at a time; a newer one waits for
// its acknowledgement, and one that waits is replaced by a newer still.
void MqttPublisher::SendLocked(const std::string& topic) {
  // A message that cannot go now stays unsent; Delivered sends it when the topic's acknowledgement
  // comes, or Connected after a reconnect.
  if (!connected_ || !client_ || topicInFlight_.count(topic)) return;
  Message& m = latest_[topic];
  int mid = 0;
  const int rc = mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(m.payload.size()), m.payload.data(),
                                   1, m.retain);
  CheckedLocked(rc, topic);
  if (rc != MOSQ_ERR_SUCCESS) return;
  inFlight_[mid] = topic;
  topicInFlight_[topic] = mid;
  m.sent = true;
}

// A message the library refuses never reaches the broker: the status says so
// until one is taken again.
void MqttPublisher::CheckedLocked(int rc, const std::string& topic) {
  if (rc == MOSQ_ERR_SUCCESS) {
    status_.publishError.clear();
  } else if (rc != MOSQ_ERR_NO_CONN) {  // a lost connection has its own status and sends it again
    status_.publishError = Why(rc) + " (" + topic + ")";
  }
}

void MqttPublisher::Run() {
  // The prefix is checked once; with a problem the thread never connects and only waits for stop_.
  if (const std::string problem = MqttPrefixProblem(settings_.TopicPrefix); !problem.empty()) {
    // Not worth a connection: every topic would be refused or never delivered.
    {
      std::lock_guard lock(mutex_);
      status_.link = MqttLink::Refused;
      status_.detail = problem;
    }
    settled_.notify_all();
    if (refused_)
      refused_("MQTT publishes nothing: " + problem + ". Change TopicPrefix in Resolution.ini [MQTT] (now \"" +
               settings_.TopicPrefix + "\").");
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stop_; });
    return;
  }
  // Waits after each attempt double up to longestRetry: with default timing 1, 2, 4, 5, 5 seconds,
  // back to 1 after any accepted session.
  auto wait = timing_.firstRetry;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    bool accepted = false;
    // An empty ClientId passes null, clean session is on, and this is the userdata the static
    // callbacks cast back.
    if (mosquitto* m = mosquitto_new(settings_.ClientId.empty() ? nullptr : settings_.ClientId.c_str(), true, this)) {
      accepted = Attempt(m);
      mosquitto_destroy(m);
    } else {
      std::lock_guard lock(mutex_);
      status_.link = MqttLink::Lost;
      status_.detail = "cannot create the client: " + std::string(std::strerror(errno));
    }
    std::string tell;
    {
      std::lock_guard lock(mutex_);
      // Each distinct refusal is told once; Connected clears reported_, so the same reason after a
      // success is told again.
      if (!stop_ && status_.link == MqttLink::Refused && status_.detail != reported_) {
        reported_ = status_.detail;
        tell = "The MQTT broker at " + status_.address + " refused the connection: " + status_.detail + ".";
        if (status_.detail == kCredentialsRefused)
          tell += " Check User in Resolution.ini [MQTT] and Password in " + std::string(kMqttPasswordFile) + ".";
        if (status_.detail == kUntrusted)
          tell += " A broker with a certificate of a private CA: name the CA's certificate in CAFile in Resolution.ini [MQTT].";
      }
    }
    // Called outside the lock, so the callback may call Status, which takes mutex_.
    if (!tell.empty() && refused_) refused_(tell);
    if (accepted) wait = timing_.firstRetry;
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, wait, [this] { return stop_; })) return;
    wait = std::min(wait * 2, timing_.longestRetry);
  }
}

// One session with a fresh client, so nothing of an old session is sent again
// behind the newest state.
bool MqttPublisher::Attempt(mosquitto* m) {
  // Publish calls mosquitto_publish from the caller's thread while this thread runs the loop.
  mosquitto_threaded_set(m, true);
  mosquitto_connect_callback_set(m, &MqttPublisher::OnConnect);
  mosquitto_disconnect_callback_set(m, &MqttPublisher::OnDisconnect);
  mosquitto_publish_callback_set(m, &MqttPublisher::OnPublish);
  if (!settings_.User.empty())
    mosquitto_username_pw_set(m, settings_.User.c_str(), settings_.Password.empty() ? nullptr : settings_.Password.c_str());
  const std::string presence = PresenceTopic();
  // The broker publishes this retained offline message if the session ends without a clean
  // disconnect.
  mosquitto_will_set(m, presence.c_str(), 7, "offline", 1, true);
  if (settings_.TLS) {
    const bool own = !settings_.CAFile.empty();
    const int rc = mosquitto_tls_set(m, own ? settings_.CAFile.c_str() : nullptr, own ? nullptr : "/etc/ssl/certs",
                                      nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
      std::lock_guard lock(mutex_);
      status_.link = MqttLink::Refused;
      status_.detail = "TLS cannot be set up (" + Why(rc) + ")";
      return false;
    }
  }
  {
    std::lock_guard lock(mutex_);
    if (stop_) return false;
    // client_ is exposed to Publish only after setup succeeded, with the session flags reset for
    // this client.
    client_ = m;
    connected_ = sessionOver_ = false;
    ++status_.attempts;
  }
  int rc = mosquitto_connect_async(m, settings_.Host.c_str(), settings_.Port, kKeepAliveSeconds);
  const auto giveUp = Clock::now() + timing_.answerWithin;
  Clock::time_point stopBy{};
  bool accepted = false;
  while (rc == MOSQ_ERR_SUCCESS) {
    // The loop runs without mutex_ because the callbacks it fires take the lock; the 250 ms
    // timeout sets how often stop_ and giveUp are checked.
    rc = mosquitto_loop(m, 250, 1);
    std::lock_guard lock(mutex_);
    accepted = accepted || connected_;
    if (sessionOver_) break;
    if (stop_) {
      // The offline message and the disconnect are on their way.
      if (!connected_) break;
      if (stopBy == Clock::time_point{}) stopBy = Clock::now() + std::chrono::seconds(2);
      if (Clock::now() > stopBy) break;
    }
    // With default timing, a broker that never answers the connection is marked Lost with no
    // answer after about 10 seconds.
    if (!accepted && Clock::now() > giveUp) {
      status_.link = MqttLink::Lost;
      status_.detail = "no answer";
      break;
    }
  }
  std::string tlsProblem;
  if (settings_.TLS && !accepted && !stop_) {
    {
      std::lock_guard lock(mutex_);
      client_ = nullptr;  // no publishing into a session that never was
    }
    // The library only says the handshake failed: one connection of our
    // own names the reason.
    tlsProblem = TlsProblem(settings_.Host, settings_.Port, settings_.CAFile);
  }
  std::lock_guard lock(mutex_);
  // A reason from the probe wins over the loop's code, but a refusal recorded earlier, such as bad
  // credentials, is kept.
  if (!tlsProblem.empty() && !stop_ && status_.link != MqttLink::Refused) {
    status_.link = MqttLink::Refused;
    status_.detail = "TLS: " + tlsProblem;
  } else if (rc != MOSQ_ERR_SUCCESS && !stop_ && status_.link != MqttLink::Refused) {
    // A TLS error counts as Refused, so Run tells it once, rather than Lost.
    status_.link = rc == MOSQ_ERR_TLS ? MqttLink::Refused : MqttLink::Lost;
    status_.detail = rc == MOSQ_ERR_TLS ? "TLS handshake failed" : Why(rc);
  }
  // Message ids belong to the old client, so the in-flight maps are emptied; Connected resends
  // everything in the next session.
  client_ = nullptr;
  connected_ = false;
  inFlight_.clear();
  topicInFlight_.clear();
  settled_.notify_all();
  return accepted;
}

void MqttPublisher::Connected(int rc) {
  std::lock_guard lock(mutex_);
  if (rc != 0) {
    status_.link = MqttLink::Refused;
    // Codes 4 and 5 get the exact text Run compares against to add its hint; other codes take the
    // library's wording.
    status_.detail = rc == 4 || rc == 5 ? kCredentialsRefused : mosquitto_connack_string(rc);
    sessionOver_ = true;
    settled_.notify_all();
    return;
  }
  connected_ = true;
  status_.link = MqttLink::Connected;
  status_.detail.clear();
  reported_.clear();
  inFlight_.clear();
  topicInFlight_.clear();
  CheckedLocked(mosquitto_publish(client_, nullptr, PresenceTopic().c_str(), 6, "online", 1, true), PresenceTopic());
  for (auto& [topic, message] : latest_) {
    message.sent = false;
    SendLocked(topic);
  }
}

void MqttPublisher::Disconnected(int rc) {
  std::lock_guard lock(mutex_);
  const bool was = connected_;
  connected_ = false;
  sessionOver_ = true;
  // Only an unexpected drop of a session that had connected, outside shutdown, is Lost; a refused
  // connection keeps Refused.
  if (rc != 0 && !stop_ && was) {
    status_.link = MqttLink::Lost;
    status_.detail = "connection lost";
  }
}

void MqttPublisher::Delivered(int mid) {
  std::lock_guard lock(mutex_);
  auto it = inFlight_.find(mid);
  // Presence messages are sent without recording a mid, so their acknowledgements find no entry
  // and stop here.
  if (it == inFlight_.end()) return;
  const std::string topic = it->second;
  inFlight_.erase(it);
  topicInFlight_.erase(topic);
  ++status_.delivered;
  // A payload that arrived while the topic was in flight goes out now.
  if (!latest_[topic].sent) SendLocked(topic);
  settled_.notify_all();
}

void MqttPublisher::OnConnect(mosquitto*, void* self, int rc) { static_cast<MqttPublisher*>(self)->Connected(rc); }
void MqttPublisher::OnDisconnect(mosquitto*, void* self, int rc) {
  static_cast<MqttPublisher*>(self)->Disconnected(rc);
}
void MqttPublisher::OnPublish(mosquitto*, void* self, int mid) { static_cast<MqttPublisher*>(self)->Delivered(mid); }
