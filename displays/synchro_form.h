#pragma once
// The synchro spectator window.
#include "core/controls.h"

struct TSynchroForm {
  bool visible = false;
  Bounds bounds{801, 0, 800, 600};
  Panel PanelMain, TopPanel, ResultsPanel, PromoPanel;
  Label CDiver, PDiver, LMarks;
  // Column 12 holds the key of the team to highlight.
  StringGrid ResGrid{13, 2};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelMain", f.PanelMain);
    v("TopPanel", f.TopPanel);
    v("CDiver", f.CDiver);
    v("ResGrid", f.ResGrid);
    v("ResultsPanel", f.ResultsPanel);
    v("PDiver", f.PDiver);
    v("PromoPanel", f.PromoPanel);
    v("LMarks", f.LMarks);
  }
};
