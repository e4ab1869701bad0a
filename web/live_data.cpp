/*
 * Builds the three live XML texts from a parsed EventFile and the run's current values. XmlLines
 * collects CR LF lines after the XML declaration and escapes element values through XmlText.
 * BuildLastFourXml walks back and forward from the standings' next position and hands each slot to
 * WriteEntry, which writes a filled entry or a placeholder and adds a summary line. BuildDataXml
 * writes the status, the judges, the current and next performers and every performer's rounds, and
 * it can rewrite the caller's judge boxes.
 */
#include "web/live_data.h"

#include <QDateTime>

#include "core/text_ops.h"
#include "platform/cp1252.h"

namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

class XmlLines {
 public:
  XmlLines() { Line(kXmlHead); }
  void Line(const std::string& text) { out_ += text + "\r\n"; }
  void Open(const std::string& tag) { Line("<" + tag + ">"); }
  void Close(const std::string& tag) { Line("</" + tag + ">"); }
  void Element(const std::string& tag, const std::string& value) {
    Line("<" + tag + ">" + XmlText(value) + "</" + tag + ">");
  }
  void Mark(const std::string& mark, int k) {
    Line("<mark point =\"" + XmlText(mark) + "\">" + std::to_string(k) + "</mark>");
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// A numeric field the walks depend on; a blank or a word stops the build.
int Number(const std::string& text, const char* what) {
  // A blank or non-numeric field reads as -1 and throws. A value of 0 passes, and a negative
  // number is refused as well.
  int value = StrToIntDef(Trim(text), -1);
  if (value < 0) throw EventFileError(std::string("The standings give no ") + what + ": \"" + text + "\"");
  return value;
}

std::string Id(const LiveDataInputs& in, const std::string& name) {
  return std::to_string(in.identifier ? in.identifier(name) : 0);
}

// Execution and displacement of a performer's round; an unknown name uses
// the first performer's values.
std::pair<std::string, std::string> ExecHd(const LiveDataInputs& in, const std::string& name, int round) {
  if (in.scores.empty()) return {};
  // The first performer is the fallback, so an unknown name reports that performer's values rather
  // than empty ones. Only an empty list gives two empty strings.
  const PerformerScores* found = &in.scores.front();
  for (const PerformerScores& p : in.scores)
    if (p.name == name) {
      found = &p;
      break;
    }
  // Round r reads index r-1, and a round outside the vector gives an empty string.
  auto at = [&](const std::vector<std::string>& v) {
    return round >= 1 && static_cast<std::size_t>(round) <= v.size() ? v[static_cast<std::size_t>(round - 1)]
                                                                     : std::string();
  };
  return {at(found->exec), at(found->hd)};
}

void WriteEntry(XmlLines& x, const EventFile& f, const LiveDataInputs& in, bool last, int number, int round,
                int position, std::vector<std::string>& summary) {
  const std::string n = std::to_string(number);
  const std::string tag = last ? (f.diving ? "diver_" : "athlete_") + n : "nextdiver_" + n;
  x.Open(tag);
  const int count = static_cast<int>(f.performers.size());
  // An entry is filled only when both position and round fall inside the file, so round 0 or
  // position 0 from the walks yields a placeholder.
  const bool filled = position >= 1 && position <= count && round >= 1 && round <= f.rounds;
  if (!filled) {
    // The placeholder keeps the element set of a filled entry, with id 0 and empty values. A last
    // entry's marks are "0.0" for each judge.
    x.Line("<id>0</id>");
    if (f.diving) {
      for (const char* e : {"dive", "dd"}) x.Element(e, "");
    } else {
      for (const char* e : {"routine", "bonus", "penalty", "airtime", "dd", "exec", "hd"}) x.Element(e, "");
    }
    if (last) {
      x.Element("score", "");
      x.Open("marks");
      for (int k = 1; k <= static_cast<int>(f.judges.size()); ++k) x.Mark("0.0", k);
      x.Close("marks");
    }
    summary.push_back("No Athlete " + n);
    x.Close(tag);
    return;
  }
  const EventPerformer& p = f.performers[static_cast<std::size_t>(position - 1)];
  const EventRound& r = p.rounds[static_cast<std::size_t>(round - 1)];
  std::string line = p.name;
  auto put = [&](const char* e, const std::string& value) {
    x.Element(e, value);
    line += " " + value;
  };
  put("id", Id(in, p.name));
  if (f.diving) {
    put("dive", r.routine);
    put("dd", r.dd);
  } else {
    auto [exec, hd] = ExecHd(in, p.name, round);
    put("routine", r.routine);
    put("bonus", r.bonus);
    put("penalty", r.penalty);
    put("airtime", r.airtime);
    put("dd", r.dd);
    put("exec", exec);
    put("hd", hd);
  }
  if (last) {
    put("score", r.score);
    x.Open("marks");
    // Blank marks are skipped, but the others keep their judge number, so a missing judge 2 leaves
    // marks 1 and 3.
    for (std::size_t k = 0; k < r.marks.size(); ++k)
      if (!r.marks[k].empty()) {
        x.Mark(r.marks[k], static_cast<int>(k) + 1);
        line += " " + r.marks[k];
      }
    x.Close("marks");
  }
  summary.push_back(line);
  x.Close(tag);
}

// The spectator grid's row of a performer, 0 when none.
int GridRow(const StringGrid& g, const std::string& name) {
  // Row 0 is skipped. Column 2 is rebuilt as its first word, one space and the trimmed rest, then
  // cut to 25 characters and trimmed to match the event file's 25-column names, so "AB    CD"
  // compares as "AB CD".
  for (int row = 1; row < g.rowCount(); ++row) {
    const std::string& cell = g.cell(2, row);
    std::size_t blank = cell.find(' ');
    std::string text = blank == std::string::npos ? cell : cell.substr(0, blank) + " " + Trim(cell.substr(blank + 1));
    if (Trim(text.substr(0, std::min<std::size_t>(25, text.size()))) == name) return row;
  }
  return 0;
}

std::string Between(const std::string& text, char open, char close) {
  // Returns the trimmed text between the first open character and the next close, e.g. "3 (2)"
  // gives "2". If either character is missing the result is empty.
  std::size_t a = text.find(open);
  if (a == std::string::npos) return "";
  std::size_t b = text.find(close, a + 1);
  return b == std::string::npos ? "" : Trim(text.substr(a + 1, b - a - 1));
}

}  // namespace

std::string XmlText(const std::string& text) {
  // The page escape, plus what XML adds: the apostrophe, and no control
  // bytes (not allowed in XML 1.0; a tab stays).
  std::string out;
  // HtmlEscape runs first, so the "&apos;" added here is not escaped again. Bytes are compared as
  // unsigned char, so Windows-1252 bytes from 0x80 up pass on to the UTF-8 conversion.
  for (char c : HtmlEscape(text)) {
    if (c == '\'') out += "&apos;";
    else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out += ' ';
    else out += c;
  }
  return cp1252::toUtf8(out);
}

std::string LiveTimeOfDay() {
  return QDateTime::currentDateTime().toString("yyyy-MM-dd-hh-mm-ss").toStdString();
}

std::string BuildLastFourXml(const EventFile& f, const LiveDataInputs& in, std::vector<std::string>& summary) {
  XmlLines x;
  x.Open("data");
  const LiveValues& v = in.values;
  const int count = static_cast<int>(f.performers.size());
  // Before the first performance, all four last entries are placeholders (round 0), and the next
  // entries are the first four of round 1.
  if (Trim(v.currentName).empty()) {
    summary.push_back("Waiting to Start");
    for (int n = 1; n <= 4; ++n) WriteEntry(x, f, in, true, n, 0, 0, summary);
    for (int n = 1; n <= 4; ++n) WriteEntry(x, f, in, false, n, 1, n, summary);
  } else {
    const int currentRound = Number(v.round, "round");
    const int nextPosition = Number(v.nextPosition, "position");
    int round = currentRound;
    // The last performance is the one before the next position, or the next position itself in a
    // final, and never below 0.
    int position = std::max(0, nextPosition + (v.final ? 1 : 0) - 1);
    // Walks back from diver_4, the most recent, to diver_1, wrapping to the previous round's last
    // performer. With 10 performers, round 2 and next position 2, diver_4 is round 2 position 1,
    // then come round 1 positions 10, 9 and 8.
    for (int n = 4; n >= 1; --n) {
      if (position == 0 && round > 1) {
        --round;
        position = count;
      }
      WriteEntry(x, f, in, true, n, round, position, summary);
      --position;
    }
    round = currentRound;
    position = nextPosition + (v.final ? 1 : 0);
    // Walks forward, wrapping past the last performer to position 1 of the next round. In the last
    // round no wrap happens, so positions past the count become placeholders, and a final passes
    // position 0 for every entry.
    for (int n = 1; n <= 4; ++n) {
      if (position > count && round < f.rounds) {
        ++round;
        position = 1;
      }
      WriteEntry(x, f, in, false, n, round, v.final ? 0 : position, summary);
      ++position;
    }
  }
  x.Close("data");
  return x.Take();
}

std::string BuildDataXml(const EventFile& f, const LiveDataInputs& in) {
  XmlLines x;
  const LiveValues& v = in.values;
  x.Open("data");
  // When not paused the status is always "p". When paused it is "f" for final results, otherwise
  // the event's saved status.
  x.Element("status", in.paused ? (in.kind == 2 ? "f" : in.status) : "p");
  x.Element("updatecounter", std::to_string(in.counter));
  x.Element("time_of_day", in.timeOfDay);
  // Only live data takes the standings' round; final results report the last round, and a start
  // list reports 0.
  x.Element("round", in.kind == 1 ? Trim(v.round) : in.kind == 2 ? std::to_string(f.rounds) : "0");
  x.Element("rounds", std::to_string(f.rounds));

  x.Open("judges");
  const CountryTable noFile;
  for (std::size_t i = 0; i < f.judges.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    std::string name = f.judges[i].name;
    // Judges without a name are left out, but the rest keep the number of their position in the
    // file.
    if (name.empty()) continue;
    std::string nation;
    std::string* box = in.judgeBoxes && i < in.judgeBoxes->size() ? &(*in.judgeBoxes)[i] : nullptr;
    // Hand-entered judges take their nation from the box and the name "Judge". Otherwise the
    // nation is the file's only for diving in nation mode, else "CAN", and the box is rewritten
    // through the pointer into the caller's array.
    if (in.manualJudges) {
      nation = box ? *box : "";
      name = "Judge";
    } else {
      nation = f.diving && in.nationMode ? f.judges[i].nation : "CAN";
      if (box) *box = JudgeBoxItem(in.countries ? *in.countries : noFile, i, nation, *box);
    }
    // Outside nation mode, nation and club read "Judge1", "Judge2" and so on, whatever was chosen
    // above.
    if (!in.nationMode) nation = "Judge" + std::to_string(k);
    x.Open("judge");
    x.Element("num", std::to_string(k));
    x.Element("name", name);
    x.Element("nation", nation);
    x.Element("club", nation);
    x.Close("judge");
  }
  x.Close("judges");

  const std::string current = f.diving ? "current_diver" : "current_athlete";
  x.Open(current);
  x.Element("id", in.kind == 1 ? Id(in, Trim(v.currentName)) : "0");
  if (f.diving) x.Element("dive", v.dive);
  else x.Element("routine", "");
  x.Element("score", v.score);
  x.Element("prev", v.prev);
  x.Element("rank", v.rank);
  x.Element("dd", v.dd);
  x.Open("marks");
  for (std::size_t k = 0; k < v.marks.size(); ++k)
    if (!Trim(v.marks[k]).empty()) x.Mark(Trim(v.marks[k]), static_cast<int>(k) + 1);
  x.Close("marks");
  x.Close(current);

  const std::string next = f.diving ? "next_diver" : "next_athlete";
  x.Open(next);
  x.Element("id", in.kind == 2 ? "0" : Id(in, Trim(v.nextName)));
  x.Element("dd", v.nextDd);
  x.Element("rank", v.nextRank);
  x.Element("prev", v.nextPrev);
  x.Element(f.diving ? "dive" : "routine", v.nextRoutine);
  x.Close(next);

  x.Open(f.diving ? "divers" : "athletes");
  int order = 0;
  for (const EventPerformer& p : f.performers) {
    ++order;
    x.Open(f.diving ? "diver" : "athlete");
    x.Element("id", Id(in, p.name));
    x.Element("d_order", std::to_string(order));
    int row = in.resultsGrid ? GridRow(*in.resultsGrid, p.name) : 0;
    // Without a grid every performer counts as yet to dive. With a grid, ytd is "false" only for
    // live data when the row's first cell is not "*".
    bool yetToDive = !in.resultsGrid || in.resultsGrid->cell(0, row) == "*";
    x.Element("ytd", in.kind == 1 && !yetToDive ? "false" : "true");
    x.Element("rank", f.diving ? p.rank : Trim(p.rank));
    // The previous rank is the text in parentheses in the row's column 1 for live data with a
    // grid, otherwise "1".
    x.Element("prev", in.kind == 1 && in.resultsGrid ? Between(in.resultsGrid->cell(1, row), '(', ')') : "1");
    x.Element("tot_score", f.diving ? p.total : Trim(p.total));
    x.Open(f.diving ? "dives" : "routines");
    for (std::size_t r = 0; r < p.rounds.size(); ++r) {
      const EventRound& round = p.rounds[r];
      const std::string item = f.diving ? "d" : "routine";
      x.Open(item);
      x.Element("n", std::to_string(r + 1));
      if (f.diving) {
        x.Element("id", round.routine);
        x.Element("h", round.height);
        x.Element("dd", round.dd);
        std::string score = round.score;
        if (std::size_t y = score.find('Y'); y != std::string::npos) score[y] = 'B';
        // Rounds still to come are sent with an empty score and empty marks; in trampoline, their
        // penalty, bonus, airtime, execution and displacement are empty too.
        x.Element("dp", round.performed ? score : "");
      } else {
        x.Element("id", "");
        x.Element("dd", round.dd);
        auto [exec, hd] = round.performed ? ExecHd(in, p.name, static_cast<int>(r) + 1)
                                          : std::pair<std::string, std::string>{};
        x.Element("dp", round.performed ? round.score : "");
        x.Element("penalty", round.performed ? round.penalty : "");
        x.Element("bonus", round.performed ? round.bonus : "");
        x.Element("airtime", round.performed ? round.airtime : "");
        x.Element("exec", exec);
        x.Element("hd", hd);
      }
      x.Open("s");
      for (std::size_t k = 0; k < round.marks.size(); ++k)
        x.Line("<j n=\"" + std::to_string(k + 1) + "\">" + (round.performed ? XmlText(round.marks[k]) : "") + "</j>");
      x.Close("s");
      x.Close(item);
    }
    x.Close(f.diving ? "dives" : "routines");
    x.Close(f.diving ? "diver" : "athlete");
  }
  x.Close(f.diving ? "divers" : "athletes");
  x.Close("data");
  return x.Take();
}

std::string BuildAdminXml(const std::string& message, const std::string& timeOfDay, int liveEvent,
                          const std::vector<AdminEvent>* events) {
  XmlLines x;
  x.Open("admin");
  // With a list, each event repeats the message and time with its own number and type, and
  // liveEvent goes unused; an empty list gives a bare admin element.
  if (events) {
    for (const AdminEvent& e : *events) {
      x.Line("\t<event>");
      x.Line("\t\t<admin_msg>" + XmlText(message) + "</admin_msg>");
      x.Line("\t\t<time_of_day>" + XmlText(timeOfDay) + "</time_of_day>");
      x.Line("\t\t<liveEvent>" + std::to_string(e.number) + "</liveEvent>");
      x.Line("\t\t<type>" + XmlText(e.type) + "</type>");
      x.Line("\t</event>");
    }
  } else {
    x.Element("admin_msg", message);
    x.Element("time_of_day", timeOfDay);
    x.Element("liveEvent", std::to_string(liveEvent));
  }
  x.Close("admin");
  return x.Take();
}
