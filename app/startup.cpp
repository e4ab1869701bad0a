#include "startup.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <type_traits>

#include "competitors_store.h"
#include "cp1252.h"
#include "ini_file.h"
#include "main_form.h"
#include "settings_store.h"
#include "sport_modes.h"
#include "text_file.h"

namespace fs = std::filesystem;

namespace {

bool IsTrue(std::string_view v) { return cp1252::equalsIgnoreCase(v, "True") || v == "1"; }

bool IsBoolText(std::string_view v) {
  return cp1252::equalsIgnoreCase(v, "True") || cp1252::equalsIgnoreCase(v, "False") || v == "1" || v == "0";
}

std::string DefaultDisplayFile(const TMainForm& main) { return (main.WorkingFolder() / "Standing.txt").string(); }

struct SetControl {
  std::string_view name;
  std::string_view value;
  bool found = false;
  std::string error;

  template <class Control>
  void operator()(std::string_view controlName, Control& c) {
    if (found || !cp1252::equalsIgnoreCase(controlName, name)) return;
    found = true;
    if constexpr (std::is_same_v<Control, Edit> || std::is_same_v<Control, Label>) {
      c.text = std::string(value);
    } else if constexpr (std::is_same_v<Control, CheckBox>) {
      if (!IsBoolText(value)) error = std::string(name) + ": expected 0, 1, True or False";
      else c.checked = IsTrue(value);
    } else if constexpr (std::is_same_v<Control, SpinEdit>) {
      int v = StrToIntDef(value, INT_MIN);
      if (v == INT_MIN) error = std::string(name) + ": expected a number";
      else c.value = std::clamp(v, c.minValue, c.maxValue);
    } else if constexpr (std::is_same_v<Control, TabControl>) {
      int index = StrToIntDef(value, -1);
      if (index < 0) error = std::string(name) + ": expected a tab index";
      else c.index = index;
    } else {
      error = std::string(name) + ": cannot be set";
    }
  }
};

}  // namespace

bool ApplySetting(TMainForm& main, std::string_view key, std::string_view value) {
  auto is = [&](const char* k) { return cp1252::equalsIgnoreCase(key, k); };
  if (is("ResMode")) {
    int mode = StrToIntDef(value, 0);
    main.ResMode = mode == 1 ? Synchro : mode == 2 ? Trampoline : Diving;
    ApplySportMode(main);
  } else if (is("Output")) {
    main.CreateStandingstxt1.checked = IsTrue(value);
  } else if (is("Language")) {
    int language = StrToIntDef(value, 0);
    main.Language = language >= 0 && language <= 2 ? language : 0;
  } else if (is("CountryMode")) {
    main.UseCountryMode.checked = IsTrue(value);
  } else if (is("DisplayFile")) {
    main.DisplayFile.text = value.empty() ? DefaultDisplayFile(main) : std::string(value);
  } else if (is("DisplayFile2")) {
    main.DisplayFile2.text = std::string(value);
  } else if (is("DisplayFile3")) {
    main.DisplayFile3.text = std::string(value);
  } else if (is("Lastpage")) {
    int tab = StrToIntDef(value, 0);
    main.OutputControl.index = tab >= 0 && tab <= 7 ? tab : 0;
  } else {
    return false;
  }
  return true;
}

void ApplySportMode(TMainForm& main) { SportSwitch(main, main.ResMode); }

void StartUp(TMainForm& main) {
  if (main.hooks.createVideoWindow && !main.hooks.createVideoWindow()) {
    main.Message("Could not load video screen\rInstall the latest Windows Media Player");
    main.VideoScreenAvailable = false;
  }
  if (main.hooks.bindDeviceLibrary && !main.hooks.bindDeviceLibrary())
    main.Message("Could not load the VX320 Sports Timer.");
  const fs::path& dir = main.WorkingFolder();
  std::error_code ec;
  for (const char* folder : {"Results Blank", "Results", "Log"}) fs::create_directory(dir / folder, ec);
  main.ScbLink.LoadSettings();

  IniFile ini(dir / "Resolution.ini");
  ReadSettings(main, ini);
  if (main.hooks.importTimetable) main.hooks.importTimetable();
  main.Countries.Load(dir / "CountryNames.WLB");
  main.Competitors.ReloadReferenceList(dir / "Diver.txt");
  LoadCompetitors(main.Competitors, ini);
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) main.NumberBoardForm.SetLine(k, "");
  main.Competitors.RebuildKnownCompetitors();
  int tab = main.OutputControl.index;
  SportSwitch(main, main.ResMode);
  if (main.OutputControl.TabShown(tab)) main.OutputControl.index = tab;
  OutputControlChange(main);
  main.StartupDone = true;
  if (main.hooks.startSponsorTimer) main.hooks.startSponsorTimer();
  // The blank last-four document the web pages start from: no lines.
  textfile::writeAtomic(dir / "lastfourblank.xml", "");
}

std::string SetByName(TMainForm& main, std::string_view assignment) {
  std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) return "expected NAME=VALUE, got \"" + std::string(assignment) + "\"";
  std::string_view name = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  SetControl set{name, value, false, {}};
  TMainForm::visitControls(main, set);
  if (set.found) return set.error;
  if (ApplySetting(main, name, value)) return {};
  return "unknown control or setting: " + std::string(name);
}

void ShutDown(TMainForm& main) {
  main.ResultsTimer.stop();
  std::string error;
  if (!WriteSettings(main, &error)) main.Message("Could not save the settings; the previous file is kept.\r" + error);
  if (!main.ScbLink.Shutdown(&error)) main.Message("Could not save the scoreboard port settings.\r" + error);
}
