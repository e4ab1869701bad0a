/*
 * Turns a parsed diving state into the two live-output forms. LiveState carries trimmed
 * performers, the standings and a copy of the number board's lines. LiveValues carries the raw,
 * untrimmed fields. Both only read their inputs.
 */
#include "diving/diving_live.h"

#include "core/text_ops.h"
#include "diving/diving_parse.h"

LiveState LiveFromDiving(const DivingState& s, const TNumberBoardForm& board) {
  LiveState out;
  out.sport = "diving";
  out.title = EventTitleDisplay(s);
  out.round = Trim(s.event.round);
  out.rounds = Trim(s.event.rounds);
  // The last diver becomes the current performer only when its trimmed name is non-empty. Empty
  // marks are dropped, so a five-judge dive gives five marks rather than eleven blanks.
  if (!Trim(s.last.name).empty()) {
    LivePerformer p{Trim(s.last.name), Trim(s.last.club), Trim(s.last.startNumber), ShownRank(s.last.currentRank),
                    Trim(s.lastDive.code), Trim(s.lastDive.description), Trim(s.lastDive.dd), {}, Trim(s.score)};
    for (const std::string& m : s.marks)
      if (!m.empty()) p.marks.push_back(m);
    out.current = std::move(p);
  }
  // A "Results Only" file gets no next performer, even when it names one. The next performer never
  // has marks or a score.
  if (!Trim(s.next.name).empty() && !s.resultsOnly)
    out.next = LivePerformer{Trim(s.next.name), Trim(s.next.club), Trim(s.next.startNumber),
                             ShownRank(s.next.currentRank), Trim(s.nextDive.code), Trim(s.nextDive.description),
                             Trim(s.nextDive.dd), {}, {}};
  // Bounded by both the parsed count and the array size, so a count above kMaxCompetitors cannot
  // index past standings.
  for (int i = 0; i < s.competitorLines && i < DivingState::kMaxCompetitors; ++i) {
    const Standing& c = s.standings[static_cast<std::size_t>(i)];
    out.standings.push_back({ShownRank(c.currentRank), Trim(c.name), Trim(c.club), Trim(c.total)});
  }
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) out.board[static_cast<std::size_t>(k)] = board.Line(k);
  return out;
}

// Copies fields untrimmed, unlike LiveFromDiving. nextPosition is the event's position field, not
// the next diver's start number.
LiveValues LiveValuesFromDiving(const DivingState& d) {
  LiveValues v;
  v.round = d.event.round;
  v.nextPosition = d.event.position;
  v.currentName = d.last.name;
  v.nextName = d.next.name;
  v.final = d.final;
  v.score = d.score;
  v.prev = d.last.previousRank;
  v.rank = d.last.currentRank;
  v.dd = d.lastDive.dd;
  v.dive = d.lastDive.code;
  v.marks.assign(d.marks.begin(), d.marks.end());
  v.nextDd = d.nextDive.dd;
  v.nextRank = d.next.currentRank;
  v.nextPrev = d.next.previousRank;
  v.nextRoutine = d.nextDive.code;
  return v;
}
