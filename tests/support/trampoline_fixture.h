/*
 * Assembles trampoline standings files for tests by writing each field at a fixed 1-based column.
 * TrampolineBuilder's fields hold the header, the next and last athlete and the score values, with
 * working defaults. Lines() lays these into twenty fixed lines and then appends one line for each
 * TrampolineLine in athletes.
 */
#pragma once
// Builds trampoline standings files field by field, at the columns the meet
// manager writes them.
#include <string>
#include <vector>

struct TrampolineLine {
  std::string marker = " ", name, club, total, previous, current, number;
  std::vector<std::string> routines;
};

struct TrampolineBuilder {
  std::string discipline = "Trampoline", event = "Individual", sex = "Women", group = "Senior";
  std::string round = " 2", position = " 3", phase = "F", routines = "2", travel = "0";
  std::string nextName = "Anna BELL", nextClub = "ONTARIO", nextPrevious = " 2", nextCurrent = " 1", nextNumber = " 3";
  std::string displacement, travelScore;
  std::string lastName = "Mary JONES", lastClub = "QUEBEC", lastPrevious = " 1", lastCurrent = " 2", lastNumber = " 5";
  std::string marks = "  9.0  8.5  9.0  8.5  9.0", score = "55.5", timeOfFlight = "17.3", difficulty = "14.2";
  std::string penalty = "    0.0", firstRoutine = "54.0", routineNumber = "2", syncScore;
  std::vector<TrampolineLine> athletes;

  // The column is 1-based. The line grows with spaces when the value would end past it, and the
  // value then overwrites what lies there, so a later write wins.
  static void Put(std::string& line, int column, const std::string& value) {
    std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
    line.replace(at, value.size(), value);
  }
  // Left-justifies to exactly w characters and cuts a longer text. Right pads on the left but
  // keeps the first w characters when it cuts.
  static std::string Pad(const std::string& s, std::size_t w) { return (s + std::string(w, ' ')).substr(0, w); }
  static std::string Right(const std::string& s, std::size_t w) {
    return s.size() >= w ? s.substr(0, w) : std::string(w - s.size(), ' ') + s;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> l(20);
    l[0] = "12:00:01";
    Put(l[1], 1, Pad(discipline, 12));
    Put(l[1], 13, Pad(event, 28));
    Put(l[1], 41, Pad(sex, 10));
    Put(l[1], 51, Pad(group, 10));
    // With the defaults this writes " 2 3F 2 0" from column 61. Round and position are not padded,
    // so their own widths decide where phase lands.
    Put(l[1], 61, round + position + Pad(phase, 1) + " " + Pad(routines, 1) + " " + Pad(travel, 1));
    Put(l[2], 1, Pad(nextName, 25) + Pad(nextClub, 20) + nextPrevious + nextCurrent + nextNumber);
    Put(l[3], 1, "Tr1  9.5TRAMPOLINE ROUTINE           Sync2FREE ROUTINE");
    for (int i = 4; i <= 15; ++i) Put(l[static_cast<std::size_t>(i)], 1, "  -     -  ");
    Put(l[16], 1, Pad(displacement, 44) + Pad(travelScore, 5));
    Put(l[17], 1, Pad(lastName, 25) + Pad(lastClub, 20) + lastPrevious + lastCurrent + lastNumber);
    Put(l[18], 1, Pad(marks, 44) + Pad(score, 7) + " " + Pad(timeOfFlight, 6) + " " + Pad(difficulty, 6) + Pad(penalty, 7) +
                      Pad(firstRoutine, 7) + Pad("", 7) + Pad(routineNumber, 7) + Pad(syncScore, 7));
    // Index 19 is never written, so athlete lines start at index 20.
    for (const TrampolineLine& a : athletes) {
      std::string line;
      // Name and club end at column 46 and the total fills columns 47 to 53. With two-character
      // previous and current values the number lands on column 58.
      Put(line, 1, Pad(a.marker, 1) + Pad(a.name, 25) + Pad(a.club, 20) + Right(a.total, 7) + a.previous + a.current +
                       Pad(a.number, 1));
      // Routine r starts at the fixed column 59 + 14r (59, 73, ...) and overwrites anything a
      // wider previous or current value pushed there.
      for (std::size_t r = 0; r < a.routines.size(); ++r) Put(line, static_cast<int>(59 + 14 * r), " " + Pad(a.routines[r], 5));
      l.push_back(line);
    }
    return l;
  }
};
