#pragma once
// The live state the overlay serves: what a browser needs to draw a
// scoreboard, a lower third or the text board. Texts are Windows-1252 bytes,
// as the rest of the program holds them; the JSON writer converts them.
#include <QByteArray>

#include <cstdint>

#include "core/live_values.h"

// Bumped when a field is removed or changes its meaning; additions keep it.
constexpr int kLiveSchema = 1;

// The document of /live.json and of every WebSocket message (compact UTF-8 JSON).
QByteArray LiveJson(const LiveState& state, std::uint64_t sequence);
