/*
 * Holds the spectator window, which starts visible at x 801, just right of the 800-wide
 * commentator window at x 0, with its panels, diver and dive labels, marks, score and result grid
 * named for a visitor.
 */
#pragma once
// The spectator window.
#include "controls.h"

struct TScreenForm {
  bool visible = true;
  Bounds bounds{801, 0, 800, 600};
  Panel PanelMain, Panel1, Panel2, Panel3, Panel4;
  Label LRound, LDiver, LRank, LDive, LDD, LDesc, LMarks, LScore, LYettoDive, LRankNote;
  StringGrid ResGrid{5, 2};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelMain", f.PanelMain);
    v("Panel1", f.Panel1);
    v("Panel2", f.Panel2);
    v("Panel3", f.Panel3);
    v("Panel4", f.Panel4);
    v("LRound", f.LRound);
    v("LDiver", f.LDiver);
    v("LRank", f.LRank);
    v("LDive", f.LDive);
    v("LDD", f.LDD);
    v("LDesc", f.LDesc);
    v("LMarks", f.LMarks);
    v("LScore", f.LScore);
    v("LYettoDive", f.LYettoDive);
    v("LRankNote", f.LRankNote);
    v("ResGrid", f.ResGrid);
  }
};
