/*
 * Decides where each display window opens among the connected screens. PlaceDisplayWindows pairs
 * each form's typed bounds with the screen choice for its slot. PlaceWindow turns these into a
 * WindowPlace: offset onto a chosen screen and kept on it, made full screen, or left as typed when
 * no screen is named. ScreenNote turns the outcome into a message for the operator.
 */
#include "displays/window_placement.h"

#include <algorithm>

#include "displays/display_windows.h"

namespace {

bool Intersects(const Bounds& a, const Bounds& b) {
  // Right and bottom edges are exclusive, so windows that only touch do not overlap.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Contains(const Bounds& b, int x, int y) {
  return x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height;
}

const ScreenInfo* Find(const std::vector<ScreenInfo>& screens, const std::string& name) {
  for (const ScreenInfo& s : screens)
    if (s.name == name) return &s;
  return nullptr;
}

// The screen under the window's centre, else the first it overlaps.
const ScreenInfo* Under(const std::vector<ScreenInfo>& screens, const Bounds& b) {
  // The centre decides first, so a window straddling two screens belongs to the one holding its
  // centre.
  for (const ScreenInfo& s : screens)
    if (Contains(s.geometry, b.left + b.width / 2, b.top + b.height / 2)) return &s;
  for (const ScreenInfo& s : screens)
    if (Intersects(s.geometry, b)) return &s;
  return nullptr;
}

// Moves a window that reaches past a screen's edge back onto it (its top left
// corner first when it is larger than the screen). True when it moved.
bool KeepOn(Bounds& b, const Bounds& screen) {
  auto clamp = [](int at, int size, int start, int length) {
    // Example: on a screen at 0 that is 1920 wide, a 400-wide window at 1800 moves to 1520, and a
    // 2000-wide one goes to 0.
    return std::max(start, std::min(at, start + length - size));
  };
  int left = clamp(b.left, b.width, screen.left, screen.width);
  int top = clamp(b.top, b.height, screen.top, screen.height);
  bool moved = left != b.left || top != b.top;
  b.left = left;
  b.top = top;
  return moved;
}

}  // namespace

const char* ScreenSlotName(ScreenSlot slot) {
  static const char* kNames[kScreenSlots] = {"Spectator", "Commentator", "Promo", "Finals",
                                             "NumberBoard", "Countdown", "Video"};
  // Indexed by the slot's value, so the names follow ScreenSlot's order.
  return kNames[static_cast<int>(slot)];
}

ScreenSlot SlotOf(DisplayId id) {
  switch (id) {
    case DisplayId::Screen:
    // Both spectator forms share one screen choice.
    case DisplayId::Synchro: return ScreenSlot::Spectator;
    case DisplayId::Commentator: return ScreenSlot::Commentator;
    case DisplayId::Finals: return ScreenSlot::Finals;
    case DisplayId::NumberBoard: return ScreenSlot::NumberBoard;
    case DisplayId::Video: return ScreenSlot::Video;
    case DisplayId::Sponsor: return ScreenSlot::Promo;
    case DisplayId::CountDown: return ScreenSlot::Countdown;
  }
  // Reached only for a value outside the listed ids.
  return ScreenSlot::Spectator;
}

WindowPlace PlaceWindow(const Bounds& typed, const ScreenChoice& choice, const std::vector<ScreenInfo>& screens) {
  WindowPlace at;
  at.scaled = choice.scaled;
  at.bounds = typed;
  const ScreenInfo* target = nullptr;
  // With no screen named, the typed position is taken as desktop coordinates, and full screen uses
  // the screen under it.
  if (choice.screen.empty()) {
    target = Under(screens, typed);
  } else if ((target = Find(screens, choice.screen))) {
    at.bounds.left += target->geometry.left;
    at.bounds.top += target->geometry.top;
    if (!choice.fullScreen) at.movedIn = KeepOn(at.bounds, target->geometry);
  } else if (!screens.empty()) {
    const Bounds& main = screens.front().geometry;
    at.bounds.left += main.left;
    at.bounds.top += main.top;
    const ScreenInfo* under = Under(screens, at.bounds);
    if (!under) {
      at.bounds.left = main.left;
      at.bounds.top = main.top;
      under = &screens.front();
    }
    at.screen = under->name;
    return at;  // full screen waits for its screen
  }
  if (target && choice.fullScreen) {
    at.bounds = target->geometry;
    at.fullScreen = true;
  }
  // at.screen names the screen the result lies on; with no screens at all the typed bounds come
  // back with no name.
  if (const ScreenInfo* under = Under(screens, at.bounds)) at.screen = under->name;
  return at;
}

std::string ShownScreenName(const std::string& name) { return name.substr(0, kShownScreenName); }

std::string ScreenNote(const ScreenChoice& choice, const std::vector<ScreenInfo>& screens) {
  if (choice.screen.empty() || Find(screens, choice.screen)) return {};
  return "screen " + ShownScreenName(choice.screen) + " not connected";
}

std::string ScreenNote(const ScreenChoice& choice, const std::vector<ScreenInfo>& screens, const WindowPlace& placed) {
  std::string note = ScreenNote(choice, screens);
  // A missing screen takes precedence, so the moved note appears only when the chosen screen was
  // found.
  if (note.empty() && placed.movedIn)
    note = "moved onto " + ShownScreenName(choice.screen) + ": Left and Top put part of the window off it";
  return note;
}

const Bounds& FormBounds(const DisplayWindows& w, DisplayId id) {
  switch (id) {
    case DisplayId::Screen: return w.Screen.bounds;
    case DisplayId::Synchro: return w.Synchro.bounds;
    case DisplayId::Commentator: return w.Commentator.bounds;
    case DisplayId::Finals: return w.Finals.bounds;
    case DisplayId::NumberBoard: return w.NumberBoard.bounds;
    case DisplayId::Video: return w.Video.bounds;
    case DisplayId::Sponsor: return w.Sponsor.bounds;
    case DisplayId::CountDown: return w.CountDown.bounds;
  }
  return w.Screen.bounds;
}

void PlaceDisplayWindows(DisplayWindows& w) {
  for (int i = 0; i < kDisplayIds; ++i) {
    auto id = static_cast<DisplayId>(i);
    Bounds typed = FormBounds(w, id);
    // A window never shown yet has no size; it opens where the toolkit would.
    if (typed.width < 1 || typed.height < 1) typed = {typed.left, typed.top, 640, 480};
    w.Screens.placed[static_cast<std::size_t>(i)] = PlaceWindow(typed, w.Screens.Choice(SlotOf(id)), w.Screens.screens);
  }
}
