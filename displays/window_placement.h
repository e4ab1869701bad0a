#pragma once
// Which screen each display window stands on, whether it fills it, and
// whether its form is drawn scaled to the window. Plain data and rules: the
// windows apply the result, the screen dump reports it.
#include <array>
#include <string>
#include <vector>

#include "core/controls.h"

// A screen of the system as the toolkit reports it; the first is the main one.
struct ScreenInfo {
  std::string name;
  Bounds geometry;
};

// What the operator chose on one output tab.
struct ScreenChoice {
  std::string screen;  // empty: "Position as typed"
  bool fullScreen = false;
  bool scaled = false;
};

// The output tabs that place a window; the spectator tab places the
// spectator and the synchro spectator window alike.
enum class ScreenSlot { Spectator, Commentator, Promo, Finals, NumberBoard, Countdown, Video };
constexpr int kScreenSlots = 7;
// "Spectator", "NumberBoard"...: the slot's name in Resolution.ini and in control names.
const char* ScreenSlotName(ScreenSlot slot);

enum class DisplayId { Screen, Synchro, Commentator, Finals, NumberBoard, Video, Sponsor, CountDown };
constexpr int kDisplayIds = 8;
ScreenSlot SlotOf(DisplayId id);

// Where a window stands on the desktop.
struct WindowPlace {
  Bounds bounds;
  std::string screen;  // the screen under its centre; empty when none
  bool fullScreen = false;
  bool scaled = false;
  // The typed offsets put part of it off its chosen screen: it was moved onto it.
  bool movedIn = false;
};

struct DisplayScreens {
  std::array<ScreenChoice, kScreenSlots> choices;
  // The system's screens now; empty without windows.
  std::vector<ScreenInfo> screens;
  std::array<WindowPlace, kDisplayIds> placed;

  ScreenChoice& Choice(ScreenSlot s) { return choices[static_cast<std::size_t>(s)]; }
  const ScreenChoice& Choice(ScreenSlot s) const { return choices[static_cast<std::size_t>(s)]; }
  const WindowPlace& Placed(DisplayId id) const { return placed[static_cast<std::size_t>(id)]; }
};

// A named screen places the window at the typed offsets from its corner,
// moved in where they would put part of it off that screen, or fills it when
// full screen. A named screen that is missing leaves the window
// at the typed offsets from the main screen's corner, and never off every
// screen. No screen named: the typed position, as it always was.
WindowPlace PlaceWindow(const Bounds& typed, const ScreenChoice& choice, const std::vector<ScreenInfo>& screens);

// A screen's name as the output tabs and the dump show it: its first 60
// characters, however long a name the system or the settings give.
constexpr std::size_t kShownScreenName = 60;
std::string ShownScreenName(const std::string& name);

// "screen HDMI-2 not connected" when the chosen screen is missing, else empty.
std::string ScreenNote(const ScreenChoice& choice, const std::vector<ScreenInfo>& screens);
// The same, or "moved onto PROJ: ..." when the window had to be moved onto its screen.
std::string ScreenNote(const ScreenChoice& choice, const std::vector<ScreenInfo>& screens, const WindowPlace& placed);

struct DisplayWindows;
const Bounds& FormBounds(const DisplayWindows& w, DisplayId id);
// Places every window from its form's bounds and its tab's choice.
void PlaceDisplayWindows(DisplayWindows& w);
