#include "trampoline/trampoline_parse.h"

#include "core/text_ops.h"

namespace {

const std::string& LineAt(const std::vector<std::string>& lines, std::size_t i) {
  if (i >= lines.size()) throw ConversionError("the standings file ends at line " + std::to_string(lines.size()));
  return lines[i];
}

TrampolineAthleteRef ReadAthlete(const std::string& l) {
  // Name and club are trimmed, and the three two-character fields are kept as they are.
  return {Trim(Field(l, 1, 25)), Trim(Field(l, 26, 20)), Field(l, 46, 2), Field(l, 48, 2), Field(l, 50, 2)};
}

}  // namespace

void ParseTrampolineStandings(const std::vector<std::string>& lines, TrampolineState& s) {
  const std::string& head = LineAt(lines, 1);
  s.disciplineField = Field(head, 1, 12);
  s.discipline = Trim(s.disciplineField);
  s.eventName = Field(head, 13, 28);
  s.sex = Field(head, 41, 10);
  s.group = Field(head, 51, 10);
  s.round = Field(head, 61, 2);
  s.position = Field(head, 63, 2);
  s.phase = Trim(Field(head, 65, 1));
  s.routineCount = Field(head, 67, 1);
  std::string travel = Field(head, 69, 1);
  // Travel is on only for codes "1" and "2".
  s.travel = travel == "1" || travel == "2";

  s.next = ReadAthlete(LineAt(lines, 2));
  const std::string& nextRoutine = LineAt(lines, 3);
  s.nextRoutine = {Field(nextRoutine, 1, 5), Field(nextRoutine, 6, 3), Field(nextRoutine, 9, 30),
                   Field(nextRoutine, 39, 5), Field(nextRoutine, 44, 30)};
  for (std::size_t i = 0; i < s.takeOvers.size(); ++i) {
    const std::string& l = LineAt(lines, 4 + i);
    std::string first = Trim(Field(l, 1, 6));
    s.takeOvers[i] = {first.find('-') != std::string::npos ? "N/A" : first, Trim(Field(l, 7, 5))};
  }
  s.last = ReadAthlete(LineAt(lines, 17));
  const std::string& travelLine = LineAt(lines, 16);
  s.displacementText = Trim(Field(travelLine, 1, 44));
  s.travelScore = Trim(Field(travelLine, 45, 5));
  // A score with one decimal ("0.5") gets its second one; "1.25" and ".5" stay.
  if (s.travelScore.size() == 3 && s.travelScore[1] == '.') s.travelScore += "0";

  const std::string& scored = LineAt(lines, 18);
  s.marks = Trim(Field(scored, 1, 44));
  s.score = Trim(Field(scored, 45, 7));
  s.timeOfFlight = Trim(Field(scored, 53, 7));
  s.difficulty = Trim(Field(scored, 59, 7));
  // The penalty is kept untrimmed; the board and spectator code trim it when they use it.
  s.penalty = Field(scored, 66, 7);
  s.firstRoutine = Trim(Field(scored, 73, 7));
  s.stored = Trim(Field(scored, 80, 7));
  s.routineNumber = Trim(Field(scored, 87, 7));
  s.syncScore = Trim(Field(scored, 94, 7));
  LineAt(lines, 19);

  const std::string& nextName = s.next.name;
  // These flags come from text at the start of the next athlete's name; a shorter name simply does
  // not match.
  s.final = nextName.substr(0, 13) == "Final Results";
  s.resultsOnly = nextName.substr(0, 12) == "Results Only";
  s.exhibition = UpperCase(nextName.substr(0, 4)) == "[EX]";

  s.athletes.clear();
  // For example, 25 lines leave 5 athlete lines. Anything past kMaxAthletes is counted in
  // ignoredLines rather than read.
  std::size_t available = lines.size() > 20 ? lines.size() - 20 : 0;
  std::size_t count = std::min<std::size_t>(available, TrampolineState::kMaxAthletes);
  s.ignoredLines = static_cast<int>(available - count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& l = lines[20 + k];
    int routines = StrToInt(s.routineCount);
    TrampolineAthlete a{Field(l, 1, 1), Field(l, 2, 25), Field(l, 27, 20), Field(l, 47, 7),
                        Field(l, 54, 2), Field(l, 56, 2), Field(l, 58, 2), {}, {}};
    // At most six routines are read, 14 columns apart. Routine r is 6 wide at 59+14r and its
    // seconds are 5 wide at 67+14r, so r=1 reads 73 and 81.
    for (int r = 0; r < routines && r < 6; ++r) {
      a.routines[static_cast<std::size_t>(r)] = Field(l, 59 + 14 * r, 6);
      a.seconds[static_cast<std::size_t>(r)] = Field(l, 67 + 14 * r, 5);
    }
    s.athletes.push_back(std::move(a));
  }
}

std::vector<std::string> TrampolineVarCommands(const TrampolineState& s) {
  std::vector<std::string> c = {
      "Var_Round=" + s.round,
      "Var_Diver=" + s.last.name,
      "Var_Club=" + s.last.club,
      "Var_Dive=" + s.timeOfFlight,
      "Var_DD=" + s.difficulty,
      "Var_NextDiver=" + s.next.name,
      "Var_NextClub=" + s.next.club,
      "Var_NextDive=" + s.nextRoutine[0],
      "Var_NextDiveSynchro=" + s.nextRoutine[3],
      "Var_NextDD=" + s.nextRoutine[1],
      "Var_Previous=" + s.last.previousRank,
      "Var_Current=" + s.last.currentRank,
      "Var_DiverNum=" + s.last.number,
      "Var_DiveName=" + s.penalty,
      "Var_NextPrevious=" + s.next.previousRank,
      "Var_NextCurrent=" + s.next.currentRank,
      "Var_NextDiverNum=" + s.next.number,
      "Var_NextDiveName=" + s.nextRoutine[2],
      std::string("Var_Exhibition=") + (s.exhibition ? "Exhibition" : ""),
  };
  // The marks split into nine 5-wide slots, with judge n starting at 5n-4, so judge 1 starts at 1
  // and judge 2 at 6.
  for (int n = 1; n <= 9; ++n) c.push_back("Var_Judge" + std::to_string(n) + "=" + Trim(Field(s.marks, 5 * n - 4, 5)));
  c.push_back("Var_Total=" + s.score);
  // DONE closes the command batch.
  c.push_back("DONE");
  return c;
}

std::vector<std::string> TrampolinePlacementCommands(const TrampolineState& s) {
  std::vector<std::string> c = {"Var_PlacementCount=" + std::to_string(s.athletes.size())};
  for (std::size_t i = 0; i < s.athletes.size(); ++i) {
    const TrampolineAthlete& a = s.athletes[i];
    // Each line reads "PlacementN=", then the rank left-aligned in 2, a dot, the name left-aligned
    // in 15, a blank and the total.
    c.push_back("Placement" + std::to_string(i + 1) + "=" + LeftAlign(a.currentRank, 2) + "." + LeftAlign(a.name, 15) +
                " " + a.total);
  }
  return c;
}

std::string ProvinceCode(std::string_view club, bool nationMode) {
  std::string name = Trim(club);
  if (!nationMode) return name;
  // Names are matched exactly after trimming, and both spellings listed map to SK. Any other name
  // is returned trimmed.
  static const std::pair<const char*, const char*> kProvinces[] = {
      {"ALBERTA", "AB"},      {"BRITISH COLUMBIA", "BC"}, {"MANITOBA", "MB"},     {"ONTARIO", "ON"},
      {"QUEBEC", "QC"},       {"NOVA SCOTIA", "NS"},      {"NEW BRUNSWICK", "NB"}, {"SASKATCHEWAN", "SK"},
      {"SASKATACHEWAN", "SK"}};
  for (auto [province, code] : kProvinces)
    if (name == province) return code;
  return name;
}

std::string StripCategoryTags(std::string_view name) {
  std::string out(name);
  // Each tag is removed at its first occurrence only, in list order.
  for (const char* tag : {"-OPEN-", "-NOVICE 15+", "-NOVICE 15+-", "-NOVICE15+-", "-SENIOR-", "-NOVICE 11-14-",
                          "-YOUTH-", "SCR "})
    if (std::size_t at = out.find(tag); at != std::string::npos) out.erase(at, std::string_view(tag).size());
  return out;
}

std::string RoutineScoreOf(const TrampolineAthlete& a, std::size_t r) {
  if (r >= a.routines.size()) return {};
  const std::string& field = a.routines[r];
  // The first routine's field drops its leading character before trimming, so "x12.340" gives
  // "12.340". An index past the array gives an empty string.
  return Trim(r == 0 && !field.empty() ? field.substr(1) : field);
}
