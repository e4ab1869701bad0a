#pragma once
// The live feeds: the overlay server and the MQTT publisher. Each starts
// from its Resolution.ini section; both are fed after every processing run,
// MQTT also on every event status change. "CopyOverlayAddress" is theirs.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/live_overlay.h"
#include "core/controls.h"
#include "core/live_values.h"
#include "mqtt/mqtt_publisher.h"

class CommandRegistry;
class OperatorUi;
class OverlayServer;
class TSpyForm;

struct LiveFeedsContext {
  OperatorUi& ui;
  TSpyForm& log;
  // The operator window's overlay address and its "Copy" button.
  Label& address;
  Button& copyAddress;
  // The live state of the sport chosen now.
  std::function<LiveState()> state;
  // The current event as the event button shows it.
  std::function<std::string()> eventChoice;
  std::function<void(const std::string& text)> message;
  // Runs a body; an error it raises is reported and the program goes on.
  std::function<void(const char* where, const std::function<void()>& body)> guarded;
};

class LiveFeeds : public QObject {
  Q_OBJECT

 public:
  LiveFeeds(LiveFeedsContext context, CommandRegistry& commands, QObject* parent = nullptr);
  ~LiveFeeds() override;

  OverlaySettings OverlayConfig;
  // Why the overlay could not start (empty: it did, or it is off).
  std::string OverlayFailure;
  // The live overlay, while it runs.
  std::unique_ptr<OverlayServer> Overlay;
  MqttSettings MqttConfig;
  // A password found in Resolution.ini that MQTT.ini could not take: it stays
  // where it was rather than being lost.
  std::string MqttPasswordUnmoved;
  // The broker link, while [MQTT] Enabled, and the sequence of its documents.
  std::unique_ptr<MqttPublisher> Mqtt;
  std::uint64_t MqttSequence = 0;

  // Starts the server when the settings or `portForThisRun` (0: none) ask for
  // it. A server that cannot start is reported; results flow all the same.
  void StartOverlay(int portForThisRun);
  // The lower third's address, for the mixer (empty when the server is off).
  std::string OverlayAddress() const;
  // Starts the publisher when [MQTT] Enabled says so. A refusal that waiting
  // will not cure (user name or password) reaches the operator once.
  void StartMqtt();
  // The live state as it stands to <prefix>/live, <prefix>/event/<code>/live
  // and the board lines to <prefix>/board.
  void PublishMqttState();

  // A processing run is over: what runs publishes it.
  void Processed();
  // An event's status was saved (its code or name, and the letter).
  void EventStatusChanged(const std::string& event, const std::string& letter);

 private:
  LiveFeedsContext c_;
};
