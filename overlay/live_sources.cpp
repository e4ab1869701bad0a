/*
 * Builds the sport-neutral LiveState from each sport's parsed state and its number board. Each
 * builder sets the sport tag and title and fills current from the performer just scored and next
 * from the one about to go. It then copies the standings in their shown order and appends the
 * board lines through CopyBoard. Texts are trimmed, ranks pass through ShownRank, and a performer
 * with a blank name leaves its slot empty.
 */
#include "overlay/live_sources.h"

#include <sstream>

#include "core/text_ops.h"
#include "diving/diving_parse.h"

namespace {

void CopyBoard(const TNumberBoardForm& board, LiveState& out) {
  // Copies the board's kLines lines into out.board by index.
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) out.board[static_cast<std::size_t>(k)] = board.Line(k);
}

// Splits on any run of whitespace: "7.5  8.0 7.0" gives three marks.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Unranked entries carry a placeholder rank that no viewer should see.
std::string ShownRank(const std::string& rank) {
  std::string r = Trim(rank);
  // Only the exact trimmed values "0" and "999" are blanked; "12" stays.
  return r == "0" || r == "999" ? std::string() : r;
}

}  // namespace

LiveState LiveFromDiving(const DivingState& s, const TNumberBoardForm& board) {
  LiveState out;
  out.sport = "diving";
  out.title = EventTitleDisplay(s);
  out.round = Trim(s.event.round);
  out.rounds = Trim(s.event.rounds);
  if (!Trim(s.last.name).empty()) {
    // The aggregate follows LivePerformer's order: name, team, start number, rank, item code,
    // item, difficulty, marks, score. Marks are added below.
    LivePerformer p{Trim(s.last.name), Trim(s.last.club), Trim(s.last.startNumber), ShownRank(s.last.currentRank),
                    Trim(s.lastDive.code), Trim(s.lastDive.description), Trim(s.lastDive.dd), {}, Trim(s.score)};
    // Empty mark slots are skipped, so judges without a mark add nothing.
    for (const std::string& m : s.marks)
      if (!m.empty()) p.marks.push_back(m);
    out.current = std::move(p);
  }
  // In results-only mode no next performer is shown.
  if (!Trim(s.next.name).empty() && !s.resultsOnly)
    out.next = LivePerformer{Trim(s.next.name), Trim(s.next.club), Trim(s.next.startNumber),
                             ShownRank(s.next.currentRank), Trim(s.nextDive.code), Trim(s.nextDive.description),
                             Trim(s.nextDive.dd), {}, {}};
  // Bounded by both competitorLines and kMaxCompetitors, so a larger count never reads past the
  // array.
  for (int i = 0; i < s.competitorLines && i < DivingState::kMaxCompetitors; ++i) {
    const Standing& c = s.standings[static_cast<std::size_t>(i)];
    out.standings.push_back({ShownRank(c.currentRank), Trim(c.name), Trim(c.club), Trim(c.total)});
  }
  CopyBoard(board, out);
  return out;
}

LiveState LiveFromSynchro(const SynchroEvent& e, const TSynchroForm& form, const TNumberBoardForm& board) {
  // Column indexes in the result grid for rank, name, club and score.
  constexpr int kRank = 0, kName = 1, kClub = 2, kScore = 11;
  LiveState out;
  out.sport = "synchro";
  out.title = Trim(e.title);
  // A solo or duet shows its swimmers, a team its nation or club.
  auto performer = [&e](const SynchroTeam& t) {
    std::string list = Trim(t.list);
    while (!list.empty() && list.back() == ';') list.pop_back();
    LivePerformer p;
    // A team-like event shows the team name. Other events show the swimmer list without its
    // trailing semicolons ("A;B;" becomes "A;B"), falling back to the team name when the list is
    // empty.
    p.name = e.Group() == KindGroup::TeamLike || list.empty() ? Trim(t.name) : list;
    p.team = Trim(t.name);
    p.item = Trim(e.kindWord);
    return p;
  };
  if (!Trim(e.previous.name).empty()) {
    LivePerformer p = performer(e.previous);
    // Only an untrimmed "0" is blanked; any other value is trimmed.
    p.startNumber = e.previousStart == "0" ? std::string() : Trim(e.previousStart);
    p.rank = ShownRank(e.routineRank);
    p.marks = Words(e.previousMarks);
    p.score = Trim(e.routineScore);
    out.current = std::move(p);
  }
  if (!Trim(e.current.name).empty()) {
    LivePerformer p = performer(e.current);
    p.startNumber = e.currentStart == "0" ? std::string() : Trim(e.currentStart);
    out.next = std::move(p);
  }
  const StringGrid& g = form.ResGrid;
  const int step = e.RowsPerEntry();
  // Row 0 is skipped, and only the first row of each entry is read: with 2 rows per entry that is
  // rows 1, 3 and 5.
  for (int r = 1; r < g.rowCount(); r += step) {
    std::string name = Trim(g.cell(kName, r));
    std::string team = Trim(g.cell(kClub, r));
    // Fully blank rows are skipped, and an entry without a name shows its team instead.
    if (name.empty() && team.empty()) continue;
    out.standings.push_back({ShownRank(g.cell(kRank, r)), name.empty() ? team : name, team, Trim(g.cell(kScore, r))});
  }
  CopyBoard(board, out);
  return out;
}

LiveState LiveFromTrampoline(const TrampolineState& s, const TNumberBoardForm& board) {
  LiveState out;
  out.sport = "trampoline";
  std::string title = Trim(s.discipline);
  // Non-empty parts are joined with single spaces: "Trampoline", "Women" and "" give "Trampoline
  // Women", and a non-empty phase then adds " - Qualification" or " - Final".
  for (const std::string& part : {Trim(s.sex), Trim(s.eventName)})
    if (!part.empty()) title += (title.empty() ? "" : " ") + part;
  if (!s.phase.empty()) title += s.Qualification() ? " - Qualification" : " - Final";
  out.title = title;
  out.round = Trim(s.round);
  out.rounds = Trim(s.routineCount);
  if (!Trim(s.last.name).empty()) {
    // The current routine has no item code or item, only difficulty, marks and score.
    LivePerformer p{StripCategoryTags(Trim(s.last.name)), Trim(s.last.club), Trim(s.last.number),
                    ShownRank(s.last.currentRank), {}, {}, Trim(s.difficulty), Words(s.marks), Trim(s.score)};
    out.current = std::move(p);
  }
  if (!Trim(s.next.name).empty() && !s.resultsOnly)
    out.next = LivePerformer{StripCategoryTags(Trim(s.next.name)), Trim(s.next.club), Trim(s.next.number),
                             ShownRank(s.next.currentRank), Trim(s.nextRoutine[0]), Trim(s.nextRoutine[2]),
                             Trim(s.nextRoutine[1]), {}, {}};
  // Every athlete is copied, in stored order.
  for (const TrampolineAthlete& a : s.athletes)
    out.standings.push_back({ShownRank(a.currentRank), StripCategoryTags(Trim(a.name)), Trim(a.club), Trim(a.total)});
  CopyBoard(board, out);
  return out;
}
