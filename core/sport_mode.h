#pragma once
// The three sports. Stored as "ResMode" (0 diving, 1 synchro, 2 trampoline).
enum class SportMode { Diving = 0, Synchro = 1, Trampoline = 2 };

// A stored or typed number: anything but 1 or 2 is diving.
constexpr SportMode SportFromNumber(int n) {
  return n == 1 ? SportMode::Synchro : n == 2 ? SportMode::Trampoline : SportMode::Diving;
}
constexpr int SportNumber(SportMode s) { return static_cast<int>(s); }
