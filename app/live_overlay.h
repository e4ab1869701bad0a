#pragma once
// The live overlay as the program runs it: its settings and the live state
// of the sport chosen now. The server belongs to the live feeds (live_feeds.h).
#include <string>

#include "overlay/live_state.h"

class Tavolux;

// Resolution.ini [Overlay].
struct OverlaySettings {
  bool Enabled = false;
  std::string Listen = "127.0.0.1";
  int Port = 8765;
};

// What the last run of the sport chosen now shows.
LiveState CurrentLiveState(const Tavolux& app);
