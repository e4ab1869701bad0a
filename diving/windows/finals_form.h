/*
 * Holds the finals commentator window: the next diver labels, a three-column grid of points needed
 * by the top six, a result grid, the last diver labels and eleven marks tinted by judge group. The
 * constructor fills the fixed grid text, and visitControls names each control for a visitor.
 */
#pragma once
// The commentator window for finals: the top six and what each needs.
#include <array>

#include "controls.h"
#include "form_visit.h"

struct TCommentatorFinalsForm {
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
    LRank1.text = "Current Rank:";
    LRank2.text = "Previous:";
    CRank.text = "Current:";
    GridPointsNeeded.colWidths = {58, 98, 84};
    GridPointsNeeded.defaultRowHeight = 30;
    // Row 0 is the header and rows 1 to 6 get "#1" to "#6" in column 0, so the other two columns
    // of rows 1 to 6 are left empty.
    GridPointsNeeded.setRow(0, {" # ", "Points", "Score"});
    for (int r = 1; r <= 6; ++r) GridPointsNeeded.setCell(0, r, " #" + std::to_string(r));
    ResGrid.defaultRowHeight = 30;
    // Each mark label takes its colour once, from its index.
    for (std::size_t i = 0; i < LScores.size(); ++i) LScores[i].color = MarkColor(i);
  }

  // Judges 1-3 light yellow, 4-6 light cyan, 7-11 light pink.
  static constexpr Color MarkColor(std::size_t i) {
    // For example, index 6 (judge 7) fails both tests and is pink.
    return i < 3 ? rgb(255, 255, 192) : i < 6 ? rgb(192, 255, 255) : rgb(255, 192, 203);
  }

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
    visitNumbered(v, "LScore", f.LScores);
    v("LScore", f.LScore);
  }
};
