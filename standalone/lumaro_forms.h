#pragma once
// The two Lumaro windows as plain data. The handlers in LumaroApp write them;
// the widgets in windows/ only draw them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumaro {

// A colour as the settings file stores it: 0x00BBGGRR.
using WinColor = std::uint32_t;

constexpr int winRed(WinColor c) { return static_cast<int>(c & 0xFF); }
constexpr int winGreen(WinColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int winBlue(WinColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr WinColor winColor(int r, int g, int b) {
  return static_cast<WinColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct BoardFont {
  std::string name = "Arial";  // cp1252 bytes
  int size = 18;               // points
  bool bold = true;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const BoardFont&) const = default;
};

struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

constexpr int kBoardRows = 12;

struct ScbGridData {
  std::array<std::string, kBoardRows> cells{};  // cp1252 bytes
  int colWidth = 0;
  int defaultRowHeight = 0;
  bool border = false;
};

// The borderless board window.
struct TResultsForm {
  bool visible = false;
  Bounds bounds;
  WinColor color = 0;
  BoardFont font;
  WinColor fontColor = 0;
  ScbGridData ScbGrid;
  // Path of the bitmap drawn behind the rows; empty when none is loaded.
  std::string backgroundImage;
  // The screen it stands on (empty: where Left and Top say), full screen,
  // and the board drawn scaled from its typed size to the window.
  std::string screen;
  bool fullScreen = false;
  bool scaled = false;
};

// The operator window.
struct TSCBForm {
  std::string caption;
  std::string XMLFile;                // the watched file, cp1252 bytes
  std::vector<std::string> MainMemo;  // last loaded content
  int ScreenLeft = 0, ScreenTop = 0, ScreenWidth = 0, ScreenHeight = 0;
  bool ScbBorder = true;
  std::string Screen;  // the "Screen" drop-down: a screen's name, or empty for "Position as typed"
  bool FullScreen = false;
  bool ScaleToFit = false;
  bool ResultsButton = false;  // the switch: on = "Open"
  std::string status;          // the status label

  const char* switchText() const { return ResultsButton ? "Open" : "Closed"; }
};

}  // namespace lumaro
