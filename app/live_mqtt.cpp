/*
 * Publishes the live state to the broker. StartMqtt builds the publisher from the settings turned
 * into UTF-8, hooks publishing to every localOutputs signal of the results poll and to every event
 * status change, and publishes once at once. Each PublishMqttState sends one numbered JSON
 * document to the live topic and to the current event's topic, then sends the board lines as a
 * JSON array to the board topic. Event codes become topic levels through MqttTopicLevel.
 */
#include "app/live_mqtt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include "app/tavolux.h"
#include "mqtt/mqtt_publisher.h"
#include "overlay/live_state.h"
#include "platform/cp1252.h"

namespace {

// Copies exactly size() bytes, so zero bytes inside the JSON are kept.
std::string Bytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }
// Form text is Windows-1252 and is turned into UTF-8 before it becomes a QString.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

}  // namespace

std::string MqttTopicLevel(std::string_view code) {
  std::string level;
  // Every byte other than an ASCII letter, a digit, '-', '_' or '.' becomes '_', including bytes
  // of 128 and up. "M 3m/Final#1" gives "M_3m_Final_1", and an empty code gives an empty level.
  for (char c : code) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' ||
                       c == '_' || c == '.';
    level += plain ? c : '_';
  }
  return level;
}

void PublishMqttState(Tavolux& app) {
  if (!app.Mqtt) return;
  MqttPublisher& mqtt = *app.Mqtt;
  const LiveState state = CurrentLiveState(app);
  // The sequence is raised before use, so the first document carries 1.
  const std::string doc = Bytes(LiveJson(state, ++app.MqttSequence));
  mqtt.Publish(mqtt.Topic("live"), doc);
  const std::string code = MqttTopicLevel(app.Form.EventChoice.text);
  // With no event chosen, only the general live topic is sent.
  if (!code.empty()) mqtt.Publish(mqtt.Topic("event/" + code + "/live"), doc);
  QJsonArray lines;
  for (const std::string& line : state.board) lines.append(U(line));
  mqtt.Publish(mqtt.Topic("board"), Bytes(QJsonDocument(lines).toJson(QJsonDocument::Compact)));
}

void StartMqtt(Tavolux& app) {
  if (!app.MqttConfig.Enabled) return;
  // The publisher's thread hands the refusal to the GUI thread; once the
  // program is gone the call is dropped.
  // The settings are Windows-1252 text; MQTT names are UTF-8.
  MqttSettings settings = app.MqttConfig;
  for (std::string* text : {&settings.Host, &settings.User, &settings.TopicPrefix, &settings.ClientId, &settings.CAFile})
    *text = cp1252::toUtf8(*text);
  // The refusal arrives on the publisher's thread. Its reason is converted into the capture and
  // the message is queued to the app's thread.
  app.Mqtt = std::make_unique<MqttPublisher>(settings, [&app](const std::string& why) {
    QMetaObject::invokeMethod(&app, [&app, why = cp1252::fromUtf8(why)] { app.Message(why); }, Qt::QueuedConnection);
  });
  app.SpyForm.AddExtended(TimeStamp() + " MQTT to " + app.MqttConfig.Host + ":" + std::to_string(app.MqttConfig.Port) +
                          ", topics " + app.MqttConfig.TopicPrefix + "/...");
  QObject::connect(&app.Poll, &ResultsPoll::localOutputs, &app,
                   [&app] { app.Guarded("MqttPublish", [&app] { PublishMqttState(app); }); });
  QObject::connect(&app, &Tavolux::eventStatusChanged, &app, [&app](const std::string& event, const std::string& letter) {
    if (!app.Mqtt) return;
    // The timetable's own code: read again as a diving name it would lose
    // synchro's and trampoline's codes.
    const std::string code = MqttTopicLevel(event);
    if (code.empty()) return;
    const QJsonObject status{{"event", U(event)}, {"status", U(letter)}};
    app.Mqtt->Publish(app.Mqtt->Topic("event/" + code + "/status"),
                      Bytes(QJsonDocument(status).toJson(QJsonDocument::Compact)));
  });
  // Publishing once at start gives subscribers the state without waiting for the next processing
  // run.
  PublishMqttState(app);
}
