/*
 * Holds the video scoreboard's controls: two label rows in the top panel, a results grid, and a
 * bottom row of eleven judge pictures and marks plus the total. The constructor fills in design
 * defaults. visitControls hands each control, with its name, to a visitor, which the layout code
 * uses to style the whole form.
 */
#pragma once
// The video scoreboard window.
#include <array>

#include "core/controls.h"
#include "core/form_visit.h"

struct TVideoForm {
  bool visible = false;
  Bounds bounds{0, 0, 1024, 768};
  Panel PanelTop, Panel2, Panel1, PanelMain, PanelBottom;
  Label LRound, LDiver, LRank;  // Panel2
  Label LDive, LDD, LDesc;      // Panel1
  TabControl VideoNotebook;     // page 0 "Results", page 1 "Video"
  StringGrid ResGrid{5, 2};
  std::array<Picture, 11> VJudge;
  std::array<Label, 11> VScore;
  Label LabelScore, Score;

  TVideoForm() {
    LabelScore.text = "Points";
    LRound.align = LDive.align = LDD.align = Align::Left;
    LDiver.align = LDesc.align = Align::Fill;
    LRank.align = Align::Right;
    // Design sizes of the judge row; the layout spreads it across the window.
    if (PanelBottom.bounds.height == 0) PanelBottom.bounds.height = 110;
    for (std::size_t i = 0; i < VScore.size(); ++i) {
      // Only sizes still zero are set, so left positions stay as they are. Tops 6 and 60 lie
      // within the 110-pixel bottom panel, because the painter offsets them by that panel's
      // corner.
      if (VScore[i].bounds.width == 0) VScore[i].bounds = {VScore[i].bounds.left, 60, 64, 44};
      if (VJudge[i].bounds.width == 0) VJudge[i].bounds = {VJudge[i].bounds.left, 6, 50, 50};
      VScore[i].align = Align::Center;
    }
    if (LabelScore.bounds.width == 0) LabelScore.bounds = {LabelScore.bounds.left, 6, 120, 50};
    if (Score.bounds.width == 0) Score.bounds = {Score.bounds.left, 60, 120, 44};
    LabelScore.align = Score.align = Align::Center;
  }

  // The two arrays go through visitNumbered under the names VJudge and VScore.
  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelTop", f.PanelTop);
    v("Panel2", f.Panel2);
    v("LRound", f.LRound);
    v("LDiver", f.LDiver);
    v("LRank", f.LRank);
    v("Panel1", f.Panel1);
    v("LDive", f.LDive);
    v("LDD", f.LDD);
    v("LDesc", f.LDesc);
    v("PanelMain", f.PanelMain);
    v("VideoNotebook", f.VideoNotebook);
    v("ResGrid", f.ResGrid);
    v("PanelBottom", f.PanelBottom);
    visitNumbered(v, "VJudge", f.VJudge);
    visitNumbered(v, "VScore", f.VScore);
    v("LabelScore", f.LabelScore);
    v("Score", f.Score);
  }
};
