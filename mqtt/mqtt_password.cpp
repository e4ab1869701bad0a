/*
 * Reads and writes the broker password under [MQTT] Password of MQTT.ini in a folder, narrowing
 * the file's permissions through textfile::makePrivate first.
 */
#include "mqtt/mqtt_password.h"

#include "platform/ini_file.h"
#include "platform/text_file.h"

std::string LoadMqttPassword(const std::filesystem::path& folder, std::string* error) {
  const auto path = folder / kMqttPasswordFile;
  // A missing file gives an empty password and is not created; the read goes on even when
  // makePrivate reports an error.
  if (!std::filesystem::exists(path)) return {};
  textfile::makePrivate(path, error);
  return IniFile(path).readString("MQTT", "Password", "");
}

bool SaveMqttPassword(const std::filesystem::path& folder, const std::string& password, std::string* error) {
  const auto path = folder / kMqttPasswordFile;
  if (!textfile::makePrivate(path, error)) return false;
  IniFile ini(path);
  return ini.writeString("MQTT", "Password", password, error);
}
