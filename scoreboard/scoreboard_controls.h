#pragma once
// The operator window's controls for the two scoreboard links.
#include "controls.h"

struct ScoreboardControls {
  // Menu "Scoreboard".
  Button SerialPortConnection1{"Serial Port Configuration"};
  Button TurnScoreboardOn1{"Connect Scoreboard"};
  Button Help2{"Help"};
  // Number-board page controls on the "FINA Scoreboard" output page.
  Button ClearScb{"&Clear"};
  // Shown in diving mode only; never saved, so every run starts unticked.
  CheckBox UseScoreboard{"Use QVN PYO Scoreboard  Interface"};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("SerialPortConnection1", f.SerialPortConnection1);
    v("TurnScoreboardOn1", f.TurnScoreboardOn1);
    v("Help2", f.Help2);
    v("ClearScb", f.ClearScb);
    v("UseScoreboard", f.UseScoreboard);
  }
};
