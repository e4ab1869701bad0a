/*
 * Reads an event file, finds its athlete lines from counts the file itself gives, and offers to
 * add every alias missing from the competitor list. DetectNewDivers takes the round count and line
 * offset from fixed columns of the first line, and DetectNewTrampolineAthletes takes them from a
 * Rounds= line and the [Athlete Data] marker. Both pass the line indexes to Detect, which asks
 * once, writes the new rows, then sorts the list and rebuilds its known competitors before telling
 * the operator to restart. A missing or empty file gives 0 and no question.
 */
#include "data/athlete_detection.h"

#include <optional>
#include <vector>

#include "core/activity_log.h"
#include "core/text_ops.h"
#include "platform/text_file.h"

namespace {

struct Kind {
  SportMode mode;
  const char* question;
  const char* verb;  // of the log line: " added diver "
};

const Kind kDiving{SportMode::Diving, "New divers have been detected\rWould you like them added automatically?",
                   " added diver "};
const Kind kTrampoline{SportMode::Trampoline,
                       "Synchro Teams have been detected\rWould you like them added automatically?"
                       "Live Results won`t work if you don`t",
                       " added athlete "};

// Line `first`, then every `step` lines, up to but not including the last line.
std::vector<std::size_t> AthleteLines(const std::vector<std::string>& lines, long long first, long long step) {
  std::vector<std::size_t> at;
  if (first < 0 || step < 1 || lines.empty()) return at;
  const long long last = static_cast<long long>(lines.size()) - 1;
  for (long long i = first; i < last; i += step) at.push_back(static_cast<std::size_t>(i));
  return at;
}

bool IsNew(const TCompetitors& c, const std::string& alias, SportMode mode) {
  // A blank line is nobody (and would match the placeholder's empty alias).
  return !alias.empty() && FindCompetitorRow(c.DiverList, alias, mode) == 0;
}

int Detect(const std::vector<std::string>& lines, const std::vector<std::size_t>& athletes, const Kind& kind,
           TCompetitors& c, OperatorUi& ui, const DetectionLog& log) {
  bool anyNew = false;
  // Every line is checked before asking, so the question comes at most once, and only when someone
  // is new.
  for (std::size_t i : athletes)
    if (IsNew(c, Trim(Field(lines[i], 1, 25)), kind.mode)) anyNew = true;
  // A No answer adds nothing and returns 0.
  if (!anyNew || !ui.AskYesNo(kind.question)) return 0;

  int added = 0;
  for (std::size_t i : athletes) {
    const std::string& line = lines[i];
    const std::string alias = Trim(Field(line, 1, 25));
    // Checked again: a name listed twice in the file is added once.
    if (!IsNew(c, alias, kind.mode)) continue;
    // A list holding only the placeholder gets row 1 written in its place. Otherwise r equals
    // rowCount and the grid grows by one row.
    const int r = HoldsOnlyPlaceholder(c.DiverList) ? 1 : c.DiverList.rowCount();
    if (r == c.DiverList.rowCount()) c.DiverList.setRowCount(r + 1);
    std::vector<std::string> row(CompetitorColumns);
    row[ColName] = AliasToListName(alias);
    row[ColCountry] = Field(line, 26, 3);
    const std::string club = Field(line, 26, 20);
    // The country is the first 3 bytes of the same field whose 20 bytes give the club. The club is
    // only kept when its trimmed text has 4 or more bytes, so a bare 3-letter code is not stored
    // as a club.
    if (Trim(club).size() >= 4) row[ColClub] = club;
    row[ColAlias] = alias;
    if (kind.mode == SportMode::Trampoline) {
      row[ColSYN] = "X";
      row[ColSex] = Field(line, 46, 1);
    }
    c.DiverList.setRow(r, std::move(row));
    if (log) log(TimeStamp() + kind.verb + alias);
    ++added;
  }
  if (added == 0) return 0;
  c.Sort();
  c.RebuildKnownCompetitors();
  const std::string done = "Restart and upload competitor list";
  // The message is logged only when it could not be shown.
  if (!ui.ShowMessage(done) && log) log(TimeStamp() + " " + done);
  return added;
}

std::optional<std::vector<std::string>> Load(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing path or a directory gives nullopt, and so 0 detections, instead of a read attempt.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return textfile::readLines(file);
}

}  // namespace

int DetectNewDivers(const std::filesystem::path& eventFile, TCompetitors& competitors, OperatorUi& ui,
                    const DetectionLog& log) {
  const auto lines = Load(eventFile);
  if (!lines || lines->empty()) return 0;
  const std::string& head = lines->front();
  // A head without its numbers is no event file of the meet manager.
  const int rounds = StrToIntDef(Trim(Field(head, 76, 2)), -1);
  const int offset = StrToIntDef(Trim(Field(head, 86, 3)), -1);
  if (rounds < 0 || offset < 0) return 0;
  return Detect(*lines, AthleteLines(*lines, offset + 11LL, rounds + 1LL), kDiving, competitors, ui, log);
}

int DetectNewTrampolineAthletes(const std::filesystem::path& eventFile, TCompetitors& competitors, OperatorUi& ui,
                                const DetectionLog& log) {
  const auto lines = Load(eventFile);
  if (!lines || lines->empty()) return 0;
  long long rounds = 1;
  long long data = 1;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (line.find("[Athlete Data]") != std::string::npos) {
      data = static_cast<long long>(i);
      break;
    }
    // Only Rounds= lines before the marker count, and a later one overrides an earlier one. A
    // value that is no integer falls back to 1.
    if (line.rfind("Rounds=", 0) == 0) rounds = StrToIntDef(Trim(line.substr(7)), 1);
  }
  if (rounds < 0) return 0;
  return Detect(*lines, AthleteLines(*lines, data + 1, rounds + 1), kTrampoline, competitors, ui, log);
}
