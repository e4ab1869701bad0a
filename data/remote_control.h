#pragma once
// Remote display commands between copies of the program: one copy writes a
// command into another copy's Resolution.ini, which polls its own file.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr int kNoRemoteCommand = 99;

// Writes the command (and the countdown target when given) into the
// "Sponsor" section of each chosen location whose file exists.
void SendRemoteCommand(const std::array<std::string, 2>& locations, bool bothLocations, int command,
                       std::optional<std::pair<int, int>> countdown = std::nullopt);

struct RemoteCommand {
  int command = kNoRemoteCommand;
  int hour = 0, minute = 0;  // the countdown target of command 6
};

// The command waiting in the copy's own file, acknowledged with 99; nothing
// when there is none. `hour` and `minute` are the defaults of the target.
std::optional<RemoteCommand> TakeRemoteCommand(const std::filesystem::path& ownSettings, int hour, int minute);
