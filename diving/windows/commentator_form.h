/*
 * Holds the commentator window's controls: the next diver and dive, points needed for places 1 to
 * 12, the last diver and dive, and eleven marks with the score. The constructor sets fixed
 * captions and colours and hides helper controls. visitControls hands each control to a visitor
 * under a name, in a fixed order; the arrays go through visitNumbered under a base name.
 */
#pragma once
// The commentator window.
#include <array>

#include "controls.h"
#include "form_visit.h"

struct TCommentatorForm {
  static constexpr Color kGridColor = 10216405;
  bool visible = false;
  Bounds bounds{0, 0, 800, 600};
  Panel PanelTop, PanelTopLower, PanelMain, PanelBottom, PanelBottomLower;
  // next diver
  Label LRound, LDiverNum, LDiver, LClub, LRank1, LRank2, LDive, LDD, LDesc, NationLabel;
  // points needed for 1st to 12th
  std::array<Label, 12> CPoints, CScore;
  // last diver
  Label CDiverNum, CDiver, CClub, CRank, CDive, CDD, CDesc, NationLabel2;
  // marks
  std::array<Label, 11> LScoreNum, LScores;
  Label LScore;
  Label TestLabel;
  StringGrid FontSizeGrid{1, 1};
  Picture UploadStatus;
  StringGrid ResGrid{5, 2};

  TCommentatorForm() {
    NationLabel.text = NationLabel2.text = "Nation";
    LRank1.text = "C Rank:";
    LRank2.text = "P Rank:";
    for (std::size_t i = 0; i < LScoreNum.size(); ++i)
      LScoreNum[i].text = i < 9 ? "#" + std::to_string(i + 1) : std::to_string(i + 1);
    // The upload picture, test label and font size grid are hidden from the start.
    UploadStatus.visible = false;
    UploadStatus.bounds = {0, 0, 16, 16};
    TestLabel.visible = false;
    FontSizeGrid.visible = false;
    // ResGrid takes kGridColor and one-pixel grid lines.
    ResGrid.color = kGridColor;
    ResGrid.gridLineWidth = 1;
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelTop", f.PanelTop);
    v("LRound", f.LRound);
    v("LDiverNum", f.LDiverNum);
    v("LDiver", f.LDiver);
    v("LClub", f.LClub);
    v("LRank1", f.LRank1);
    v("LRank2", f.LRank2);
    v("LDive", f.LDive);
    v("LDD", f.LDD);
    v("LDesc", f.LDesc);
    v("NationLabel", f.NationLabel);
    v("PanelTopLower", f.PanelTopLower);
    visitNumbered(v, "CPoints", f.CPoints);
    visitNumbered(v, "CScore", f.CScore);
    v("UploadStatus", f.UploadStatus);
    v("PanelMain", f.PanelMain);
    v("ResGrid", f.ResGrid);
    v("PanelBottom", f.PanelBottom);
    v("CDiverNum", f.CDiverNum);
    v("CDiver", f.CDiver);
    v("CClub", f.CClub);
    v("CRank", f.CRank);
    v("CDive", f.CDive);
    v("CDD", f.CDD);
    v("CDesc", f.CDesc);
    v("NationLabel2", f.NationLabel2);
    v("PanelBottomLower", f.PanelBottomLower);
    visitNumbered(v, "LScoreNum", f.LScoreNum);
    // The marks array and the lone score label share the base name "LScore"; only the array goes
    // through visitNumbered.
    visitNumbered(v, "LScore", f.LScores);
    v("LScore", f.LScore);
  }
};
