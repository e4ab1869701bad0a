/*
 * Holds the sponsor window: a white panel with the caption "file not found", and a picture.
 * visitControls passes both to a visitor with their names.
 */
#pragma once
// The sponsor window: one centred picture.
#include "core/controls.h"

struct TSponsorForm {
  bool visible = false;
  Bounds bounds{0, 0, 800, 600};
  Panel SponsorPanel;
  Picture SponsorImage;

  TSponsorForm() {
    SponsorPanel.caption = "file not found";
    SponsorPanel.color = clWhite;
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("SponsorPanel", f.SponsorPanel);
    v("SponsorImage", f.SponsorImage);
  }
};
