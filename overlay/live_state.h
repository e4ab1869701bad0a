#pragma once
// The live state the overlay serves: what a browser needs to draw a
// scoreboard, a lower third or the text board. Texts are Windows-1252 bytes,
// as the rest of the program holds them; the JSON writer converts them.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LivePerformer {
  std::string name, team, startNumber, rank;
  // The dive or routine: its code, its words and its difficulty.
  std::string itemCode, item, difficulty;
  std::vector<std::string> marks;
  std::string score;
};

struct LiveRow {
  std::string rank, name, team, total;
};

struct LiveState {
  std::string sport;  // "diving", "synchro" or "trampoline"
  std::string title, round, rounds;
  // The performer whose score came in last, and the one up next.
  std::optional<LivePerformer> current, next;
  std::vector<LiveRow> standings;
  std::array<std::string, 12> board;
  // Modification time of the standings file, nanoseconds since the epoch; 0 unknown.
  std::int64_t standingsTime = 0;
};

// Bumped when a field is removed or changes its meaning; additions keep it.
constexpr int kLiveSchema = 1;

// The document of /live.json and of every WebSocket message (compact UTF-8 JSON).
QByteArray LiveJson(const LiveState& state, std::uint64_t sequence);
