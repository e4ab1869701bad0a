#pragma once
// The live overlay as the program runs it: its settings, the live state of
// the sport chosen now, and the server started from them.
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
// Starts the server when the settings or `portForThisRun` (0: none) ask for
// it, and publishes after every processing run. A server that cannot start is
// reported; results flow all the same.
void StartOverlay(Tavolux& app, int portForThisRun);
// The lower third's address, for the mixer (empty when the server is off).
std::string OverlayAddress(const Tavolux& app);
