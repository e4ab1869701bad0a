/*
 * Holds the spectator window's controls, which is visible by default at x=801. Four panels carry
 * the round, diver, dive, marks and legend labels above and below the results grid. The
 * constructor gives each label its place in its panel row: left labels at their own width, fill
 * labels taking the rest, right labels at the end. visitControls hands each control and its name
 * to a visitor, with each panel just before its labels.
 */
#pragma once
// The spectator window.
#include "core/controls.h"

struct TScreenForm {
  bool visible = true;
  Bounds bounds{801, 0, 800, 600};
  Panel PanelMain;
  Panel Panel2, Panel1, Panel3, Panel4;
  Label LRound, LDiver, LRank;  // Panel2
  Label LDive, LDD, LDesc;      // Panel1
  Label LMarks, LScore;         // Panel3
  Label LYettoDive, LRankNote;  // Panel4
  StringGrid ResGrid{5, 2};

  TScreenForm() {
    // FillLabelWidth reads these alignments: only the Fill labels get the width the others leave.
    LRound.align = LDive.align = LDD.align = Align::Left;
    LDiver.align = LDesc.align = LMarks.align = LYettoDive.align = Align::Fill;
    LRank.align = LScore.align = LRankNote.align = Align::Right;
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelMain", f.PanelMain);
    v("Panel2", f.Panel2);
    v("LRound", f.LRound);
    v("LDiver", f.LDiver);
    v("LRank", f.LRank);
    v("Panel1", f.Panel1);
    v("LDive", f.LDive);
    v("LDD", f.LDD);
    v("LDesc", f.LDesc);
    v("ResGrid", f.ResGrid);
    v("Panel3", f.Panel3);
    v("LMarks", f.LMarks);
    v("LScore", f.LScore);
    v("Panel4", f.Panel4);
    v("LYettoDive", f.LYettoDive);
    v("LRankNote", f.LRankNote);
  }
};
