#pragma once
// The live state through an MQTT broker, as the program runs it: started
// from Resolution.ini [MQTT], fed after every processing run and every event
// status change, beside the live overlay.
#include <string>
#include <string_view>

class Tavolux;

// Starts the publisher when [MQTT] Enabled says so. A refusal that waiting
// will not cure (user name or password) reaches the operator once.
void StartMqtt(Tavolux& app);
// The live state as it stands to <prefix>/live, <prefix>/event/<code>/live
// and the board lines to <prefix>/board.
void PublishMqttState(Tavolux& app);
// An event code as one topic level: "+", "#" and "/" would change its meaning.
std::string MqttTopicLevel(std::string_view code);
