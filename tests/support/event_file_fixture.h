/*
 * Builds meet-manager event files as vectors of lines in two layouts: a trampoline file in
 * bracketed sections of key=value lines, and a diving file of fixed header lines followed by
 * column fields. The spec structs carry defaults, so a test sets only what it checks. Each Lines()
 * call builds a fresh vector: one line per performer, then one per round.
 */
#pragma once
// Builds event files of the meet manager in both layouts, field by field at
// their columns.
#include <string>
#include <vector>

struct EventRoundSpec {
  std::string dd = "1.2", penalty = "0.0", bonus = "0.1", airtime = "15.20", score = "55.10";
  std::vector<std::string> marks;  // per judge
  std::string dive = "105B", height = "3";  // diving
};

struct EventPerformerSpec {
  std::string name, nation = "CAN", total = "110.20", rank = " 1";
  std::vector<EventRoundSpec> rounds;
};

// Column is 1-based; the line grows with spaces when the value reaches past its end.
inline void PutAt(std::string& line, int column, const std::string& value) {
  std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
  line.replace(at, value.size(), value);
}
// Right-aligns in `w` characters, or keeps the first `w` when too long: RightIn("7.5", 4) is "
// 7.5", and RightIn("110.20", 7) is " 110.20".
inline std::string RightIn(const std::string& s, std::size_t w) {
  return s.size() >= w ? s.substr(0, w) : std::string(w - s.size(), ' ') + s;
}

struct TrampolineEventSpec {
  int rounds = 2;
  std::vector<std::string> judges{"Ann COLE=1", "Bob DALE=2", "Cy EVANS=3", "Di FOX=4", "Ed GRAY=5"};
  std::vector<EventPerformerSpec> performers;
  // When false, the Judges= line in [Event] is left out, while [Judges] still gets its Count=
  // line.
  bool writeJudgeCount = true;

  std::vector<std::string> Lines() const {
    std::vector<std::string> l{"[Event]", "Event Title=Women Trampoline Senior", "Rounds=" + std::to_string(rounds)};
    if (writeJudgeCount) l.push_back("Judges=" + std::to_string(judges.size()));
    l.push_back("Athletes=" + std::to_string(performers.size()));
    l.push_back("[Judges]");
    l.push_back("Count=" + std::to_string(judges.size()));
    for (const std::string& j : judges) l.push_back(j);
    l.push_back("[Athlete Data]");
    for (const EventPerformerSpec& p : performers) {
      std::string line;
      PutAt(line, 1, p.name);
      PutAt(line, 61, RightIn(p.total, 7) + p.rank);
      l.push_back(line);
      for (const EventRoundSpec& r : p.rounds) {
        std::string rl;
        PutAt(rl, 1, RightIn(r.dd, 4));
        PutAt(rl, 5, RightIn(r.penalty, 4));
        PutAt(rl, 10, RightIn(r.bonus, 4));
        PutAt(rl, 20, RightIn(r.airtime, 6));
        for (std::size_t k = 0; k < r.marks.size(); ++k)
          PutAt(rl, k < 9 ? static_cast<int>(44 + 4 * k) : static_cast<int>(123 + 4 * (k - 9)), RightIn(r.marks[k], 4));
        PutAt(rl, 81, RightIn(r.score, 7));
        l.push_back(rl);
      }
    }
    return l;
  }
};

struct DivingEventSpec {
  int rounds = 2;
  std::vector<std::string> judges{"Ann COLE-CAN", "Bob DALE-USA", "Cy EVANS-MEX", "Di FOX-GBR", "Ed GRAY-FRA"};
  std::vector<EventPerformerSpec> performers;
  int offset = 0;

  std::vector<std::string> Lines() const {
    // The header takes offset+11 lines, all empty until filled; performer lines are appended after
    // them.
    std::vector<std::string> l(static_cast<std::size_t>(offset) + 11);
    // Eleven judges are written as "1"; any other count is written as its decimal number.
    std::string judgeCount = judges.size() == 11 ? "1" : std::to_string(judges.size());
    PutAt(l[0], 1, "Diving event");
    PutAt(l[0], 76, RightIn(std::to_string(rounds), 2) + judgeCount);
    PutAt(l[0], 84, RightIn(std::to_string(performers.size()), 2) + RightIn(std::to_string(offset), 3));
    for (std::size_t k = 0; k < judges.size(); ++k) {
      if (k < 9) PutAt(l[k + 2], 1, judges[k]);
      else PutAt(l[k - 7], 26, judges[k]);
    }
    for (const EventPerformerSpec& p : performers) {
      std::string line;
      PutAt(line, 1, p.name);
      PutAt(line, 26, p.nation);
      PutAt(line, 60, RightIn(p.total, 7) + p.rank);
      l.push_back(line);
      for (const EventRoundSpec& r : p.rounds) {
        std::string rl;
        PutAt(rl, 1, r.dive);
        PutAt(rl, 6, r.height);
        PutAt(rl, 11, r.dd);
        for (std::size_t k = 0; k < r.marks.size(); ++k) {
          int n = static_cast<int>(k) + 1;
          // Mark n goes at 4n+40 up to n=9 (44 to 76), and from the tenth at 4n+83 (n=10 gives
          // 123), matching the trampoline columns.
          PutAt(rl, n <= 9 ? 4 * n + 40 : 4 * n + 83, RightIn(r.marks[k], 4));
        }
        PutAt(rl, 80, RightIn(r.score, 7));
        l.push_back(rl);
      }
    }
    return l;
  }
};
