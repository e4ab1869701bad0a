#pragma once
// The live state through an MQTT broker: the topic names. The publisher
// belongs to the live feeds (live_feeds.h).
#include <string>
#include <string_view>

// An event code as one topic level: "+", "#" and "/" would change its meaning.
std::string MqttTopicLevel(std::string_view code);
