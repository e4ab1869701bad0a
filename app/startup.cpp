/*
 * Runs program start and shut down, and sets any control or setting by name. StartUp loads the
 * video window and timer library, prepares the working folders, reads Resolution.ini, loads
 * countries and competitors, and only then switches to the stored sport, marks startup done and
 * starts the sponsor timer. SetByName splits "NAME=VALUE", tries the main form and both event
 * dialogs through the SetControl visitor, and falls back to the settings table. ShutDown stops
 * polling before saving settings and the scoreboard port, then logs how the run ended.
 */
#include "app/startup.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <type_traits>

#include "app/settings_store.h"
#include "app/settings_table.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "data/competitors_store.h"
#include "displays/window_layout.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// Matching is case-insensitive; any text other than "True" or "1" reads as false.
bool IsTrue(std::string_view v) { return cp1252::equalsIgnoreCase(v, "True") || v == "1"; }

bool IsBoolText(std::string_view v) {
  return cp1252::equalsIgnoreCase(v, "True") || cp1252::equalsIgnoreCase(v, "False") || v == "1" || v == "0";
}

// The first control whose name matches without regard to case takes the value, and found makes
// later matches ignore it. A spin box clamps its number to its own range: "150" on a box with
// maximum 99 stores 99.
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
      // INT_MIN marks text that StrToIntDef could not read as a number.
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

// A judge code missing from the country list is replaced by that box's JudgeItemZero entry.
void SelectJudgeNations(Tavolux& app) {
  // Without a country file the boxes keep what was stored.
  if (!app.Countries.Loaded) return;
  const std::vector<std::string>& heads = app.Countries.LineHeads;
  for (std::size_t n = 0; n < app.Form.Judge.size(); ++n) {
    std::string& code = app.Form.Judge[n].text;
    if (std::find(heads.begin(), heads.end(), code) == heads.end()) code = JudgeItemZero(n);
  }
}

void StartUp(Tavolux& app) {
  bool video = true;
  // The flags start true, so a signal with no receiver counts as success.
  emit app.createVideoWindow(video);
  if (!video) {
    app.Message("Could not load video screen\rInstall the latest Windows Media Player");
    app.State.VideoScreenAvailable = false;
  }
  bool timer = true;
  emit app.bindDeviceLibrary(timer);
  if (!timer) app.Message("Could not load the VX320 Sports Timer.");
  const fs::path& dir = app.WorkingFolder();
  // A run killed mid-write leaves its temporary file; nothing else cleans it up.
  textfile::removeStaleTemporaries(dir);
  std::error_code ec;
  // Creation errors are swallowed through ec, so existing folders are fine.
  for (const char* folder : {"Results Blank", "Results", "Log"}) fs::create_directory(dir / folder, ec);
  app.ScbLink.LoadSettings();

  IniFile ini(dir / "Resolution.ini");
  ReadSettings(app, ini);
  // A remote copy whose settings file is gone is no longer driven.
  for (std::string& remote : app.Remote.RemoteLocations)
    if (!remote.empty() && !fileExists(remote)) remote.clear();
  emit app.settingsRead();
  app.Countries.Load(dir / "CountryNames.WLB");
  SelectJudgeNations(app);
  app.Competitors.ReloadReferenceList(dir / "Diver.txt");
  LoadCompetitors(app.Competitors, ini);
  for (int k = 0; k < TNumberBoardForm::kLines; ++k) app.Displays.NumberBoard.SetLine(k, "");
  app.Competitors.RebuildKnownCompetitors();
  // The stored tab stays unless the sport hides it; synchro opens on "Spectator".
  SportSwitch(app, app.State.ResMode);
  app.StartupDone = true;
  app.Form.SponsorsTimer.start();
  emit app.started();
  // The blank last-four document the web pages start from: no lines.
  textfile::writeAtomic(dir / "lastfourblank.xml", "");
}

std::string SetByName(Tavolux& app, std::string_view assignment) {
  std::size_t eq = assignment.find('=');
  // The name may not be empty but the value may; the split is at the first '=', so "A=b=c" gives A
  // the value "b=c".
  if (eq == std::string_view::npos || eq == 0) return "expected NAME=VALUE, got \"" + std::string(assignment) + "\"";
  std::string_view name = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  SetControl set{name, value, false, {}};
  TMainForm::visitControls(app.Form, set);
  // The event dialogs' choices, so a command that asks for an event can be
  // answered without windows.
  if (!set.found) TEditForm::visitControls(app.Events.EditForm, set);
  if (!set.found) TEditorForm::visitControls(app.Events.EditorForm, set);
  // A matched control returns its own error, empty on success, and the settings table is not
  // consulted.
  if (set.found) return set.error;
  std::string error;
  if (SetSettingsKey(app, name, value, &error)) return error;
  return "unknown control or setting: " + std::string(name);
}

void ShutDown(Tavolux& app) {
  // Polling stops first so no results read runs while the settings are written.
  app.Poll.ResultsTimer.stop();
  std::string error;
  const bool saved = WriteSettings(app, &error);
  if (!saved) app.Message("Could not save the settings; the previous file is kept.\r" + error);
  if (!app.ScbLink.Shutdown(&error)) app.Message("Could not save the scoreboard port settings.\r" + error);
  // The day's log ends with how the run ended, whatever was said before.
  app.LogLine("status", saved ? "the run ended; settings saved" : "the run ended; settings not saved");
}
