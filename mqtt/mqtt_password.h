#pragma once
// The broker password, kept out of Resolution.ini (which other copies and
// people read) in "MQTT.ini" beside it, readable by its owner only, as
// Upload.ini keeps the FTP password.
#include <filesystem>
#include <string>

inline constexpr const char* kMqttPasswordFile = "MQTT.ini";

// [MQTT] Password of MQTT.ini in `folder`; empty when there is none. A file
// others can read is narrowed to its owner first.
std::string LoadMqttPassword(const std::filesystem::path& folder, std::string* error = nullptr);
// Writes the password into an owner-only MQTT.ini; false with the reason.
bool SaveMqttPassword(const std::filesystem::path& folder, const std::string& password, std::string* error = nullptr);
