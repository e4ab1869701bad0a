#pragma once
// A real Mosquitto broker for the tests, on loopback only, with a TCP and a
// WebSocket listener and its own configuration in the test's folder; and a
// subscriber that records what the broker hands out.
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include <mosquitto.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/http_peer.h"

class MosquittoBroker {
 public:
  explicit MosquittoBroker(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~MosquittoBroker() { Kill(); }

  // The broker's program; empty when mosquitto is not installed.
  static QString Program() {
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"), {"/usr/sbin", "/usr/bin", "/sbin"});
  }

  // Starts the broker (again on the same ports after a Kill) with `users` and
  // their passwords; anonymous clients are let in unless users are given and
  // `anonymous` is false. A user with a wrong password is always refused.
  // False with the reason.
  bool Start(const std::map<std::string, std::string>& users = {}, std::string* error = nullptr,
             bool anonymous = false) {
    if (!port) port = FreePort();
    if (!wsPort) wsPort = FreePort();
    if (!certFile.empty() && !tlsPort) tlsPort = FreePort();
    // A log file, not a pipe: a pipe nobody reads would stop the broker once full.
    const auto log = dir_ / "mosquitto.log";
    std::string conf = "per_listener_settings false\npersistence false\nlog_dest file " + log.string() + "\n";
    if (::getuid() == 0) conf += "user root\n";
    conf += users.empty() || anonymous ? "allow_anonymous true\n" : "allow_anonymous false\n";
    if (!users.empty()) {
      const auto passwd = dir_ / "broker.passwd";
      std::string lines;
      for (const auto& [user, password] : users) lines += user + ":" + password + "\n";
      textfile::writeAtomic(passwd, lines);
      QProcess hash;
      hash.start(QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"), {"/usr/bin", "/usr/sbin"}),
                 {"-U", QString::fromStdString(passwd.string())});
      if (!hash.waitForFinished(10000) || hash.exitCode() != 0) {
        if (error) *error = "mosquitto_passwd failed: " + hash.readAllStandardError().toStdString();
        return false;
      }
      conf += "password_file " + passwd.string() + "\n";
    }
    conf += "listener " + std::to_string(port) + " 127.0.0.1\n";
    // Without socket_domain the WebSocket listener takes every address.
    conf += "listener " + std::to_string(wsPort) + " 127.0.0.1\nprotocol websockets\nsocket_domain ipv4\n";
    if (!certFile.empty())
      conf += "listener " + std::to_string(tlsPort) + " 127.0.0.1\ncertfile " + certFile + "\nkeyfile " + keyFile + "\n";
    const auto file = dir_ / "mosquitto.conf";
    textfile::writeAtomic(file, conf);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(Program(), {"-c", QString::fromStdString(file.string())});
    const bool up = process_.waitForStarted(10000) &&
                    SpinUntil([&] { return Accepts(port) && Accepts(wsPort) && (!tlsPort || Accepts(tlsPort)); });
    if (!up && error) *error = "mosquitto did not start: " + textfile::readBytes(log).value_or("");
    return up;
  }

  // Gone at once, as a crash or a pulled cable would leave it.
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(10000);
  }

  quint16 port = 0, wsPort = 0;
  // A TLS listener on tlsPort with this certificate and key (PEM), when set
  // before Start.
  std::string certFile, keyFile;
  quint16 tlsPort = 0;

 private:
  static bool Accepts(quint16 p) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), p);
    return s.waitForConnected(200);
  }
  std::filesystem::path dir_;
  QProcess process_;
};

// Subscribes to `topic` (wildcards allowed) and keeps every message it gets.
class MqttRecorder {
 public:
  MqttRecorder(quint16 port, const std::string& topic = "#") : topic_(topic) {
    mosquitto_lib_init();
    client_ = mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(client_, [](mosquitto* m, void* self, int rc) {
      auto* r = static_cast<MqttRecorder*>(self);
      if (rc == 0) mosquitto_subscribe(m, nullptr, r->topic_.c_str(), 1);
    });
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
      auto* r = static_cast<MqttRecorder*>(self);
      std::lock_guard lock(r->mutex_);
      r->subscribed_ = true;
    });
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
      auto* r = static_cast<MqttRecorder*>(self);
      std::lock_guard lock(r->mutex_);
      r->messages_.emplace_back(m->topic, std::string(static_cast<const char*>(m->payload),
                                                      static_cast<std::size_t>(m->payloadlen)));
    });
    mosquitto_connect(client_, "127.0.0.1", port, 30);
    mosquitto_loop_start(client_);
  }
  ~MqttRecorder() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
  }
  bool Subscribed() {
    std::lock_guard lock(mutex_);
    return subscribed_;
  }
  std::vector<std::pair<std::string, std::string>> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  // The payloads that came on one topic, in order.
  std::vector<std::string> On(const std::string& topic) {
    std::vector<std::string> out;
    for (const auto& [t, payload] : Messages())
      if (t == topic) out.push_back(payload);
    return out;
  }
  std::optional<std::string> Last(const std::string& topic) {
    auto all = On(topic);
    if (all.empty()) return std::nullopt;
    return all.back();
  }

 private:
  std::string topic_;
  mosquitto* client_ = nullptr;
  std::mutex mutex_;
  bool subscribed_ = false;
  std::vector<std::pair<std::string, std::string>> messages_;
};
