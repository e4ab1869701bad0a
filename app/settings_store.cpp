#include "settings_store.h"

#include "competitors_store.h"
#include "cp1252.h"
#include "ini_file.h"
#include "main_form.h"

namespace {

constexpr const char* S = "Settings";
constexpr const char* kTitlePlaceholder = "Options | Edit | Event Title";
constexpr const char* kSyncDefault = "\\\\192.168.1.100\\c";

bool TrueText(const std::string& v) { return cp1252::equalsIgnoreCase(v, "True"); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A colour from the file, or the default when it is no 24-bit colour.
Color ReadColor(const IniFile& ini, const char* key, Color def) {
  int v = ini.readInteger(S, key, def);
  return v >= 0 && v <= 0xFFFFFF ? v : def;
}

int ReadSize(const IniFile& ini, const char* key, int def) {
  int v = ini.readInteger(S, key, def);
  return v >= 1 && v <= 500 ? v : def;
}

void ReadSpin(const IniFile& ini, const char* key, SpinEdit& spin) {
  spin.value = std::clamp(ini.readInteger(S, key, spin.value), spin.minValue, spin.maxValue);
}

// Bold is stored as 1 only when the style is exactly bold.
int ExactlyBold(const Font& f) { return f.bold && !f.italic && !f.underline && !f.strikeOut ? 1 : 0; }

}  // namespace

void ReadSettings(TMainForm& m, const IniFile& ini) {
  m.bounds.left = ini.readInteger(S, "MainLeft", 20);
  m.bounds.top = ini.readInteger(S, "MainTop", 20);
  WindowPositions& p = m.Positions;
  WindowPositions::visitControls(p, [&](std::string_view name, SpinEdit& spin) {
    if (name.starts_with("Video") && !m.VideoScreenAvailable) return;
    ReadSpin(ini, std::string(name).c_str(), spin);
  });
  // The commentator window is always 800 x 600, whatever is stored.
  p.CWidth.value = 800;
  p.CHeight.value = 600;

  DisplayStyles& st = m.Styles;
  st.spectatorColor = ReadColor(ini, "BColor", kLightYellow);
  st.videoColor = ReadColor(ini, "VBColor", kLightYellow);
  st.spectatorFont.name = ini.readString(S, "FName", "Arial");
  st.spectatorFont.size = ReadSize(ini, "FSize", 18);
  st.numberBoardLabelFont.name = ini.readString(S, "NName", "Arial");
  st.numberBoardLineFont.name = ini.readString(S, "SName", "Courier New");
  st.countdownFont.name = ini.readString(S, "CountName", "Arial");
  st.videoFont.size = ReadSize(ini, "VFSize", 16);
  st.videoFont.name = ini.readString(S, "VFName", "Arial");
  st.numberBoardLabelFont.size = ReadSize(ini, "NSize", 18);
  st.numberBoardLineFont.size = ReadSize(ini, "SSize", 12);
  st.countdownFont.size = ReadSize(ini, "CountSize", 18);
  st.commentatorColor = ReadColor(ini, "CBColor", kLightYellow);
  st.numberBoardColor = ReadColor(ini, "NBColor", kLightYellow);
  st.countdownColor = ReadColor(ini, "CountColor", kLightYellow);
  st.commentatorFont.name = ini.readString(S, "CFName", "Arial");
  st.commentatorFont.size = ReadSize(ini, "CFSize", 16);
  m.CreateStandingstxt1.checked = TrueText(ini.readString(S, "Output", "False"));
  m.MastersMode.checked = ini.readString(S, "Masters", "0") == "1";
  m.UseFlash.checked = TrueText(ini.readString(S, "Flash", "False"));
  st.backgroundImage = ini.readString(S, "BackgroundImage", "");
  int mode = ini.readInteger(S, "ResMode", 0);
  m.ResMode = mode == 1 ? Synchro : mode == 2 ? Trampoline : Diving;
  st.spectatorFont.bold = ini.readInteger(S, "FBold", 1) == 1;
  st.spectatorFont.color = ReadColor(ini, "FColor", 255);
  st.videoFont.bold = ini.readInteger(S, "VFBold", 1) == 1;
  st.videoFont.color = ReadColor(ini, "VFColor", 16777215);
  st.numberBoardLabelFont.bold = ini.readInteger(S, "NBold", 1) == 1;
  st.numberBoardLineFont.bold = ini.readInteger(S, "SBold", 1) == 1;
  st.numberBoardLineFont.color = ReadColor(ini, "SColor", 0);
  st.numberBoardLabelFont.color = ReadColor(ini, "NColor", 255);
  st.commentatorFont.bold = ini.readInteger(S, "CFBold", 0) == 1;
  st.countdownFont.bold = ini.readInteger(S, "CBold", 1) == 1;
  st.countdownFont.color = ReadColor(ini, "CFColor", 0);

  std::string display = ini.readString(S, "DisplayFile", "");
  m.DisplayFile.text = display.empty() ? (m.WorkingFolder() / "Standing.txt").string() : display;
  m.DisplayFile2.text = ini.readString(S, "DisplayFile2", "");
  m.DisplayFile3.text = ini.readString(S, "DisplayFile3", "");
  int language = ini.readInteger(S, "Language", 0);
  m.Language = language >= 0 && language <= 2 ? language : 0;
  int tab = ini.readInteger(S, "Lastpage", 0);
  m.OutputControl.index = tab >= 0 && tab <= 7 ? tab : 0;
  m.UseCountryMode.checked = TrueText(ini.readString(S, "CountryMode", "True"));

  m.ManualJudges.checked = ini.readInteger("Judges", "Manual", 0) == 1;
  for (std::size_t n = 0; n < m.Judge.size(); ++n) {
    m.Judge[n].text = ini.readString("Judges", "JD" + std::to_string(n + 1), "CAN");
    m.Judge[n].enabled = m.ManualJudges.checked;
  }
}

IniWriter BuildSettings(const TMainForm& m, const IniFile& current) {
  IniWriter w;
  auto keep = [&](const char* section, const std::string& key, const std::string& def) {
    w.value(key, current.readString(section, key, def));
  };

  w.section("Sponsor");
  keep("Sponsor", "RemoteLocation", "");
  keep("Sponsor", "RemoteLocation2", "");
  w.value("SponsorMode", m.SponsorMode);
  w.value("Update", m.OutputControl.index);

  w.section("Heading");
  keep("Heading", "Line1", "Meet Name");
  keep("Heading", "Line2", "Location");
  keep("Heading", "Line3", "Meet Dates");
  keep("Heading", "Line4", "Quorvane (QVN) Inc.");

  w.section(S);
  w.value("MainLeft", m.bounds.left);
  w.value("MainTop", m.bounds.top);
  const WindowPositions& p = m.Positions;
  for (auto [key, spin] : {std::pair{"SLeft", &p.SLeft}, {"STop", &p.STop}, {"SWidth", &p.SWidth},
                           {"SHeight", &p.SHeight}, {"CLeft", &p.CLeft}, {"CTop", &p.CTop}, {"CFLeft", &p.CFLeft},
                           {"CFTop", &p.CFTop}, {"CWidth", &p.CWidth}, {"CHeight", &p.CHeight},
                           {"SpLeft", &p.SpLeft}, {"SpTop", &p.SpTop}, {"SpWidth", &p.SpWidth},
                           {"SpHeight", &p.SpHeight}, {"NumLeft", &p.NumLeft}, {"NumTop", &p.NumTop},
                           {"NumWidth", &p.NumWidth}, {"NumHeight", &p.NumHeight}})
    w.value(key, spin->value);
  if (m.VideoScreenAvailable) {
    w.value("VideoLeft", p.VideoLeft.value);
    w.value("VideoTop", p.VideoTop.value);
    w.value("VideoWidth", p.VideoWidth.value);
    w.value("VideoHeight", p.VideoHeight.value);
  }
  w.value("CountLeft", p.CountLeft.value);
  w.value("CountTop", p.CountTop.value);
  w.value("CountWidth", p.CountWidth.value);
  w.value("CountHeight", p.CountHeight.value);
  w.value("CountHour", m.CountHour);
  w.value("CountMinute", m.CountMinute);

  const DisplayStyles& st = m.Styles;
  w.value("BColor", st.spectatorColor);
  w.value("VBColor", st.videoColor);
  w.value("FName", st.spectatorFont.name);
  w.value("FSize", st.spectatorFont.size);
  w.value("NName", st.numberBoardLabelFont.name);
  w.value("SName", st.numberBoardLineFont.name);
  w.value("CountName", st.countdownFont.name);
  w.value("VFSize", st.videoFont.size);
  w.value("VFName", st.videoFont.name);
  w.value("NSize", st.numberBoardLabelFont.size);
  w.value("SSize", st.numberBoardLineFont.size);
  w.value("CountSize", st.countdownFont.size);
  w.value("CBColor", st.commentatorColor);
  w.value("NBColor", st.numberBoardColor);
  w.value("CountColor", st.countdownColor);
  w.value("CFName", st.commentatorFont.name);
  w.value("CFSize", st.commentatorFont.size);
  keep(S, "OutputMode", "1");
  w.value("Output", TrueFalse(m.CreateStandingstxt1.checked));
  w.value("Masters", m.MastersMode.checked ? "1" : "0");
  w.value("Flash", TrueFalse(m.UseFlash.checked));
  keep(S, "WebCounter", "1");
  keep(S, "TimeZone", "-4");
  keep(S, "Sync", kSyncDefault);
  w.value("BackgroundImage", st.backgroundImage);
  w.value("ResMode", static_cast<int>(m.ResMode));
  w.value("FBold", ExactlyBold(st.spectatorFont));
  w.value("FColor", st.spectatorFont.color);
  w.value("VFBold", ExactlyBold(st.videoFont));
  w.value("VFColor", st.videoFont.color);
  w.value("NBold", ExactlyBold(st.numberBoardLabelFont));
  w.value("SBold", ExactlyBold(st.numberBoardLineFont));
  w.value("SColor", st.numberBoardLineFont.color);
  w.value("NColor", st.numberBoardLabelFont.color);
  w.value("CFBold", ExactlyBold(st.commentatorFont));
  w.value("CBold", ExactlyBold(st.countdownFont));
  w.value("CFColor", st.countdownFont.color);
  w.value("DisplayFile", m.DisplayFile.text);
  w.value("DisplayFile2", m.DisplayFile2.text);
  w.value("DisplayFile3", m.DisplayFile3.text);
  keep(S, "QVNRKTFile", "C:\\Program Files\\QVN RKT\\WLBTarnvale.exe");
  keep(S, "VideoFile", m.VideoScreenAvailable ? "C:\\Program Files\\QVN RKT\\Update.xml" : "");
  keep(S, "SponsorFile", "");
  w.value("SponsorFile2", "");
  w.value("Language", m.Language);
  w.value("Lastpage", m.OutputControl.index);
  w.value("CountryMode", TrueFalse(m.UseCountryMode.checked));
  keep(S, "TimeTable", "");
  keep(S, "ShowLiveAB", "0");

  w.section("Web");
  keep("Web", "Host", "");
  w.section("Promo");
  w.value("Line1", "");
  AppendCompetitors(m.Competitors, w);

  w.section("Phase");
  keep("Phase", "Current", "");
  for (const std::string& key : current.keyNames("Phase"))
    if (!cp1252::equalsIgnoreCase(key, "Current")) keep("Phase", key, "u");

  w.section("Judges");
  w.value("Manual", m.ManualJudges.checked ? 1 : 0);
  for (std::size_t n = 0; n < m.Judge.size(); ++n) w.value("JD" + std::to_string(n + 1), m.Judge[n].text);

  w.section("Synchro");
  for (int n = 1; n <= 4; ++n) keep("Synchro", "Line" + std::to_string(n), kTitlePlaceholder);
  const char* labels[] = {"Start List", "Results", "Routine", "Judges Scores"};
  for (int n = 1; n <= 4; ++n) keep("Synchro", "Label" + std::to_string(n), labels[n - 1]);
  keep("Synchro", "AutoResults", "False");
  return w;
}

bool WriteSettings(const TMainForm& m, std::string* error) {
  std::filesystem::path file = m.WorkingFolder() / "Resolution.ini";
  IniFile current(file);
  return BuildSettings(m, current).save(file, error);
}

void RestoreDefaults(TMainForm& m) {
  WindowPositions& p = m.Positions;
  DisplayStyles& st = m.Styles;
  auto spectatorPlace = [&] {
    p.SLeft.value = 801;
    p.STop.value = 0;
    p.SWidth.value = 800;
    p.SHeight.value = 600;
  };
  switch (m.OutputControl.index) {
    case SpectatorTab:
      spectatorPlace();
      st.spectatorFont = Font{"Arial", 18, true, false, false, false, rgb(255, 0, 0)};
      st.spectatorColor = kLightYellow;
      break;
    case CommentatorTab:
      p.CLeft.value = p.CTop.value = 0;
      st.commentatorFont = Font{"Arial", 16, false, false, false, false, clBlack};
      st.commentatorColor = clWhite;
      break;
    case FinalsTab: p.CFLeft.value = p.CFTop.value = 0; break;
    case NumberBoardTab:
      // The number board tab resets the spectator window, as it always has.
      spectatorPlace();
      st.spectatorFont = Font{"Arial", 48, true, false, false, false, rgb(255, 0, 0)};
      st.numberBoardColor = kLightYellow;
      break;
    default: return;
  }
  m.LayoutRefresh();
}
