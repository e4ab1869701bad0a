/*
 * Shows eight large centred labels that start as "88:88:88", two digits to each field with colons
 * between; visitControls passes the panel and then the labels, through visitNumbered.
 */
#pragma once
// The countdown window: eight large digit fields "88:88:88".
#include <array>

#include "core/controls.h"
#include "core/form_visit.h"

struct TCountDownForm {
  bool visible = false;
  Bounds bounds{0, 0, 800, 600};
  Panel PanelMain;
  std::array<Label, 8> LCount;

  TCountDownForm() {
    // Indices 2 and 5 hold the colons.
    const char* digits[8] = {"8", "8", ":", "8", "8", ":", "8", "8"};
    for (std::size_t i = 0; i < LCount.size(); ++i) {
      LCount[i].text = digits[i];
      LCount[i].align = Align::Center;
    }
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("PanelMain", f.PanelMain);
    visitNumbered(v, "LCount", f.LCount);
  }
};
