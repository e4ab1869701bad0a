#pragma once
// The commentator window.
#include "controls.h"

struct TCommentatorForm {
  bool visible = false;
  Bounds bounds{0, 0, 800, 600};
  StringGrid ResGrid{5, 2};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("ResGrid", f.ResGrid);
  }
};
