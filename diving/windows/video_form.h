/*
 * Holds the video scoreboard window's state as plain data: visibility, bounds, panels, labels, a
 * tab control, a results grid, and eleven judge pictures with eleven score labels. The constructor
 * sets the Points caption and label alignments; visitControls hands each control to a visitor by
 * name, the two arrays through visitNumbered.
 */
#pragma once
// The video scoreboard window.
#include <array>

#include "controls.h"
#include "form_visit.h"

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
  }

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
