#pragma once
// A sport as the results poll and the operator window see it. Each sport
// folder has one; the composition root registers them.
#include "core/sport_mode.h"

// How a sport's display files count as changed.
enum class ChangeRule {
  // One display file; any other modification time is a change (a file
  // restored from a backup is shown again).
  AnyDifference,
  // Up to three display files, each parsed as it is loaded; only a newer
  // time counts, so the most recently written file wins.
  NewerAcrossSlots,
};

class SportModule {
 public:
  virtual ~SportModule() = default;

  virtual SportMode Mode() const = 0;
  virtual ChangeRule DisplayFileRule() const { return ChangeRule::AnyDifference; }
  // A slot's file was just loaded into the standings lines (NewerAcrossSlots).
  virtual void SlotLoaded(int slot) { (void)slot; }
  // The sport's part of a processing run: parse the standings lines, fill the
  // forms, send to the boards, write its files.
  virtual void Process() = 0;
  // Whether the poll copies the standings to the Output folder after Process.
  virtual bool PollWritesOutputCopies() const { return true; }
  // Puts the number board's page controls back to this sport's start.
  virtual void PanelReset() {}
  // Runs the pass again on the lines already loaded, after an option or the
  // board page changed.
  virtual void Rerun() {}
  // The operator chose another board page; redraw is false while nothing of
  // this sport is loaded.
  virtual void PageChanged(bool redraw) {
    if (redraw) Rerun();
  }
  // A letter key chose a board page (0: a key without a page). True when the
  // choice goes on to the remote display copies.
  virtual bool LetterKey(int page, bool redraw) {
    (void)page;
    if (redraw) Rerun();
    return false;
  }
  // "&Next Page".
  virtual void NextPage() {}
  // The spectator legends at each poll tick.
  virtual void Legends(int scrollCounter) { (void)scrollCounter; }
  // Every twelfth tick: the next page of each results grid, then the re-fit.
  virtual void PageGrids() {}
  // After a processing run every grid starts again at its first row.
  virtual void ResetPaging() {}
};
