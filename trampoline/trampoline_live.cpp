/*
 * Turns a parsed TrampolineState into the three forms the live outputs use. LiveState feeds the
 * overlay with a title, current and next performers, standings and a copy of every board line.
 * LiveValues is a flat record of the current and next values, with the marks split per judge.
 * PerformerScores lists each athlete's routine scores and seconds. All three functions only read
 * the state, so they can run in any order after a parse.
 */
#include "trampoline/trampoline_live.h"

#include "core/text_ops.h"

LiveState LiveFromTrampoline(const TrampolineState& s, const TNumberBoardForm& board) {
  LiveState out;
  out.sport = "trampoline";
  std::string title = Trim(s.discipline);
  // For example, discipline "Trampoline", sex "Women" and a blank event give "Trampoline Women". A
  // non-empty phase then adds " - Qualification" or " - Final".
  for (const std::string& part : {Trim(s.sex), Trim(s.eventName)})
    if (!part.empty()) title += (title.empty() ? "" : " ") + part;
  if (!s.phase.empty()) title += s.Qualification() ? " - Qualification" : " - Final";
  out.title = title;
  out.round = Trim(s.round);
  out.rounds = Trim(s.routineCount);
  if (!Trim(s.last.name).empty()) {
    // The current performer carries difficulty, marks split into words and score, and leaves the
    // two routine fields empty.
    LivePerformer p{StripCategoryTags(Trim(s.last.name)), Trim(s.last.club), Trim(s.last.number),
                    ShownRank(s.last.currentRank), {}, {}, Trim(s.difficulty), TextWords(s.marks), Trim(s.score)};
    out.current = std::move(p);
  }
  // No next performer is given for results-only files or a blank next name.
  if (!Trim(s.next.name).empty() && !s.resultsOnly)
    out.next = LivePerformer{StripCategoryTags(Trim(s.next.name)), Trim(s.next.club), Trim(s.next.number),
                             ShownRank(s.next.currentRank), Trim(s.nextRoutine[0]), Trim(s.nextRoutine[2]),
                             Trim(s.nextRoutine[1]), {}, {}};
  for (const TrampolineAthlete& a : s.athletes)
    out.standings.push_back({ShownRank(a.currentRank), StripCategoryTags(Trim(a.name)), Trim(a.club), Trim(a.total)});
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) out.board[static_cast<std::size_t>(k)] = board.Line(k);
  return out;
}

LiveValues LiveValuesFromTrampoline(const TrampolineState& t) {
  LiveValues v;
  v.round = t.round;
  v.nextPosition = t.position;
  v.currentName = t.last.name;
  v.nextName = t.next.name;
  v.final = t.final;
  v.score = t.score;
  v.prev = t.last.previousRank;
  v.rank = t.last.currentRank;
  v.dd = t.difficulty;
  // Five-character slots of the trimmed marks field, one per judge.
  for (std::size_t at = 0; at < t.marks.size(); at += 5) v.marks.push_back(Trim(t.marks.substr(at, 5)));
  v.nextRoutine = Trim(t.nextRoutine[0]);
  v.nextDd = Trim(t.nextRoutine[1]);
  v.nextRank = t.next.currentRank;
  v.nextPrev = t.next.previousRank;
  return v;
}

std::vector<PerformerScores> PerformerScoresFromTrampoline(const TrampolineState& t) {
  std::vector<PerformerScores> out;
  for (const TrampolineAthlete& a : t.athletes) {
    PerformerScores p;
    p.name = Trim(a.name);
    // Every slot of the routines array is exported, so slots beyond the event's routine count come
    // out empty.
    for (std::size_t r = 0; r < a.routines.size(); ++r) {
      p.exec.push_back(RoutineScoreOf(a, r));
      p.hd.push_back(Trim(a.seconds[r]));
    }
    out.push_back(std::move(p));
  }
  return out;
}
