/*
 * Describes every key of Resolution.ini in one table of SettingKey entries, each giving a section,
 * a key, a kind, a default and accessor lambdas that reach into Tavolux. Reading at start-up,
 * writing at shutdown and setting a key from the command line all walk this same table, so the
 * order in BuildTable is the order of the written file. The kind decides how a value is parsed,
 * range-checked and formatted. The table is built once, on the first call to SettingsTable.
 */
#include "app/settings_table.h"

#include <algorithm>
#include <optional>

#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "core/text_ops.h"
#include "data/competitors_store.h"
#include "mqtt/mqtt_password.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace {

// With kScreens, the only section whose keys SetSettingsKey lets the command line set.
constexpr const char* S = "Settings";
constexpr const char* kScreens = "Screens";
constexpr const char* kTitlePlaceholder = "Options | Edit | Event Title";

// No accessor: Read does nothing with it and the writer copies the file's current value, or def
// when the key is missing.
SettingKey Kept(const char* section, const char* key, const char* def) { return {section, key, KeyKind::Kept, def}; }

// min and max are checked only for the Number kind; a stored value outside them is replaced by
// def, and a typed one is refused.
SettingKey Number(const char* key, const char* def, std::function<int&(Tavolux&)> at, int min = INT_MIN,
                  int max = INT_MAX) {
  SettingKey k{S, key, KeyKind::Number, def, min, max};
  k.number = std::move(at);
  return k;
}

// State of the run that is stored for the record but not read back.
SettingKey Stored(const char* section, const char* key, std::function<int&(Tavolux&)> at) {
  SettingKey k{section, key, KeyKind::Number};
  k.number = std::move(at);
  k.read = false;
  return k;
}

// No def: the range is the SpinEdit's own minValue and maxValue, and a missing key leaves its
// current value.
SettingKey Spin(const char* key, SpinEdit WindowPositions::*member) {
  SettingKey k{S, key, KeyKind::Spin};
  k.spin = [member](Tavolux& a) -> SpinEdit& { return a.Form.Positions.*member; };
  return k;
}

// Neither read nor written while no video screen is available.
SettingKey VideoSpin(const char* key, SpinEdit WindowPositions::*member) {
  SettingKey k = Spin(key, member);
  k.present = [](const Tavolux& a) { return a.State.VideoScreenAvailable; };
  return k;
}

// InRange accepts 0 to 0xFFFFFF for this kind, whatever min and max say.
SettingKey Colour(const char* key, const char* def, std::function<int&(Tavolux&)> at) {
  SettingKey k{S, key, KeyKind::Colour, def};
  k.number = std::move(at);
  return k;
}

// InRange accepts sizes 1 to 500 for this kind.
SettingKey FontSize(const char* key, const char* def, Font DisplayStyles::*font) {
  SettingKey k{S, key, KeyKind::FontSize, def};
  k.number = [font](Tavolux& a) -> int& { return (a.Form.Styles.*font).size; };
  return k;
}

SettingKey FontName(const char* key, const char* def, Font DisplayStyles::*font) {
  SettingKey k{S, key, KeyKind::Text, def};
  k.text = [font](Tavolux& a) -> std::string& { return (a.Form.Styles.*font).name; };
  return k;
}

SettingKey FontColour(const char* key, const char* def, Font DisplayStyles::*font) {
  return Colour(key, def, [font](Tavolux& a) -> int& { return (a.Form.Styles.*font).color; });
}

SettingKey BackColour(const char* key, Color DisplayStyles::*colour, const char* def = "8454143") {
  return Colour(key, def, [colour](Tavolux& a) -> int& { return a.Form.Styles.*colour; });
}

// Reading sets only the bold flag of the font; writing stores ExactlyBold, so a bold italic font
// is saved as 0.
SettingKey Bold(const char* key, const char* def, Font DisplayStyles::*font) {
  SettingKey k{S, key, KeyKind::Bold, def};
  k.font = [font](Tavolux& a) -> Font& { return a.Form.Styles.*font; };
  return k;
}

// The kind chooses the text form, True/False or 1/0, in which the check box is written.
SettingKey Flag(const char* section, const char* key, KeyKind kind, const char* def, CheckBox TMainForm::*box) {
  SettingKey k{section, key, kind, def};
  k.flag = [box](Tavolux& a) -> bool& { return (a.Form.*box).checked; };
  return k;
}

SettingKey Text(const char* section, const char* key, const char* def, std::function<std::string&(Tavolux&)> at) {
  SettingKey k{section, key, KeyKind::Text, def};
  k.text = std::move(at);
  return k;
}

// writeGroup must be set: WriteSettingsTable calls it without a check, while a null readGroup is
// skipped.
SettingKey Group(const char* section, std::function<void(Tavolux&, const IniFile&)> read,
                 std::function<void(const Tavolux&, const IniFile&, IniWriter&)> write) {
  SettingKey k{section, "", KeyKind::Custom};
  k.readGroup = std::move(read);
  k.writeGroup = std::move(write);
  return k;
}

// Three paths. With nothing typed, the password comes from the password file. A typed one that
// saves there is used and erased from Resolution.ini at once. If the save fails, it is also kept
// in MqttPasswordUnmoved, which the MQTT group writes back at shutdown.
void ReadMqttPassword(Tavolux& a, const IniFile& ini) {
  // Cleared first, so a password moved by this read is not written back into the settings file.
  a.Feeds.MqttPasswordUnmoved.clear();
  std::string error;
  const std::string typed = ini.readString("MQTT", "Password", "");
  if (typed.empty()) {
    a.Feeds.MqttConfig.Password = LoadMqttPassword(a.WorkingFolder(), &error);
  } else if (SaveMqttPassword(a.WorkingFolder(), typed, &error)) {
    a.Feeds.MqttConfig.Password = typed;
    // Out of the settings file now, not at shutdown: a run that is killed
    // must not leave it there.
    IniFile settings(ini.path());
    // A second IniFile on the same path, since the one passed in is const.
    if (settings.eraseKey("MQTT", "Password", &error)) {
      a.LogLine("settings", std::string("The MQTT password moved from Resolution.ini to ") + kMqttPasswordFile);
    } else {
      a.LogLine("settings", std::string("The MQTT password is in ") + kMqttPasswordFile +
                                " but could not be removed from Resolution.ini yet: " + error);
    }
  } else {
    a.Feeds.MqttConfig.Password = a.Feeds.MqttPasswordUnmoved = typed;
    a.LogLine("settings", "The MQTT password stays in Resolution.ini: " + error);
  }
  // No empty levels at its end. Characters MQTT reserves are refused by the
  // publisher with a status, not changed behind the operator's back.
  std::string& prefix = a.Feeds.MqttConfig.TopicPrefix;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  // A prefix made only of slashes, such as "//", ends up empty and takes the default.
  if (prefix.empty()) prefix = "tavolux";
}

// Keys of a section are kept together: the writer starts a new section header whenever the section
// changes from one entry to the next.
std::vector<SettingKey> BuildTable() {
  using W = WindowPositions;
  using D = DisplayStyles;
  std::vector<SettingKey> t;
  t.push_back(Text("Sponsor", "RemoteLocation", "", [](Tavolux& a) -> std::string& { return a.Remote.RemoteLocations[0]; }));
  t.push_back(Text("Sponsor", "RemoteLocation2", "", [](Tavolux& a) -> std::string& { return a.Remote.RemoteLocations[1]; }));
  t.push_back(Stored("Sponsor", "SponsorMode", [](Tavolux& a) -> int& { return a.Remote.SponsorMode; }));
  // The same field as Lastpage below; here it is stored only, while Lastpage is read back with its
  // 0 to 7 range.
  t.push_back(Stored("Sponsor", "Update", [](Tavolux& a) -> int& { return a.Form.OutputControl.index; }));
  t.push_back(Kept("Heading", "Line1", "Meet Name"));
  t.push_back(Kept("Heading", "Line2", "Location"));
  t.push_back(Kept("Heading", "Line3", "Meet Dates"));
  t.push_back(Kept("Heading", "Line4", "Quorvane (QVN) Inc."));

  // No range is given, so any integer in the file is taken as the window's place.
  t.push_back(Number("MainLeft", "20", [](Tavolux& a) -> int& { return a.Form.bounds.left; }));
  t.push_back(Number("MainTop", "20", [](Tavolux& a) -> int& { return a.Form.bounds.top; }));
  for (auto [key, member] : {std::pair{"SLeft", &W::SLeft}, {"STop", &W::STop}, {"SWidth", &W::SWidth},
                             {"SHeight", &W::SHeight}, {"CLeft", &W::CLeft}, {"CTop", &W::CTop},
                             {"CFLeft", &W::CFLeft}, {"CFTop", &W::CFTop}, {"CWidth", &W::CWidth},
                             {"CHeight", &W::CHeight}, {"SpLeft", &W::SpLeft}, {"SpTop", &W::SpTop},
                             {"SpWidth", &W::SpWidth}, {"SpHeight", &W::SpHeight}, {"NumLeft", &W::NumLeft},
                             {"NumTop", &W::NumTop}, {"NumWidth", &W::NumWidth}, {"NumHeight", &W::NumHeight}})
    t.push_back(Spin(key, member));
  for (auto [key, member] : {std::pair{"VideoLeft", &W::VideoLeft}, {"VideoTop", &W::VideoTop},
                             {"VideoWidth", &W::VideoWidth}, {"VideoHeight", &W::VideoHeight}})
    t.push_back(VideoSpin(key, member));
  for (auto [key, member] : {std::pair{"CountLeft", &W::CountLeft}, {"CountTop", &W::CountTop},
                             {"CountWidth", &W::CountWidth}, {"CountHeight", &W::CountHeight}})
    t.push_back(Spin(key, member));
  // The countdown target is written for the record and not read back.
  t.push_back(Stored(S, "CountHour", [](Tavolux& a) -> int& { return a.Remote.CountHour; }));
  t.push_back(Stored(S, "CountMinute", [](Tavolux& a) -> int& { return a.Remote.CountMinute; }));

  t.push_back(BackColour("BColor", &D::spectatorColor));
  t.push_back(BackColour("VBColor", &D::videoColor, "8388608"));
  t.push_back(FontName("FName", "Arial", &D::spectatorFont));
  t.push_back(FontSize("FSize", "18", &D::spectatorFont));
  t.push_back(FontName("NName", "Arial", &D::numberBoardLabelFont));
  t.push_back(FontName("SName", "Courier New", &D::numberBoardLineFont));
  t.push_back(FontName("CountName", "Arial", &D::countdownFont));
  t.push_back(FontSize("VFSize", "16", &D::videoFont));
  t.push_back(FontName("VFName", "Arial", &D::videoFont));
  t.push_back(FontSize("NSize", "18", &D::numberBoardLabelFont));
  t.push_back(FontSize("SSize", "12", &D::numberBoardLineFont));
  t.push_back(FontSize("CountSize", "18", &D::countdownFont));
  t.push_back(BackColour("CBColor", &D::commentatorColor));
  t.push_back(BackColour("NBColor", &D::numberBoardColor));
  t.push_back(BackColour("CountColor", &D::countdownColor));
  t.push_back(FontName("CFName", "Arial", &D::commentatorFont));
  t.push_back(FontSize("CFSize", "16", &D::commentatorFont));
  // Accepted values are 1 to 3; applied runs only in SetSettingsKey, after a command-line value is
  // taken, so a value read from the file does not call it here.
  SettingKey outputMode = Number("OutputMode", "1", [](Tavolux& a) -> int& { return a.Web.OutputMode; }, 1, 3);
  outputMode.applied = [](Tavolux& a) { a.Web.UpdateLiveFileNames(); };
  t.push_back(outputMode);
  // The check box that also makes the results poll write its Output copies.
  t.push_back(Flag(S, "Output", KeyKind::TrueFalse, "False", &TMainForm::CreateStandingstxt1));
  t.push_back(Flag(S, "Masters", KeyKind::OneZero, "0", &TMainForm::MastersMode));
  SettingKey flash = Flag(S, "Flash", KeyKind::TrueFalse, "False", &TMainForm::UseFlash);
  flash.applied = [](Tavolux& a) { ApplyFlashOption(a); };
  t.push_back(flash);
  // Kept as the file has it; the defaults apply only when the key is missing.
  t.push_back(Kept(S, "WebCounter", "1"));
  t.push_back(Kept(S, "TimeZone", "-4"));
  // No computer is assumed to have the correct time: the operator names one.
  t.push_back(Text(S, "Sync", "", [](Tavolux& a) -> std::string& { return a.Remote.TimeSource; }));
  t.push_back(Text(S, "BackgroundImage", "", [](Tavolux& a) -> std::string& { return a.Form.Styles.backgroundImage; }));
  // Read through SportFromNumber; the command line accepts only 0, 1 or 2.
  SettingKey sport{S, "ResMode", KeyKind::Sport, "0"};
  sport.applied = [](Tavolux& a) { SportSwitch(a, a.State.ResMode); };
  t.push_back(sport);
  t.push_back(Bold("FBold", "1", &D::spectatorFont));
  t.push_back(FontColour("FColor", "255", &D::spectatorFont));
  t.push_back(Bold("VFBold", "1", &D::videoFont));
  t.push_back(FontColour("VFColor", "16777215", &D::videoFont));
  t.push_back(Bold("NBold", "1", &D::numberBoardLabelFont));
  t.push_back(Bold("SBold", "1", &D::numberBoardLineFont));
  t.push_back(FontColour("SColor", "0", &D::numberBoardLineFont));
  t.push_back(FontColour("NColor", "255", &D::numberBoardLabelFont));
  t.push_back(Bold("CFBold", "0", &D::commentatorFont));
  t.push_back(Bold("CBold", "1", &D::countdownFont));
  t.push_back(FontColour("CFColor", "0", &D::countdownFont));
  // Path kind: a missing or empty value becomes Standing.txt in the working folder.
  SettingKey display = Text(S, "DisplayFile", "", [](Tavolux& a) -> std::string& { return a.Form.DisplayFile.text; });
  display.kind = KeyKind::Path;
  display.dynamicDefault = [](const Tavolux& a) { return (a.WorkingFolder() / "Standing.txt").string(); };
  t.push_back(display);
  t.push_back(Text(S, "DisplayFile2", "", [](Tavolux& a) -> std::string& { return a.Form.DisplayFile2.text; }));
  t.push_back(Text(S, "DisplayFile3", "", [](Tavolux& a) -> std::string& { return a.Form.DisplayFile3.text; }));
  // Path kind with a fixed default instead of a computed one.
  SettingKey meetManager = Text(S, "QVNRKTFile", kMeetManagerProgram,
                                [](Tavolux& a) -> std::string& { return a.Form.QVNRKTFile.text; });
  meetManager.kind = KeyKind::Path;
  t.push_back(meetManager);
  SettingKey video = Text(S, "VideoFile", "", [](Tavolux& a) -> std::string& { return a.Video.VideoFile; });
  video.kind = KeyKind::Path;
  // A new installation looks for the capture system's file in the working folder.
  video.dynamicDefault = [](const Tavolux& a) {
    return a.State.VideoScreenAvailable ? (a.WorkingFolder() / "update.xml").string() : std::string();
  };
  t.push_back(video);
  t.push_back(Text(S, "SponsorFile", "", [](Tavolux& a) -> std::string& { return a.Remote.SponsorFile; }));
  // Blank: not read, and always written as an empty value.
  t.push_back({S, "SponsorFile2", KeyKind::Blank});
  // Values outside 0 to 2 fall back to 0.
  t.push_back(Number("Language", "0", [](Tavolux& a) -> int& { return a.State.Language; }, 0, 2));
  // Values outside 0 to 7 fall back to 0, the first tab.
  t.push_back(Number("Lastpage", "0", [](Tavolux& a) -> int& { return a.Form.OutputControl.index; }, 0, 7));
  t.push_back(Flag(S, "CountryMode", KeyKind::TrueFalse, "True", &TMainForm::UseCountryMode));
  SettingKey timetable = Text(S, "TimeTable", "", [](Tavolux& a) -> std::string& { return a.Events.TimetablePath; });
  timetable.applied = [](Tavolux& a) { a.Events.LoadTimetable(); };
  t.push_back(timetable);
  t.push_back(Kept(S, "ShowLiveAB", "0"));
  // The competitor export for a run without a file dialog: only --set gives
  // it, and it is never read from the file or written to it.
  SettingKey importFile = Text(S, "ImportFile", "", [](Tavolux& a) -> std::string& { return a.Events.ImportFile; });
  importFile.present = [](const Tavolux&) { return false; };
  t.push_back(importFile);
  // The PDF a posting's file dialog starts from: --set for one run, never stored.
  SettingKey pdf = Text(S, "PdfFile", "", [](Tavolux& a) -> std::string& { return a.Form.Site.PdfFile; });
  pdf.present = [](const Tavolux&) { return false; };
  t.push_back(pdf);
  // The command that sets this computer's clock: an argument list, "%1" the time source.
  t.push_back(Text(S, "TimeCommand", "", [](Tavolux& a) -> std::string& { return a.Remote.TimeCommand; }));

  // The FTP host of Upload.ini, recorded for the record; never read back.
  SettingKey webHost = Text("Web", "Host", "", [](Tavolux& a) -> std::string& { return a.Upload->FtpHost(); });
  // Written from the upload settings each shutdown but never read from this file.
  webHost.read = false;
  t.push_back(webHost);
  // Always written empty.
  t.push_back({"Promo", "Line1", KeyKind::Blank});
  // Read at start-up after the reference list, which the list refers to.
  t.push_back(Group("Competitors", nullptr,
                    [](const Tavolux& a, const IniFile&, IniWriter& w) { AppendCompetitors(a.Competitors, w); }));
  // Event statuses are written key by key during the run; the writer keeps
  // them, reading the section in one pass as it gains a key per event.
  t.push_back(Group("Phase", nullptr, [](const Tavolux&, const IniFile& current, IniWriter& w) {
    // Matches "Current" in any letter case.
    auto isCurrent = [](const auto& kv) { return cp1252::equalsIgnoreCase(kv.first, "Current"); };
    const auto values = current.sectionValues("Phase");
    auto found = std::find_if(values.begin(), values.end(), isCurrent);
    w.section("Phase");
    // Current is always written first, empty when the file has none, and the other keys follow in
    // the file's order.
    w.value("Current", found == values.end() ? std::string_view() : std::string_view(found->second));
    for (const auto& kv : values)
      if (!isCurrent(kv)) w.value(kv.first, kv.second);
  }));

  // ReadSettingsTable enables the judge edit boxes from this flag once all keys are read.
  t.push_back(Flag("Judges", "Manual", KeyKind::OneZero, "0", &TMainForm::ManualJudges));
  // Eleven keys for the eleven judge slots, each defaulting to "CAN".
  static const char* kJudgeKeys[] = {"JD1", "JD2", "JD3", "JD4", "JD5", "JD6", "JD7", "JD8", "JD9", "JD10", "JD11"};
  for (std::size_t n = 0; n < 11; ++n)
    t.push_back(Text("Judges", kJudgeKeys[n], "CAN", [n](Tavolux& a) -> std::string& { return a.Form.Judge[n].text; }));

  for (const char* key : {"Line1", "Line2", "Line3", "Line4"}) t.push_back(Kept("Synchro", key, kTitlePlaceholder));
  t.push_back(Kept("Synchro", "Label1", "Start List"));
  t.push_back(Kept("Synchro", "Label2", "Results"));
  t.push_back(Kept("Synchro", "Label3", "Routine"));
  t.push_back(Kept("Synchro", "Label4", "Judges Scores"));
  t.push_back(Flag("Synchro", "AutoResults", KeyKind::TrueFalse, "False", &TMainForm::SynAutoResultsMenu));

  // The live overlay; its address stays on this computer unless the operator chooses another.
  SettingKey overlayOn{"Overlay", "Enabled", KeyKind::TrueFalse, "False"};
  overlayOn.flag = [](Tavolux& a) -> bool& { return a.Feeds.OverlayConfig.Enabled; };
  t.push_back(overlayOn);
  t.push_back(Text("Overlay", "Listen", "127.0.0.1", [](Tavolux& a) -> std::string& { return a.Feeds.OverlayConfig.Listen; }));
  // Values outside 1 to 65535 fall back to 8765.
  SettingKey overlayPort{"Overlay", "Port", KeyKind::Number, "8765", 1, 65535};
  overlayPort.number = [](Tavolux& a) -> int& { return a.Feeds.OverlayConfig.Port; };
  t.push_back(overlayPort);

  // The screen each output tab's window stands on, whether it fills it and
  // whether its form is drawn scaled. Without the section: as typed, as ever;
  // and the section is written only once a choice is made.
  auto chosen = [](const Tavolux& a) {
    // True when any slot has a screen name, full screen or scaling set.
    for (const ScreenChoice& c : a.Displays.Screens.choices)
      if (!c.screen.empty() || c.fullScreen || c.scaled) return true;
    return false;
  };
  // Filled completely before the next loop takes any c_str, since growing the vector could move
  // the strings; static, so the pointers stay valid as long as the table.
  static std::vector<std::string> screenKeys;
  for (int n = 0; n < kScreenSlots; ++n) {
    const auto slot = static_cast<ScreenSlot>(n);
    for (const char* what : {"Screen", "FullScreen", "Scale"}) screenKeys.push_back(std::string(ScreenSlotName(slot)) + what);
  }
  for (int n = 0; n < kScreenSlots; ++n) {
    const auto slot = static_cast<ScreenSlot>(n);
    // Three keys per slot, Screen, FullScreen and Scale: slot 2 uses entries 6, 7 and 8.
    const std::size_t at = static_cast<std::size_t>(n) * 3;
    SettingKey screen = Text(kScreens, screenKeys[at].c_str(), "",
                             [slot](Tavolux& a) -> std::string& { return a.Displays.Screens.Choice(slot).screen; });
    SettingKey full{kScreens, screenKeys[at + 1].c_str(), KeyKind::OneZero, "0"};
    full.flag = [slot](Tavolux& a) -> bool& { return a.Displays.Screens.Choice(slot).fullScreen; };
    SettingKey scale{kScreens, screenKeys[at + 2].c_str(), KeyKind::OneZero, "0"};
    scale.flag = [slot](Tavolux& a) -> bool& { return a.Displays.Screens.Choice(slot).scaled; };
    for (SettingKey* k : {&screen, &full, &scale}) {
      // Either every key of every slot is written or the whole section is left out.
      k->written = chosen;
      t.push_back(*k);
    }
  }
  // The broker the live state is published to. Its password lives in the
  // owner-only MQTT.ini; one typed into this file moves there.
  SettingKey mqttOn{"MQTT", "Enabled", KeyKind::TrueFalse, "False"};
  mqttOn.flag = [](Tavolux& a) -> bool& { return a.Feeds.MqttConfig.Enabled; };
  t.push_back(mqttOn);
  t.push_back(Text("MQTT", "Host", "127.0.0.1", [](Tavolux& a) -> std::string& { return a.Feeds.MqttConfig.Host; }));
  // Values outside 1 to 65535 fall back to 1883.
  SettingKey mqttPort{"MQTT", "Port", KeyKind::Number, "1883", 1, 65535};
  mqttPort.number = [](Tavolux& a) -> int& { return a.Feeds.MqttConfig.Port; };
  t.push_back(mqttPort);
  SettingKey mqttTls{"MQTT", "TLS", KeyKind::TrueFalse, "False"};
  mqttTls.flag = [](Tavolux& a) -> bool& { return a.Feeds.MqttConfig.TLS; };
  t.push_back(mqttTls);
  t.push_back(Text("MQTT", "User", "", [](Tavolux& a) -> std::string& { return a.Feeds.MqttConfig.User; }));
  t.push_back(Text("MQTT", "TopicPrefix", "tavolux", [](Tavolux& a) -> std::string& { return a.Feeds.MqttConfig.TopicPrefix; }));
  t.push_back(Text("MQTT", "ClientId", "", [](Tavolux& a) -> std::string& { return a.Feeds.MqttConfig.ClientId; }));
  t.push_back(Text("MQTT", "CAFile", "", [](Tavolux& a) -> std::string& { return a.Feeds.MqttConfig.CAFile; }));
  // No section header of its own: the group follows the MQTT keys, so the password lands under
  // their header, and only while it could not be moved.
  t.push_back(Group("MQTT", ReadMqttPassword, [](const Tavolux& a, const IniFile&, IniWriter& w) {
    if (!a.Feeds.MqttPasswordUnmoved.empty()) w.value("Password", a.Feeds.MqttPasswordUnmoved);
  }));
  return t;
}

// A def that is not a number gives 0.
int DefaultNumber(const SettingKey& k) { return StrToIntDef(k.def, 0); }

bool InRange(const SettingKey& k, int v) {
  switch (k.kind) {
    case KeyKind::Colour: return v >= 0 && v <= 0xFFFFFF;
    case KeyKind::FontSize: return v >= 1 && v <= 500;
    default: return v >= k.min && v <= k.max;
  }
}

// Bold is stored as 1 only when the style is exactly bold.
int ExactlyBold(const Font& f) { return f.bold && !f.italic && !f.underline && !f.strikeOut ? 1 : 0; }

// Only "True", in any case: "yes" or "1" reads as false.
bool TrueText(std::string_view v) { return cp1252::equalsIgnoreCase(v, "True"); }

// The computed default wins over the static one when both are set.
std::string Default(const SettingKey& k, const Tavolux& app) {
  return k.dynamicDefault ? k.dynamicDefault(app) : std::string(k.def);
}

void Read(Tavolux& app, const SettingKey& k, const IniFile& ini) {
  const char* sec = k.section;
  switch (k.kind) {
    case KeyKind::Number:
    case KeyKind::Colour:
    case KeyKind::FontSize: {
      int v = ini.readInteger(sec, k.key, DefaultNumber(k));
      // Out of range takes the default: a Language of 5 becomes 0.
      k.number(app) = InRange(k, v) ? v : DefaultNumber(k);
      break;
    }
    case KeyKind::Spin: {
      SpinEdit& spin = k.spin(app);
      // A stored value beyond the spin's limits is pulled back to the nearest one.
      spin.value = std::clamp(ini.readInteger(sec, k.key, spin.value), spin.minValue, spin.maxValue);
      break;
    }
    // Only exactly 1 makes the font bold; 2 does not.
    case KeyKind::Bold: k.font(app).bold = ini.readInteger(sec, k.key, DefaultNumber(k)) == 1; break;
    case KeyKind::TrueFalse: k.flag(app) = TrueText(ini.readString(sec, k.key, k.def)); break;
    case KeyKind::OneZero: k.flag(app) = ini.readInteger(sec, k.key, DefaultNumber(k)) == 1; break;
    case KeyKind::Text: k.text(app) = ini.readString(sec, k.key, k.def); break;
    case KeyKind::Path: {
      // Read with an empty default, so an empty value in the file gets the default as well as a
      // missing key does.
      std::string v = ini.readString(sec, k.key, "");
      k.text(app) = v.empty() ? Default(k, app) : v;
      break;
    }
    case KeyKind::Sport: app.State.ResMode = SportFromNumber(ini.readInteger(sec, k.key, 0)); break;
    case KeyKind::Custom:
      if (k.readGroup) k.readGroup(app, ini);
      break;
    case KeyKind::Kept:
    case KeyKind::Blank: break;
  }
}

// A value typed on the command line; the reason when it is refused.
std::string Apply(Tavolux& app, const SettingKey& k, std::string_view value) {
  // INT_MIN marks text that is not a number, so the value INT_MIN itself is refused as one.
  int n = StrToIntDef(value, INT_MIN);
  const bool isNumber = n != INT_MIN;
  switch (k.kind) {
    case KeyKind::Number:
    case KeyKind::Colour:
    case KeyKind::FontSize:
      if (!isNumber) return "expected a number";
      if (!InRange(k, n)) return "out of range";
      k.number(app) = n;
      return {};
    case KeyKind::Spin: {
      if (!isNumber) return "expected a number";
      SpinEdit& spin = k.spin(app);
      if (n < spin.minValue || n > spin.maxValue) return "out of range";
      spin.value = n;
      return {};
    }
    case KeyKind::Bold:
      if (!isNumber) return "expected 0 or 1";
      k.font(app).bold = n == 1;
      return {};
    case KeyKind::TrueFalse:
    case KeyKind::OneZero: {
      // Both flag kinds accept 1, 0, True and False, whichever form they write.
      bool on = TrueText(value) || value == "1";
      bool off = cp1252::equalsIgnoreCase(value, "False") || value == "0";
      if (!on && !off) return "expected 0, 1, True or False";
      k.flag(app) = on;
      return {};
    }
    case KeyKind::Text: k.text(app) = std::string(value); return {};
    // An empty value is replaced by the default, as on reading.
    case KeyKind::Path: k.text(app) = value.empty() ? Default(k, app) : std::string(value); return {};
    case KeyKind::Sport:
      if (!isNumber || n < 0 || n > 2) return "expected 0 (diving), 1 (synchro) or 2 (trampoline)";
      app.State.ResMode = SportFromNumber(n);
      return {};
    case KeyKind::Kept:
    case KeyKind::Blank:
    case KeyKind::Custom: break;
  }
  // Kept, Blank and Custom keys reach here and are refused.
  return "is kept as the file has it and cannot be set";
}

}  // namespace

const std::vector<SettingKey>& SettingsTable() {
  // The first call builds the table; each later call returns that one.
  static const std::vector<SettingKey> table = BuildTable();
  return table;
}

void ReadSettingsTable(Tavolux& app, const IniFile& ini) {
  // Skips keys marked not to be read and keys whose present test fails.
  for (const SettingKey& k : SettingsTable())
    if (k.read && (!k.present || k.present(app))) Read(app, k, ini);
  // The commentator window is always 800 x 600, whatever is stored.
  app.Form.Positions.CWidth.value = 800;
  // Written after the table loop so any stored width or height is overridden.
  app.Form.Positions.CHeight.value = 600;
  // The judge edits can be typed into only in manual mode.
  for (Edit& judge : app.Form.Judge) judge.enabled = app.Form.ManualJudges.checked;
}

IniWriter WriteSettingsTable(const Tavolux& app, const IniFile& current) {
  IniWriter w;
  std::string section;
  // The accessors hand out references for reading and writing alike.
  Tavolux& a = const_cast<Tavolux&>(app);
  for (const SettingKey& k : SettingsTable()) {
    // Keys absent from this run, or whose written test fails, leave no line at all.
    if (k.present && !k.present(app)) continue;
    if (k.written && !k.written(app)) continue;
    if (k.kind == KeyKind::Custom) {
      // The group writes its own lines; section is updated so that a following key of the same
      // section adds no second header.
      k.writeGroup(app, current, w);
      section = k.section;
      continue;
    }
    // A section that reappears after another gets a second header.
    if (section != k.section) {
      section = k.section;
      w.section(section);
    }
    switch (k.kind) {
      case KeyKind::Number:
      case KeyKind::Colour:
      case KeyKind::FontSize: w.value(k.key, k.number(a)); break;
      case KeyKind::Spin: w.value(k.key, k.spin(a).value); break;
      case KeyKind::Bold: w.value(k.key, ExactlyBold(k.font(a))); break;
      case KeyKind::TrueFalse: w.value(k.key, k.flag(a) ? "True" : "False"); break;
      case KeyKind::OneZero: w.value(k.key, k.flag(a) ? "1" : "0"); break;
      case KeyKind::Text:
      case KeyKind::Path: w.value(k.key, k.text(a)); break;
      case KeyKind::Sport: w.value(k.key, SportNumber(app.State.ResMode)); break;
      // The file's current value, or the default when it lacks the key.
      case KeyKind::Kept: w.value(k.key, current.readString(k.section, k.key, Default(k, app))); break;
      case KeyKind::Blank: w.value(k.key, ""); break;
      case KeyKind::Custom: break;
    }
  }
  return w;
}

// Returns true when a Settings or Screens key matches by name in any case, even when its value is
// refused; error is then filled and must not be null. Returns false when no such key exists.
bool SetSettingsKey(Tavolux& app, std::string_view key, std::string_view value, std::string* error) {
  for (const SettingKey& k : SettingsTable()) {
    const bool settable = cp1252::equalsIgnoreCase(k.section, S) || cp1252::equalsIgnoreCase(k.section, kScreens);
    if (!settable || !cp1252::equalsIgnoreCase(k.key, key)) continue;
    std::string why = Apply(app, k, value);
    if (!why.empty()) {
      *error = std::string(k.key) + ": " + why;
      return true;
    }
    // Runs only after a value is accepted, to bring its dependent state in line.
    if (k.applied) k.applied(app);
    return true;
  }
  return false;
}
