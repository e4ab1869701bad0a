/*
 * One copy writes a command code into the "Sponsor" section of other copies' settings files; each
 * copy polls its own file, takes the command and resets it to 99.
 */
#include "data/remote_control.h"

#include "platform/file_age.h"
#include "platform/ini_file.h"

void SendRemoteCommand(const std::array<std::string, 2>& locations, bool bothLocations, int command,
                       std::optional<std::pair<int, int>> countdown) {
  // Without bothLocations only the first location is written.
  for (std::size_t i = 0; i < (bothLocations ? locations.size() : 1); ++i) {
    const std::string& location = locations[i];
    // A copy that is not set up, or not reachable, is skipped without a word.
    if (location.empty() || !fileExists(location)) continue;
    IniFile ini(location);
    ini.writeInteger("Sponsor", "Update", command);
    ini.writeInteger("Sponsor", "UpdateSponsor", 1);
    // Without a countdown, any target keys already in the file are left as they are.
    if (countdown) {
      ini.writeInteger("Sponsor", "CountHour", countdown->first);
      ini.writeInteger("Sponsor", "CountMinute", countdown->second);
    }
  }
}

std::optional<RemoteCommand> TakeRemoteCommand(const std::filesystem::path& ownSettings, int hour, int minute) {
  if (!fileExists(ownSettings)) return std::nullopt;
  IniFile ini(ownSettings);
  RemoteCommand c;
  c.command = ini.readInteger("Sponsor", "Update", kNoRemoteCommand);
  if (c.command == kNoRemoteCommand) return std::nullopt;
  c.hour = ini.readInteger("Sponsor", "CountHour", hour);
  c.minute = ini.readInteger("Sponsor", "CountMinute", minute);
  // Writing 99 back acknowledges the command so the next poll does not take it again.
  ini.writeInteger("Sponsor", "Update", kNoRemoteCommand);
  return c;
}
