/*
 * Builds the live overlay state from a synchro run. The team just scored becomes `current` with
 * its rank, marks and score, and the team in the water becomes `next`. Standings come from the
 * spectator grid, and the number board's lines are copied as they stand.
 */
#include "synchro/synchro_live.h"

#include "core/text_ops.h"

LiveState LiveFromSynchro(const SynchroEvent& e, const TSynchroForm& form, const TNumberBoardForm& board) {
  constexpr int kRank = 0, kName = 1, kClub = 2, kScore = 11;
  LiveState out;
  out.sport = "synchro";
  out.title = Trim(e.title);
  // A solo or duet shows its swimmers, a team its nation or club.
  auto performer = [&e](const SynchroTeam& t) {
    std::string list = Trim(t.list);
    while (!list.empty() && list.back() == ';') list.pop_back();
    LivePerformer p;
    // Team-like kinds, and entries without a swimmer list, show the team name; others show the
    // list with its trailing semicolons dropped.
    p.name = e.Group() == KindGroup::TeamLike || list.empty() ? Trim(t.name) : list;
    p.team = Trim(t.name);
    p.item = Trim(e.kindWord);
    return p;
  };
  if (!Trim(e.previous.name).empty()) {
    LivePerformer p = performer(e.previous);
    // A start of "0" means no data line matched the team, so none is shown.
    p.startNumber = e.previousStart == "0" ? std::string() : Trim(e.previousStart);
    p.rank = ShownRank(e.routineRank);
    p.marks = TextWords(e.previousMarks);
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
  // Only the first row of each two- or three-row block holds rank, name and score, so rows step by
  // RowsPerEntry and a block with neither name nor club is skipped.
  for (int r = 1; r < g.rowCount(); r += step) {
    std::string name = Trim(g.cell(kName, r));
    std::string team = Trim(g.cell(kClub, r));
    if (name.empty() && team.empty()) continue;
    out.standings.push_back({ShownRank(g.cell(kRank, r)), name.empty() ? team : name, team, Trim(g.cell(kScore, r))});
  }
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) out.board[static_cast<std::size_t>(k)] = board.Line(k);
  return out;
}
