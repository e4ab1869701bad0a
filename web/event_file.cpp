/*
 * Reads the meet manager's event files into EventFile values, in two layouts. The trampoline head
 * is key=value lines up to "[Athlete Data]"; the diving head is one fixed-column line. Both
 * readers then take one block per performer: a head line followed by one line per round, with
 * judge marks at the same columns in both. Any line that cannot be read ends the read with an
 * EventFileError quoting it. The remaining functions find a trampoline event file from the
 * standings' first line, derive its live folder code, and pick the newer of two temp files.
 */
#include "web/event_file.h"

#include <cmath>
#include <system_error>

#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "web/event_codes.h"

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& line, std::string_view key) { return line.compare(0, key.size(), key) == 0; }

[[noreturn]] void Fail(const std::string& what, const std::string& line) {
  throw EventFileError(what + ": \"" + line + "\"");
}

// A count of the head: a number from 1 to `limit`, or the line is reported.
int HeadCount(const std::string& line, int column, int limit) {
  // Each column passed is one past its key, e.g. "Rounds=" has seven characters so its count
  // starts at column 8. A blank or non-numeric value becomes -1 and fails the range check, as 0
  // does.
  int value = StrToIntDef(Field(line, column, 1000), -1);
  if (value < 1 || value > limit) Fail("Event file head value out of range", line);
  return value;
}

std::string JudgeName(const std::string& line) {
  // The name is the text before the last '=', so "A B=3" gives "A B"; a line without '=' is taken
  // whole.
  std::size_t eq = line.rfind('=');
  return Trim(eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(0, eq));
}

// Trampoline marks: judges 1-9 from column 44, 10 on from column 123.
std::string TrampolineMark(const std::string& line, int k) {
  // Four columns per judge: judge 1 starts at 44, judge 9 at 76, judge 10 at 123 and judge 11 at
  // 127.
  return Trim(k <= 9 ? Field(line, 44 + 4 * (k - 1), 4) : Field(line, 123 + 4 * (k - 10), 4));
}

}  // namespace

bool ScorePerformed(const std::string& score) {
  std::string t = Trim(score);
  if (t.empty()) return false;
  try {
    return std::fabs(StrToFloat(t)) > 1e-9;
  } catch (const ConversionError&) {
    return true;  // a marker the meet manager writes in place of a number
  }
}

EventFile ReadTrampolineEventFile(const std::vector<std::string>& lines) {
  EventFile f;
  std::size_t i = 0;
  int judgesLine = -1;
  // Head keys may come in any order, and a missing key keeps EventFile's default of one round and
  // five judges. Only the first "[Judges]" line is remembered.
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find("[Athlete Data]") != std::string::npos) break;
    if (StartsWith(l, "Rounds=")) f.rounds = HeadCount(l, 8, 99);
    else if (StartsWith(l, "Judges=")) f.judgeCount = HeadCount(l, 8, 30);
    else if (StartsWith(l, "Athletes=")) f.performerCount = HeadCount(l, 10, 999);
    else if (StartsWith(l, "Event Title=")) f.title = Trim(Field(l, 13, 1000));
    else if (judgesLine < 0 && l.find("[Judges]") != std::string::npos) judgesLine = static_cast<int>(i);
  }
  if (i == lines.size()) throw EventFileError("Event file has no [Athlete Data] section");
  const std::size_t dataLine = i;

  // The line after the section head is not a judge.
  f.judges.resize(static_cast<std::size_t>(f.judgeCount));
  if (judgesLine >= 0) {
    for (int k = 1; k <= f.judgeCount; ++k) {
      // Judge k is read k+1 lines below the "[Judges]" head, e.g. a head at index 4 gives judge 1
      // from index 6.
      std::size_t at = static_cast<std::size_t>(judgesLine) + 1 + static_cast<std::size_t>(k);
      if (at >= dataLine) break;  // a short section leaves the rest unnamed
      f.judges[static_cast<std::size_t>(k - 1)].name = JudgeName(lines[at]);
    }
  }

  // A block is the performer line plus one line per round, e.g. three rounds give four lines. The
  // loop ignores the Athletes count and stops at the first blank performer line or at the end.
  const std::size_t blockSize = static_cast<std::size_t>(f.rounds) + 1;
  for (std::size_t at = dataLine + 1; at < lines.size(); at += blockSize) {
    if (Trim(lines[at]).empty()) break;
    if (at + blockSize > lines.size()) Fail("Event file ends inside a performer block", lines[at]);
    EventPerformer p;
    p.name = Trim(Field(lines[at], 1, 25));
    p.total = Field(lines[at], 61, 7);
    p.rank = Field(lines[at], 68, 2);
    for (int r = 1; r <= f.rounds; ++r) {
      const std::string& l = lines[at + static_cast<std::size_t>(r)];
      EventRound round;
      round.routine = Trim(Field(l, 1, 5));
      round.dd = Trim(Field(l, 1, 4));
      round.penalty = Trim(Field(l, 5, 4));
      round.bonus = Trim(Field(l, 10, 4));
      round.airtime = Trim(Field(l, 20, 6));
      round.score = Trim(Field(l, 81, 7));
      round.performed = ScorePerformed(round.score);
      for (int k = 1; k <= f.judgeCount; ++k) round.marks.push_back(TrampolineMark(l, k));
      p.rounds.push_back(std::move(round));
    }
    f.performers.push_back(std::move(p));
  }
  return f;
}

EventFile ReadDivingEventFile(const std::vector<std::string>& lines) {
  EventFile f;
  f.diving = true;
  if (lines.empty()) throw EventFileError("Event file is empty");
  const std::string& head = lines[0];
  // The head columns are rounds at 76-77, the judge count at 78, the performer count at 84-85 and
  // the block offset at 86-88. The judge count has one column, so "1" stands for eleven judges.
  f.rounds = StrToIntDef(Field(head, 76, 2), -1);
  std::string judges = Trim(Field(head, 78, 1));
  f.judgeCount = judges == "1" ? 11 : StrToIntDef(judges, -1);
  f.performerCount = StrToIntDef(Field(head, 84, 2), -1);
  int offset = StrToIntDef(Field(head, 86, 3), -1);
  if (f.rounds < 1 || f.judgeCount < 1 || f.performerCount < 0 || offset < 0) Fail("Event file head cannot be read", head);

  // A judge cell is 25 columns, split at its last '-' into name and nation, e.g. "A B-CAN" gives
  // "A B" and "CAN". An index past the end yields an empty judge.
  auto judge = [&](std::size_t index, int column) {
    EventJudge j;
    if (index >= lines.size()) return j;
    std::string text = Field(lines[index], column, 25);
    std::size_t dash = text.rfind('-');
    if (dash == std::string::npos) {
      j.name = Trim(text);
    } else {
      j.name = Trim(std::string_view(text).substr(0, dash));
      j.nation = Trim(std::string_view(text).substr(dash + 1));
    }
    return j;
  };
  for (int k = 1; k <= 11; ++k)
    f.judges.push_back(k <= 9 ? judge(static_cast<std::size_t>(k + 1), 1) : judge(static_cast<std::size_t>(k - 8), 26));
  f.judges.resize(static_cast<std::size_t>(f.judgeCount));

  const std::size_t blockSize = static_cast<std::size_t>(f.rounds) + 1;
  // The first block starts 11 lines past the head's offset, e.g. offset 20 puts the first diver at
  // index 31. The loop stops at the head's count or at the end of the lines.
  std::size_t at = static_cast<std::size_t>(offset) + 11;
  for (int d = 0; d < f.performerCount && at < lines.size(); ++d, at += blockSize) {
    if (at + blockSize > lines.size()) Fail("Event file ends inside a diver block", lines[at]);
    EventPerformer p;
    p.name = Trim(Field(lines[at], 1, 25));
    p.nation = Trim(Field(lines[at], 26, 3));
    p.total = Field(lines[at], 60, 7);
    p.rank = Field(lines[at], 67, 2);
    for (int r = 1; r <= f.rounds; ++r) {
      const std::string& l = lines[at + static_cast<std::size_t>(r)];
      EventRound round;
      round.routine = Trim(Field(l, 1, 5));
      round.height = Trim(Field(l, 6, 5));
      round.dd = Trim(Field(l, 11, 3));
      round.score = Trim(Field(l, 80, 7));
      round.performed = ScorePerformed(round.score);
      for (int k = 1; k <= f.judgeCount; ++k)
        round.marks.push_back(Trim(k <= 9 ? Field(l, 4 * k + 40, 4) : Field(l, 4 * k + 83, 4)));
      p.rounds.push_back(std::move(round));
    }
    f.performers.push_back(std::move(p));
  }
  return f;
}

namespace {
std::string EventStem(const std::string& firstLine) {
  // The name is the rest of the line from column 11, trimmed and less its last four characters,
  // e.g. "EV1.evt" gives "EV1".
  std::string name = Trim(Field(firstLine, 11, 100000));
  if (name.size() < 4) throw EventFileError("Standings file names no event file: \"" + firstLine + "\"");
  return name.substr(0, name.size() - 4);
}
}  // namespace

fs::path TrampolineEventFilePath(const fs::path& displayFolder, const std::string& firstStandingsLine) {
  std::string stem = EventStem(firstStandingsLine);
  fs::path evb = displayFolder / (stem + ".evb");
  std::error_code ec;
  if (fs::exists(evb, ec)) return evb;
  return displayFolder / (stem + ".evt");
}

std::string TrampolineLiveCode(const std::string& firstStandingsLine) {
  std::string code = cp1252::lower(EventStem(firstStandingsLine));
  for (char& c : code)
    if (c == '+') c = '_';
  // The standings file is outside input: the code is one folder name.
  return SafeFileName(code);
}

int NewerTempFile(const fs::path& displayFolder) {
  std::error_code e1, e2;
  auto t1 = fs::last_write_time(displayFolder / "temp0001.evt", e1);
  auto t2 = fs::last_write_time(displayFolder / "temp0002.evt", e2);
  if (e1 || e2) return 0;
  return t1 > t2 ? 1 : 2;
}
