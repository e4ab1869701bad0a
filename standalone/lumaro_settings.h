#pragma once
// Lumaro's own Resolution.ini, section [Settings].
#include <filesystem>
#include <string>

#include "standalone/lumaro_forms.h"

namespace lumaro {

struct LumaroSettings {
  int left = 801, top = 0, width = 800, height = 600;
  WinColor backColor = 8454143;
  bool showBorder = true;
  BoardFont font;
  WinColor fontColor = 255;
  std::string displayFile;
  std::string backgroundImage;
  // Section [Screens]: the board's screen, full screen and scale to fit.
  std::string screen;
  bool fullScreen = false;
  bool scaled = false;
};

// The screen-size edits take 0 to 9999.
constexpr int kScreenMin = 0;
constexpr int kScreenMax = 9999;
int clampScreen(int v);

// A missing or unreadable file gives the defaults; a value that is no number,
// a colour outside 0..0xFFFFFF or a font size below 1 gives that key's default.
LumaroSettings readSettings(const std::filesystem::path& iniPath);

// Replaces the file whole with exactly the twelve keys in their fixed order,
// and a [Screens] section only when a screen choice is made.
// On failure the old file stays as it was.
bool writeSettings(const std::filesystem::path& iniPath, const LumaroSettings& s, std::string* error = nullptr);

}  // namespace lumaro
