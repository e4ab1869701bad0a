/*
 * Holds the commentator window's controls and lays them out on a fixed 800 × 600 design: the next
 * diver across the top, rows of twelve points-needed and score boxes, a five-column results grid
 * in the middle, and the last diver with eleven numbered mark boxes at the bottom. The constructor
 * sets captions and visibility, then gives every box its design rectangle through DesignBox. The
 * five panels stack with no gaps: 0-80, 80-170, 170-456, 456-536 and 536-600. visitControls hands
 * each control and its name to a visitor, and passes the arrays through visitNumbered, panel by
 * panel in screen order.
 */
#pragma once
// The commentator window.
#include <array>

#include "core/controls.h"
#include "core/form_visit.h"

struct TCommentatorForm {
  // Only ResGrid gets this colour, in the constructor.
  static constexpr Color kGridColor = 10216405;
  // The rank boxes' captions; a box shows its caption before the rank.
  static constexpr const char* kCurrentRank = "C Rank:";
  static constexpr const char* kPreviousRank = "P Rank:";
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
    LRank1.text = CRank.text = kCurrentRank;
    LRank2.text = kPreviousRank;
    for (std::size_t i = 0; i < LScoreNum.size(); ++i)
      LScoreNum[i].text = i < 9 ? "#" + std::to_string(i + 1) : std::to_string(i + 1);
    UploadStatus.visible = false;
    UploadStatus.bounds = {0, 0, 16, 16};
    TestLabel.visible = false;
    FontSizeGrid.visible = false;
    ResGrid.color = kGridColor;
    ResGrid.gridLineWidth = 1;
    // Design geometry of the 800 x 600 window.
    constexpr int kBox = 34;
    DesignBox(LRound, {4, 4, 110, kBox});
    DesignBox(LDiverNum, {118, 4, 50, kBox});
    DesignBox(LDiver, {172, 4, 380, kBox});
    DesignBox(LRank1, {556, 4, 118, kBox});
    DesignBox(LRank2, {678, 4, 118, kBox});
    DesignBox(NationLabel, {4, 42, 90, kBox});
    DesignBox(LClub, {98, 42, 250, kBox});
    DesignBox(LDive, {352, 42, 90, kBox});
    DesignBox(LDD, {446, 42, 60, kBox});
    DesignBox(LDesc, {510, 42, 286, kBox});
    // The twelve columns step 59 from x=88 (57 wide plus a 2-pixel gap), so the twelfth ends at
    // 88+11*59+57=794.
    for (int i = 0; i < 12; ++i) {
      DesignBox(CPoints[static_cast<std::size_t>(i)], {88 + i * 59, 110, 57, 28});
      DesignBox(CScore[static_cast<std::size_t>(i)], {88 + i * 59, 140, 57, 28});
    }
    DesignBox(CDiverNum, {4, 460, 50, kBox});
    DesignBox(CDiver, {58, 460, 400, kBox});
    DesignBox(CRank, {462, 460, 150, kBox});
    DesignBox(NationLabel2, {4, 498, 90, kBox});
    DesignBox(CClub, {98, 498, 250, kBox});
    DesignBox(CDive, {352, 498, 90, kBox});
    DesignBox(CDD, {446, 498, 60, kBox});
    DesignBox(CDesc, {510, 498, 286, kBox});
    // The eleven mark boxes step 62 from x=4, so the eleventh ends at 4+10*62+58=682, before the
    // total box at 690.
    for (int i = 0; i < 11; ++i) {
      DesignBox(LScoreNum[static_cast<std::size_t>(i)], {4 + i * 62, 538, 58, 22});
      DesignBox(LScores[static_cast<std::size_t>(i)], {4 + i * 62, 562, 58, kBox});
    }
    DesignBox(LScore, {690, 562, 106, kBox});
    NationLabel.transparent = NationLabel2.transparent = true;
    for (Label& l : LScoreNum) {
      l.transparent = true;
      l.align = Align::Center;
    }
    // The grid's geometry is set only while its width is still 0.
    if (ResGrid.bounds.width == 0) {
      ResGrid.bounds = {2, 172, 796, 282};
      ResGrid.defaultRowHeight = 28;
      // rest = 796 − (15+90+92+110) + 8 = 797 − 307 − 1... precisely 796 − 307 + 8 = 497, the
      // width of the name column.
      int rest = ResGrid.bounds.width - (15 + 90 + 92 + 110) + 8;
      ResGrid.colWidths = {15, 90, rest, 92, 110};
    }
    PanelTop.bounds = {0, 0, 800, 80};
    PanelTopLower.bounds = {0, 80, 800, 90};
    PanelMain.bounds = {0, 170, 800, 286};
    PanelBottom.bounds = {0, 456, 800, 80};
    PanelBottomLower.bounds = {0, 536, 800, 64};
  }

  // F is the form type, which may be const; v is called as v(name, control) once for each control,
  // in the order written here.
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
    // The array is passed under the prefix "LScore", the same name the single LScore label gets on
    // the next line.
    visitNumbered(v, "LScore", f.LScores);
    v("LScore", f.LScore);
  }
};
