/*
 * Holds the synchro spectator window's state as plain data: visibility, bounds, panels, labels and
 * a results grid, with visitControls handing each control and its name to a visitor.
 */
#pragma once
// The synchro spectator window.
#include "controls.h"

struct TSynchroForm {
  bool visible = false;
  Bounds bounds{801, 0, 800, 600};
  Panel PanelMain, TopPanel, ResultsPanel, PromoPanel;
  Label CDiver, PDiver, LMarks;
  StringGrid ResGrid{13, 2};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelMain", f.PanelMain);
    v("TopPanel", f.TopPanel);
    v("ResultsPanel", f.ResultsPanel);
    v("PromoPanel", f.PromoPanel);
    v("CDiver", f.CDiver);
    v("PDiver", f.PDiver);
    v("LMarks", f.LMarks);
    v("ResGrid", f.ResGrid);
  }
};
