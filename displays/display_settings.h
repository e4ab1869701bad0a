#pragma once
// What the operator sets for the display windows on the output tabs: where
// each window sits and how it looks.
#include <string>

#include "core/controls.h"

constexpr Color kLightYellow = 8454143;  // RGB 255,255,128
// The video wall's default: white results on navy, navy labels on white bands.
constexpr Color kNavy = 8388608;  // RGB 0,0,128

struct DisplayStyles {
  Color spectatorColor = kLightYellow;
  Font spectatorFont{"Arial", 18, true, false, false, false, rgb(255, 0, 0)};
  Color commentatorColor = kLightYellow;
  Font commentatorFont{"Arial", 16, false, false, false, false, clBlack};
  Color numberBoardColor = kLightYellow;
  Font numberBoardLabelFont{"Arial", 18, true, false, false, false, rgb(255, 0, 0)};
  Font numberBoardLineFont{"Courier New", 12, true, false, false, false, clBlack};
  Color countdownColor = kLightYellow;
  Font countdownFont{"Arial", 18, true, false, false, false, clBlack};
  Color videoColor = kNavy;
  Font videoFont{"Arial", 16, true, false, false, false, clWhite};
  std::string backgroundImage;
};

// The largest window side the toolkits and graphics cards take; a video wall
// of three 4K screens is 11520 pixels wide.
constexpr int kMaxWindowSide = 16384;
constexpr SpinEdit Side(int value) { return SpinEdit{value, -10000, kMaxWindowSide}; }

// The 22 position and size edits of the output tabs, and the video window's.
struct WindowPositions {
  SpinEdit SLeft{801}, STop{0}, SWidth = Side(800), SHeight = Side(600);
  SpinEdit CLeft{0}, CTop{0}, CWidth = Side(800), CHeight = Side(600);
  SpinEdit CFLeft{0}, CFTop{0};
  SpinEdit NumLeft{0}, NumTop{0}, NumWidth = Side(800), NumHeight = Side(600);
  SpinEdit CountLeft{0}, CountTop{0}, CountWidth = Side(800), CountHeight = Side(600);
  SpinEdit SpLeft{0}, SpTop{0}, SpWidth = Side(800), SpHeight = Side(600);
  SpinEdit VideoLeft{0}, VideoTop{0}, VideoWidth = Side(1024), VideoHeight = Side(768);

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("SLeft", f.SLeft);
    v("STop", f.STop);
    v("SWidth", f.SWidth);
    v("SHeight", f.SHeight);
    v("CLeft", f.CLeft);
    v("CTop", f.CTop);
    v("CWidth", f.CWidth);
    v("CHeight", f.CHeight);
    v("CFLeft", f.CFLeft);
    v("CFTop", f.CFTop);
    v("NumLeft", f.NumLeft);
    v("NumTop", f.NumTop);
    v("NumWidth", f.NumWidth);
    v("NumHeight", f.NumHeight);
    v("CountLeft", f.CountLeft);
    v("CountTop", f.CountTop);
    v("CountWidth", f.CountWidth);
    v("CountHeight", f.CountHeight);
    v("SpLeft", f.SpLeft);
    v("SpTop", f.SpTop);
    v("SpWidth", f.SpWidth);
    v("SpHeight", f.SpHeight);
    v("VideoLeft", f.VideoLeft);
    v("VideoTop", f.VideoTop);
    v("VideoWidth", f.VideoWidth);
    v("VideoHeight", f.VideoHeight);
  }
};
