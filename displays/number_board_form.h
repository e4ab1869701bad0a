#pragma once
// The number board: a diving page with three big labels, and the 12-line
// text board that every sport fills.
#include <array>
#include <string>

#include "core/controls.h"
#include "core/form_visit.h"

struct TNumberBoardForm {
  static constexpr int kLines = 12;
  static constexpr int kWidth = 32;
  enum Page { DivingPage = 0, SynchroPage = 1 };

  bool visible = false;
  Bounds bounds{0, 0, 800, 600};
  TabControl Notebook;
  // page "Diving"
  Label LDiver, LDive, LHeight;
  StringGrid FontSizeGrid{1, 1};
  // page "Synchro": line k of the board is Label(k + 1)
  Panel SynchroBackground;
  std::array<Label, kLines> Lines;
  StringGrid SynGrid{7, 2};
  StringGrid SynTeamGrid{4, 2};

  TNumberBoardForm() {
    LDiver.align = LDive.align = LHeight.align = Align::Center;
    FontSizeGrid.visible = SynGrid.visible = SynTeamGrid.visible = false;
  }

  const std::string& Line(int k) const { return Lines[static_cast<std::size_t>(k)].text; }
  void SetLine(int k, std::string text) {
    if (k >= 0 && k < kLines) Lines[static_cast<std::size_t>(k)].text = std::move(text);
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("Notebook", f.Notebook);
    v("LDiver", f.LDiver);
    v("LDive", f.LDive);
    v("LHeight", f.LHeight);
    v("SynchroBackground", f.SynchroBackground);
    visitNumbered(v, "Label", f.Lines);
    v("SynGrid", f.SynGrid);
    v("SynTeamGrid", f.SynTeamGrid);
  }
};
