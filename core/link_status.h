#pragma once
// How a link stands, as the operator window's status line, the day's log and
// the screen dump show it: a plain word (with its detail) and a colour. A
// link reports its state; it never decides how that is shown.
#include <string>

#include "core/controls.h"

enum class LinkLevel { Off, Busy, Good, Failed };

struct LinkStatus {
  std::string text;  // "off", "connecting", "connected (COM1)", "failed: ..."
  LinkLevel level = LinkLevel::Off;
  std::string whole = {};  // the text before it was cut for its field, for the day's log; empty: the same
  bool operator==(const LinkStatus&) const = default;
};

// Light backgrounds, so dark text stays readable on every one.
constexpr Color LinkColor(LinkLevel level) {
  switch (level) {
    case LinkLevel::Good: return rgb(178, 235, 178);
    case LinkLevel::Busy: return rgb(255, 222, 140);
    case LinkLevel::Failed: return rgb(255, 165, 165);
    case LinkLevel::Off: break;
  }
  return rgb(225, 225, 225);
}
