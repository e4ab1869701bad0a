#include "app/live_mqtt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include "app/live_feeds.h"
#include "core/activity_log.h"
#include "overlay/live_state.h"
#include "platform/cp1252.h"

namespace {

std::string Bytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

}  // namespace

std::string MqttTopicLevel(std::string_view code) {
  std::string level;
  for (char c : code) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' ||
                       c == '_' || c == '.';
    level += plain ? c : '_';
  }
  return level;
}

void LiveFeeds::PublishMqttState() {
  if (!Mqtt) return;
  MqttPublisher& mqtt = *Mqtt;
  const LiveState state = c_.state();
  const std::string doc = Bytes(LiveJson(state, ++MqttSequence));
  mqtt.Publish(mqtt.Topic("live"), doc);
  const std::string code = MqttTopicLevel(c_.eventChoice());
  if (!code.empty()) mqtt.Publish(mqtt.Topic("event/" + code + "/live"), doc);
  QJsonArray lines;
  for (const std::string& line : state.board) lines.append(U(line));
  mqtt.Publish(mqtt.Topic("board"), Bytes(QJsonDocument(lines).toJson(QJsonDocument::Compact)));
}

void LiveFeeds::EventStatusChanged(const std::string& event, const std::string& letter) {
  if (!Mqtt) return;
  // The timetable's own code: read again as a diving name it would lose
  // synchro's and trampoline's codes.
  const std::string code = MqttTopicLevel(event);
  if (code.empty()) return;
  const QJsonObject status{{"event", U(event)}, {"status", U(letter)}};
  Mqtt->Publish(Mqtt->Topic("event/" + code + "/status"), Bytes(QJsonDocument(status).toJson(QJsonDocument::Compact)));
}

void LiveFeeds::StartMqtt() {
  if (!MqttConfig.Enabled) return;
  // The settings are Windows-1252 text; MQTT names are UTF-8.
  MqttSettings settings = MqttConfig;
  for (std::string* text : {&settings.Host, &settings.User, &settings.TopicPrefix, &settings.ClientId, &settings.CAFile})
    *text = cp1252::toUtf8(*text);
  // The publisher's thread hands the refusal to the GUI thread; once the
  // feeds are gone the call is dropped.
  Mqtt = std::make_unique<MqttPublisher>(settings, [this](const std::string& why) {
    QMetaObject::invokeMethod(this, [this, why = cp1252::fromUtf8(why)] { c_.message(why); }, Qt::QueuedConnection);
  });
  c_.log.AddExtended(TimeStamp() + " MQTT to " + MqttConfig.Host + ":" + std::to_string(MqttConfig.Port) + ", topics " +
                     MqttConfig.TopicPrefix + "/...");
  PublishMqttState();
}
