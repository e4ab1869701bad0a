#pragma once
// The operator window's controls for the serial scoreboard. (The option
// `UseScoreboard` of the controller link is the operator window's own check box.)
#include "core/controls.h"

struct ScoreboardControls {
  // Menu "Scoreboard".
  Button SerialPortConnection1{"Serial Port Configuration"};
  Button TurnScoreboardOn1{"Connect Scoreboard"};
  Button Help2{"Help"};
  // Number-board page controls on the "FINA Scoreboard" output page.
  Button ClearScb{"&Clear"};

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("SerialPortConnection1", f.SerialPortConnection1);
    v("TurnScoreboardOn1", f.TurnScoreboardOn1);
    v("Help2", f.Help2);
    v("ClearScb", f.ClearScb);
  }
};
