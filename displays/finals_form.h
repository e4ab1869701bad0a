/*
 * Holds the finals commentator window on a 760 × 560 design: the next diver at the top left, a
 * seven-row points-needed grid at the top right, a five-column results grid in the middle, and the
 * last diver with eleven mark boxes below. The constructor fills the captions and the
 * points-needed heading and place column, colours the mark boxes by judge group and places every
 * control. The three panels stack 0-222, 222-440 and 440-560. visitControls gives each control and
 * its name to a visitor.
 */
#pragma once
// The commentator window for finals: the top six and what each needs.
#include <array>

#include "core/controls.h"
#include "core/form_visit.h"

struct TCommentatorFinalsForm {
  // The rank boxes' captions; a box shows its caption before the rank.
  static constexpr const char* kNextCurrentRank = "Current Rank:";
  static constexpr const char* kNextPreviousRank = "Previous:";
  static constexpr const char* kLastCurrentRank = "Current:";
  bool visible = false;
  Bounds bounds{0, 0, 760, 560};
  Panel PanelTop, PanelMain, PanelBottom;
  Label LRound, LDiver, LClub, LRank1, LRank2, LDive, LDD, LDesc;
  StringGrid GridPointsNeeded{3, 7};
  StringGrid ResGrid{5, 7};
  Label CDiver, CClub, CRank, CDive, CDD, CDesc;
  std::array<Label, 11> LScores;
  Label LScore;

  TCommentatorFinalsForm() {
    LRank1.text = kNextCurrentRank;
    LRank2.text = kNextPreviousRank;
    CRank.text = kLastCurrentRank;
    GridPointsNeeded.colWidths = {58, 98, 84};
    GridPointsNeeded.defaultRowHeight = 30;
    // Row 0 heads the three columns; rows 1 to 6 get " #1" to " #6" in column 0, one row for each
    // place of the top six.
    GridPointsNeeded.setRow(0, {" # ", "Points", "Score"});
    for (int r = 1; r <= 6; ++r) GridPointsNeeded.setCell(0, r, " #" + std::to_string(r));
    ResGrid.defaultRowHeight = 30;
    // i is zero-based, so labels 0-2 are yellow, 3-5 cyan and 6-10 pink.
    for (std::size_t i = 0; i < LScores.size(); ++i) LScores[i].color = MarkColor(i);
    // Design geometry of the 760 x 560 window.
    constexpr int kBox = 34;
    DesignBox(LRound, {4, 4, 110, kBox});
    DesignBox(LDiver, {118, 4, 390, kBox});
    DesignBox(LClub, {4, 42, 300, kBox});
    DesignBox(LRank1, {308, 42, 200, kBox});
    DesignBox(LRank2, {4, 80, 200, kBox});
    DesignBox(LDive, {208, 80, 100, kBox});
    DesignBox(LDD, {312, 80, 80, kBox});
    DesignBox(LDesc, {4, 118, 504, kBox});
    // Both grids are placed only while their width is still 0.
    if (GridPointsNeeded.bounds.width == 0) GridPointsNeeded.bounds = {514, 4, 240, 210};
    if (ResGrid.bounds.width == 0) {
      ResGrid.bounds = {4, 226, 752, 210};
      // The name column gets 752 − 315 = 437, so the five widths add up to exactly the grid's 752.
      ResGrid.colWidths = {15, 90, 752 - (15 + 90 + 120 + 90), 120, 90};
    }
    DesignBox(CDiver, {4, 444, 350, kBox});
    DesignBox(CClub, {358, 444, 200, kBox});
    DesignBox(CRank, {562, 444, 194, kBox});
    DesignBox(CDive, {4, 482, 90, kBox});
    DesignBox(CDD, {98, 482, 70, kBox});
    DesignBox(CDesc, {172, 482, 584, kBox});
    // The boxes step 56 from x=4, so the eleventh ends at 4+10*56+52=616, before the total box at
    // 626.
    for (int i = 0; i < 11; ++i) DesignBox(LScores[static_cast<std::size_t>(i)], {4 + i * 56, 520, 52, 36});
    DesignBox(LScore, {626, 520, 130, 36});
    for (Label& l : LScores) l.align = Align::Center;
    PanelTop.bounds = {0, 0, 760, 222};
    PanelMain.bounds = {0, 222, 760, 218};
    PanelBottom.bounds = {0, 440, 760, 120};
  }

  // The panel colours of the judges' marks; before a fill says otherwise,
  // judges 1-3 are light yellow, 4-6 light cyan, 7-11 light pink.
  static constexpr Color kMarkYellow = rgb(255, 255, 128), kMarkCyan = rgb(128, 255, 255),
                         kMarkPink = rgb(255, 128, 255);
  // Any index from 6 up, not just 6 to 10, falls through to pink.
  static constexpr Color MarkColor(std::size_t i) { return i < 3 ? kMarkYellow : i < 6 ? kMarkCyan : kMarkPink; }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelTop", f.PanelTop);
    v("LRound", f.LRound);
    v("LDiver", f.LDiver);
    v("LClub", f.LClub);
    v("LRank1", f.LRank1);
    v("LRank2", f.LRank2);
    v("LDive", f.LDive);
    v("LDD", f.LDD);
    v("LDesc", f.LDesc);
    v("GridPointsNeeded", f.GridPointsNeeded);
    v("PanelMain", f.PanelMain);
    v("ResGrid", f.ResGrid);
    v("PanelBottom", f.PanelBottom);
    v("CDiver", f.CDiver);
    v("CClub", f.CClub);
    v("CRank", f.CRank);
    v("CDive", f.CDive);
    v("CDD", f.CDD);
    v("CDesc", f.CDesc);
    // The array is passed under the prefix "LScore", the same name the single label gets next.
    visitNumbered(v, "LScore", f.LScores);
    v("LScore", f.LScore);
  }
};
