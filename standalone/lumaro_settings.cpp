/*
 * Reads and writes the [Settings] and [Screens] sections of the settings file through IniFile and
 * IniWriter. readSettings starts from a default-built LumaroSettings and takes each key with that
 * default as its fallback, clamping the four screen numbers and checking colours and font size.
 * writeSettings builds the whole file in memory and saves it in one call.
 */
#include "standalone/lumaro_settings.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace lumaro {

namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kScreens = "Screens";

// Falls back to -1, so a missing key lands below 0 and takes def; 8454143 passes unchanged, while
// 16777216 (0x1000000) returns def.
WinColor readColor(const IniFile& ini, const char* key, WinColor def) {
  // Read wide so that 4294967295 or -16777201 (a system colour of the old
  // platform) is seen as out of range rather than as a wrapped number.
  int v = ini.readInteger(kSection, key, -1);
  if (v < 0 || v > 0xFFFFFF) return def;
  return static_cast<WinColor>(v);
}
}  // namespace

// Pins a read value into the range of the screen edits: -5 becomes 0 and 12000 becomes 9999.
int clampScreen(int v) { return std::clamp(v, kScreenMin, kScreenMax); }

LumaroSettings readSettings(const std::filesystem::path& iniPath) {
  IniFile ini(iniPath);
  // d only supplies the defaults each key falls back to.
  LumaroSettings d;
  LumaroSettings s;
  s.left = clampScreen(ini.readInteger(kSection, "SLeft", d.left));
  s.top = clampScreen(ini.readInteger(kSection, "STop", d.top));
  s.width = clampScreen(ini.readInteger(kSection, "SWidth", d.width));
  s.height = clampScreen(ini.readInteger(kSection, "SHeight", d.height));
  s.backColor = readColor(ini, "BColor", d.backColor);
  // Only the exact value 1 turns the border on; a missing key reads as 1, while 0, 2 or text turns
  // it off.
  s.showBorder = ini.readInteger(kSection, "ShowBorder", 1) == 1;
  s.font.name = ini.readString(kSection, "FName", d.font.name);
  int size = ini.readInteger(kSection, "FSize", d.font.size);
  s.font.size = size >= 1 ? size : d.font.size;
  // Italic, underline and strike-out are not read, so they stay false after a load.
  s.font.bold = ini.readInteger(kSection, "FBold", 1) == 1;
  s.fontColor = readColor(ini, "FColor", d.fontColor);
  s.displayFile = ini.readString(kSection, "DisplayFile", "");
  s.backgroundImage = ini.readString(kSection, "BackgroundImage", "");
  s.screen = ini.readString(kScreens, "Screen", "");
  s.fullScreen = ini.readInteger(kScreens, "FullScreen", 0) == 1;
  s.scaled = ini.readInteger(kScreens, "Scale", 0) == 1;
  return s;
}

bool writeSettings(const std::filesystem::path& iniPath, const LumaroSettings& s, std::string* error) {
  const BoardFont& f = s.font;
  // readSettings restores only the bold flag, so FBold is 1 only for plain bold; a bold italic
  // font is saved as 0.
  bool exactlyBold = f.bold && !f.italic && !f.underline && !f.strikeOut;
  IniWriter w;
  w.section(kSection);
  w.value("SLeft", s.left);
  w.value("STop", s.top);
  w.value("SWidth", s.width);
  w.value("SHeight", s.height);
  w.value("BColor", static_cast<int>(s.backColor));
  w.value("ShowBorder", s.showBorder ? 1 : 0);
  w.value("FName", f.name);
  w.value("FSize", f.size);
  w.value("FBold", exactlyBold ? 1 : 0);
  w.value("FColor", static_cast<int>(s.fontColor));
  w.value("DisplayFile", s.displayFile);
  w.value("BackgroundImage", s.backgroundImage);
  // Without a choice the file stays as it always was.
  if (!s.screen.empty() || s.fullScreen || s.scaled) {
    w.section(kScreens);
    w.value("Screen", s.screen);
    w.value("FullScreen", s.fullScreen ? 1 : 0);
    w.value("Scale", s.scaled ? 1 : 0);
  }
  // The result and any error text come straight from IniWriter::save.
  return w.save(iniPath, error);
}

}  // namespace lumaro
