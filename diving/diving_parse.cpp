#include "diving/diving_parse.h"

#include "core/markup_text.h"
#include "platform/text_file.h"
#include "core/text_ops.h"

namespace {

// Missing lines read as empty, so a short file parses to blank fields instead of failing.
const std::string& LineAt(const std::vector<std::string>& lines, std::size_t i) {
  static const std::string empty;
  return i < lines.size() ? lines[i] : empty;
}

// Name (25 columns) and club (20) are trimmed. The three two-column fields from column 46 keep
// their spacing.
CurrentDiver ReadDiver(const std::string& line) {
  return {Trim(Field(line, 1, 25)), Trim(Field(line, 26, 20)), Field(line, 46, 2), Field(line, 48, 2),
          Field(line, 50, 2)};
}

// Only the next dive's line carries a height. Example: codes "105B" and "205C" become "105B/205C"
// with the description cleared. The same code twice is left as one.
CurrentDive ReadDive(const std::string& line, bool withHeight) {
  CurrentDive d{Field(line, 1, 5), Field(line, 6, 3), Field(line, 9, 30), "", Field(line, 39, 5), Field(line, 44, 30)};
  if (withHeight) d.height = Field(line, 74, 5);
  // Synchronised divers may do different dives: show both codes.
  std::string second = Trim(d.secondCode);
  if (!second.empty() && second != Trim(d.code)) {
    d.code = Trim(d.code) + "/" + second;
    d.description.clear();
  }
  return d;
}

// resize also truncates, so PadRight keeps exactly n characters: a 17-character name padded to 15
// loses its last two.
std::string PadRight(std::string text, std::size_t n) {
  text.resize(n, ' ');
  return text;
}

std::string HalfAsText(std::string text) {
  std::string out;
  for (char c : text) {
    // Each 0xBD byte is written out as " 1/2"; every other byte is copied unchanged.
    if (static_cast<unsigned char>(c) == 0xBD) out += " 1/2";
    else out += c;
  }
  return out;
}

}  // namespace

DivingState ParseDivingStandings(const std::vector<std::string>& lines) {
  DivingState s;
  const std::string& l0 = LineAt(lines, 0);
  const std::string& l1 = LineAt(lines, 1);
  s.event.phase = Trim(Field(l0, 9, 10));
  s.event.rounds = Trim(Field(l0, 20, 2));
  // Without a round count in the header, the event gets "6" rounds when the line-1 field at column
  // 29 equals "M", and "5" otherwise.
  if (s.event.rounds.empty()) s.event.rounds = Field(l1, 29, 10) == "M" ? "6" : "5";
  s.event.sex = Field(l1, 29, 10);
  s.event.group = Field(l1, 39, 10);
  s.event.board = Field(l1, 49, 10);
  s.event.round = Field(l1, 59, 2);
  s.event.position = Field(l1, 61, 2);
  s.synchronised = UpperCase(l1).find("SYNCHRO") != std::string::npos;
  s.platform = UpperCase(Trim(s.event.board)) == "PLATFORM";

  const std::string& l2 = LineAt(lines, 2);
  s.next = ReadDiver(l2);
  // Final and results-only are case-sensitive prefixes, while "[EX]" ignores case. The next diver
  // is still read from this same line. An empty line matches none of the three.
  s.final = l2.compare(0, 13, "Final Results") == 0;
  s.resultsOnly = l2.compare(0, 12, "Results Only") == 0;
  s.exhibition = UpperCase(l2.substr(0, 4)) == "[EX]";
  s.nextDive = ReadDive(LineAt(lines, 3), true);

  for (std::size_t i = 0; i < s.takeOvers.size(); ++i) {
    const std::string& line = LineAt(lines, 4 + i);
    std::string points = Field(line, 1, 6);
    // Any '-' in the six points columns marks both values of that row "N/A".
    if (points.find('-') != std::string::npos)
      s.takeOvers[i] = {"N/A", "N/A"};
    else
      s.takeOvers[i] = {Trim(points), Trim(Field(line, 7, 5))};
  }

  s.last = ReadDiver(LineAt(lines, 17));
  s.lastDive = ReadDive(LineAt(lines, 18), false);
  const std::string& l19 = LineAt(lines, 19);
  s.marksRaw = Field(l19, 1, 54);
  // Mark 11 would reach into the score's first column; the marks end at 54.
  for (int n = 1; n <= 11; ++n) s.marks[static_cast<std::size_t>(n - 1)] = Trim(Field(s.marksRaw, 5 * n - 4, 5));
  // The score takes seven columns from 55, right after the 54 mark columns.
  s.score = Field(l19, 55, 7);

  // Lines past the first 20 are standings; any beyond kMaxCompetitors are counted as ignored.
  // Example: a 25-line file gives 5 standings whenever the cap is at least 5.
  int available = lines.size() > 20 ? static_cast<int>(lines.size()) - 20 : 0;
  s.competitorLines = std::min(available, DivingState::kMaxCompetitors);
  s.ignoredLines = available - s.competitorLines;
  for (int k = 0; k < s.competitorLines; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(20 + k)];
    s.standings[static_cast<std::size_t>(k)] = {Field(line, 1, 1),  Field(line, 2, 25),  Field(line, 27, 20),
                                                Field(line, 47, 7), Field(line, 54, 2), Field(line, 56, 2),
                                                Field(line, 58, 2)};
  }
  return s;
}

std::vector<std::string> DivingVarCommands(const DivingState& s) {
  // The order here is the order the controller receives. Height is the next dive's only on
  // platform and the fixed "1" otherwise.
  std::vector<std::string> out = {
      "Var_Round=" + s.event.round,
      "Var_Diver=" + s.last.name,
      "Var_Club=" + s.last.club,
      "Var_Dive=" + s.lastDive.code,
      "Var_DD=" + s.lastDive.dd,
      s.platform ? "Var_Height=" + s.nextDive.height : "Var_Height=1",
      "Var_NextDiver=" + s.next.name,
      "Var_NextClub=" + s.next.club,
      "Var_NextDive=" + s.nextDive.code,
      "Var_NextDiveSynchro=" + s.nextDive.secondCode,
      "Var_NextDD=" + s.nextDive.dd,
      "Var_Previous=" + s.last.previousRank,
      "Var_Current=" + s.last.currentRank,
      "Var_DiverNum=" + s.last.startNumber,
      "Var_DiveName=" + s.lastDive.description,
      "Var_NextPrevious=" + s.next.previousRank,
      "Var_NextCurrent=" + s.next.currentRank,
      "Var_NextDiverNum=" + s.next.startNumber,
      "Var_NextDiveName=" + s.nextDive.description,
      s.exhibition ? "Var_Exhibition=Exhibition" : "Var_Exhibition=",
  };
  // Only the first nine marks go to the controller, even though eleven are read.
  for (int n = 1; n <= 9; ++n) out.push_back("Var_Judge" + std::to_string(n) + "=" + s.marks[static_cast<std::size_t>(n - 1)]);
  out.push_back("Var_Total=" + s.score);
  out.push_back("DONE");
  return out;
}

std::vector<std::string> DivingPlacementCommands(const DivingState& s) {
  // The count goes first, then one line per kept competitor. Example: rank "3", name "SMITH John"
  // gives "Placement1=3 .SMITH John" padded to 15 name columns, then a space and the total as
  // read.
  std::vector<std::string> out = {"Var_PlacementCount=" + std::to_string(s.competitorLines)};
  for (int i = 1; i <= s.competitorLines; ++i) {
    const Standing& c = s.standings[static_cast<std::size_t>(i - 1)];
    out.push_back("Placement" + std::to_string(i) + "=" + PadRight(c.currentRank, 2) + "." + PadRight(c.name, 15) +
                  " " + c.total);
  }
  return out;
}

namespace {
std::string SexWord(const DivingState& s) {
  std::string sex = UpperCase(Trim(s.event.sex));
  // Any other sex text, empty included, reads as "Mixed".
  return sex == "WOMENS" ? "Women`s" : sex == "MENS" ? "Men`s" : "Mixed";
}
}  // namespace

std::string EventTitleDisplay(const DivingState& s) {
  std::string title = SexWord(s);
  std::string board = UpperCase(Trim(s.event.board));
  // An unknown board adds nothing, so the title can be just the sex word plus " Synchro".
  if (board == "1 METRE") title += " 1 Metre";
  else if (board == "3 METRE") title += " 3 Metre";
  else if (board == "PLATFORM") title += " Platform";
  if (s.synchronised) title += " Synchro";
  return title;
}

std::string EventTitleBoard(const DivingState& s) {
  // Unlike the display title, the board field is always appended in upper case whatever it says,
  // then " - " and the phase.
  return UpperCase(SexWord(s)) + (s.synchronised ? " SYNCHRO" : "") + " " + UpperCase(Trim(s.event.board)) + " - " +
         UpperCase(Trim(s.event.phase));
}

// Example: "SMITH,JOHN" gives "J. SMITH". Without a comma the whole text counts as the first name,
// so "SMITH" gives "S. ".
std::string ShortListName(std::string_view listName) {
  std::size_t comma = listName.find(',');
  std::string_view first = comma == std::string_view::npos ? listName : listName.substr(comma + 1);
  std::string_view before = comma == std::string_view::npos ? std::string_view() : listName.substr(0, comma);
  std::string t = Trim(first);
  return (t.empty() ? std::string() : t.substr(0, 1)) + ". " + Trim(before);
}

std::optional<std::pair<std::string, std::string>> SplitPairName(std::string_view name) {
  std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // Example: "J. SMI / A. JONES" has its slash at 7, giving "J. SMI" (columns 0–5) and "A. JONES"
  // (from 9).
  return std::pair{Trim(name.substr(0, slash >= 1 ? slash - 1 : 0)),
                   Trim(slash + 2 < name.size() ? name.substr(slash + 2, 25) : std::string_view())};
}

const std::string* LastListMatch(std::string_view part, const std::vector<std::string>& listNames) {
  if (part.empty()) return nullptr;  // an empty part would match every entry
  const std::string* found = nullptr;
  // A prefix match; every later match overwrites the earlier one, so the last matching entry wins.
  for (const std::string& entry : listNames)
    if (ShortListName(entry).compare(0, part.size(), part) == 0) found = &entry;
  return found;
}

std::string PairNormalisedName(std::string_view name, const std::vector<std::string>& listNames) {
  auto pair = SplitPairName(name);
  if (!pair) return std::string(name);
  auto& [a, b] = *pair;
  // A part with no match stays as typed. Example: "J. SMI" matches "SMITH,JOHN", whose short form
  // "J. SMITH" starts with it, so it becomes "J. SMITH".
  auto complete = [&](std::string& part) {
    if (const std::string* entry = LastListMatch(part, listNames)) part = ShortListName(*entry);
  };
  complete(a);
  complete(b);
  return a + " / " + b;
}


namespace {

std::string TotalByStartNumber(const DivingState& s, const std::string& startNumber) {
  for (int k = 0; k < s.competitorLines; ++k) {
    const Standing& c = s.standings[static_cast<std::size_t>(k)];
    if (Trim(c.startNumber) == Trim(startNumber)) return c.total;
  }
  return "???";
}

std::string TotalByName(const DivingState& s, const std::string& name) {
  // Compared by trimmed name, the last match wins; none gives "0.00".
  std::string found = "0.00";
  for (int k = 0; k < s.competitorLines; ++k) {
    const Standing& c = s.standings[static_cast<std::size_t>(k)];
    if (Trim(c.name) == Trim(name)) found = c.total;
  }
  return found;
}

// Position "1" means the round has not begun. So round "3" at position 1 reads "After 2 Rounds",
// while at position 4 it reads "After 3 Rounds".
std::string RoundStatus(const DivingState& s) {
  if (s.final) return "Final Results";
  std::string round = Trim(s.event.round);
  if (Trim(s.event.position) != "1") return round == "1" ? "After 1 Round" : "After " + round + " Rounds";
  if (round == "1") return "Waiting to Start";
  if (round == "2") return "After 1 Round";
  // A round that is not a number counts as 1 here, giving "After 0 Rounds".
  return "After " + std::to_string(StrToIntDef(round, 1) - 1) + " Rounds";
}

}  // namespace

std::vector<std::string> DivingXmlLines(const DivingState& s, const std::vector<std::string>& listNames,
                                        const std::string& timeStamp) {
  // Each value's place fixes its element name (line101, line102...), so inserting one renames
  // every later element.
  std::vector<std::string> values = {
      EventTitleDisplay(s),
      Trim(s.event.round),
      s.event.position,
      "Round " + Trim(s.event.round) + " of " + Trim(s.event.rounds),
      RoundStatus(s),
      PairNormalisedName(s.next.name, listNames),
      s.next.club,
      s.next.previousRank,
      s.next.currentRank,
      s.next.startNumber,
      Trim(s.nextDive.code),
      s.nextDive.dd,
      HalfAsText(Trim(s.nextDive.description)),
      TotalByStartNumber(s, s.next.startNumber),
      PairNormalisedName(s.last.name, listNames),
      s.last.club,
      s.last.previousRank,
      s.last.currentRank,
      s.last.startNumber,
      Trim(s.lastDive.code),
      s.lastDive.dd,
      HalfAsText(Trim(s.lastDive.description)),
  };
  // All eleven marks go in, empty ones too, so later element numbers never move.
  for (const std::string& mark : s.marks) values.push_back(mark);
  values.push_back(Trim(s.score));
  values.push_back(TotalByStartNumber(s, s.last.startNumber));
  // Always 40 standing rows of five values, blank past the parsed lines, so every parse writes the
  // same elements.
  for (int i = 1; i <= 40; ++i) {
    const Standing& c = s.standings[static_cast<std::size_t>(i - 1)];
    bool present = i <= s.competitorLines;
    values.push_back(std::to_string(i));
    values.push_back(present ? Trim(c.currentRank) : "");
    values.push_back(present ? Trim(PairNormalisedName(c.name, listNames)) : "");
    values.push_back(present ? Trim(c.club) : "");
    values.push_back(present ? Trim(c.total) : "");
  }
  values.push_back(TotalByName(s, s.next.name));
  values.push_back(TotalByName(s, s.last.name));

  std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"windows-1252\" ?>", "<data>",
                                    "<last_updated>" + timeStamp + "</last_updated>"};
  // The event title becomes line101, and each later value takes the next number.
  int number = 101;
  for (const std::string& v : values) {
    std::string tag = "line" + std::to_string(number++);
    lines.push_back("<" + tag + ">" + XmlEscape(v) + "</" + tag + ">");
  }
  lines.push_back("</data>");
  return lines;
}

bool WriteDivingXml(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  return textfile::writeLines(file, lines);
}
