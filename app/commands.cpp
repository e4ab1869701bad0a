/*
 * Registers every operator command into a.Commands and binds each name to the operator form's
 * controls or to the program's handlers. Click then resolves "NAME" or "NAME=VALUE" text through
 * the registry. Check entries read and write the form's CheckBox fields through references. The
 * form must therefore outlive the registry, and each named check box must already exist when it is
 * registered, or CheckBoxNamed throws. RegisterCommands runs the window, menu, site and welcome
 * groups in that order. That order becomes the usage text's order, and registering a name twice in
 * any group throws.
 */
#include "app/commands.h"

#include <QCoreApplication>

#include <climits>
#include <functional>
#include <utility>

#include "app/command_line.h"
#include "app/live_overlay.h"
#include "app/operator_commands.h"
#include "app/settings_store.h"
#include "app/site_commands.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"

namespace {

// visitControls offers every control of the form; the if constexpr keeps only CheckBox ones and
// takes the first case-insensitive name match. No match throws logic_error, which aborts
// registration.
CheckBox& CheckBoxNamed(Tavolux& a, std::string_view name) {
  CheckBox* found = nullptr;
  TMainForm::visitControls(a.Form, [&](std::string_view n, auto& c) {
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, CheckBox>)
      if (!found && cp1252::equalsIgnoreCase(n, name)) found = &c;
  });
  if (!found) throw std::logic_error("no check box " + std::string(name));
  return *found;
}

// A control of the operator form: its caption as the form holds it when shown.
Command FormPress(const char* name, const std::string& caption, std::function<void()> run) {
  Command c;
  c.name = name;
  c.caption = caption;
  // The lambda holds the caption by reference, so the argument must be a field that lives as long
  // as the command. Every call here passes a control's own caption field.
  c.captionNow = [&caption] { return caption; };
  c.run = std::move(run);
  return c;
}

Command Press(const char* name, std::string caption, std::function<void()> run, std::string shortcut = {}) {
  Command c;
  c.name = name;
  c.caption = std::move(caption);
  c.shortcut = std::move(shortcut);
  c.run = std::move(run);
  return c;
}

// A check box of the operator form: its state is the form's, `changed` runs after.
Command Check(Tavolux& a, const char* name, std::function<void()> changed, std::string caption = {}) {
  CheckBox& box = CheckBoxNamed(a, name);
  Command c;
  c.name = name;
  // A live caption is set only when the caller gives none. "Masters_Mode" passes "Masters Mode",
  // so its caption stays fixed.
  if (caption.empty()) c.captionNow = [&box] { return box.caption; };
  c.caption = caption.empty() ? box.caption : std::move(caption);
  c.kind = CommandKind::Check;
  // The callbacks refer straight to the form's box, so the registry and the form always agree on
  // its state.
  c.isChecked = [&box] { return box.checked; };
  c.setChecked = [&box](bool on) { box.checked = on; };
  c.run = std::move(changed);
  c.isVisible = [&box] { return box.visible; };
  c.isEnabled = [&box] { return box.enabled; };
  return c;
}

// A check menu item whose handler turns the item over itself.
Command Toggle(Tavolux& a, const char* name, void (*click)(Tavolux&)) {
  CheckBox& box = CheckBoxNamed(a, name);
  // Check is given an empty `changed`, so SetChecked runs nothing after setChecked; the click
  // handler alone does the work.
  Command c = Check(a, name, {});
  // The handler turns the item over itself, so it is called only when the box differs from the
  // wanted state. SetChecked(true) on an unticked box calls click once and leaves it ticked.
  c.setChecked = [&a, &box, click](bool on) {
    if (box.checked != on) click(a);
  };
  return c;
}

// One of several items of which one holds (the sport, the language).
Command Choice(const char* name, const char* group, std::function<bool()> holds, std::function<void()> run) {
  // The caption is the name, and the kind stays Press, so pressing runs `run`. isChecked lets
  // Checked() report whether this choice holds now.
  Command c = Press(name, name, std::move(run));
  c.group = group;
  c.isChecked = std::move(holds);
  return c;
}

Command Value(const char* name, const char* hint, std::function<std::string(const std::string&)> runValue) {
  Command c;
  c.name = name;
  c.caption = name;
  c.kind = CommandKind::Value;
  c.valueHint = hint;
  c.runValue = std::move(runValue);
  return c;
}

// A tab by index or by caption (without its "&").
int TabIndex(const TabControl& tabs, std::string_view value) {
  // INT_MIN marks "not a number", so any numeric value is treated as an index and never compared
  // with captions. An out-of-range index, e.g. 7 with 5 tabs, gives -1.
  int index = StrToIntDef(value, INT_MIN);
  if (index != INT_MIN) return index >= 0 && index < static_cast<int>(tabs.captions.size()) ? index : -1;
  for (std::size_t i = 0; i < tabs.captions.size(); ++i) {
    std::string caption = tabs.captions[i];
    std::erase(caption, '&');
    // Unlike an index, a caption match must also be a shown tab. "&Board" matches "board" after
    // the '&' is erased.
    if (cp1252::equalsIgnoreCase(caption, value) && tabs.TabShown(static_cast<int>(i))) return static_cast<int>(i);
  }
  return -1;
}

// A display file chosen in the file dialog, as if typed.
void BrowseDisplayFile(Tavolux& a, int slot) {
  Edit& edit = a.Form.DisplayFileSlot(slot);
  // An empty slot opens the dialog in the working folder; the trailing "/" makes it a folder
  // rather than a file name.
  std::string path = edit.text.empty() ? a.WorkingFolder().string() + "/" : edit.text;
  // A cancelled dialog leaves the slot untouched.
  if (!a.Ui().ChooseFile("Display File", "Standings File (*.txt)|*.txt", path)) return;
  edit.text = path;
  a.DisplayFileChange(slot);
}

void BrowseMeetManager(Tavolux& a) {
  // The file filter follows the current sport, Trampoline or not.
  const bool tramp = a.State.ResMode == SportMode::Trampoline;
  std::string path = a.Form.QVNRKTFile.text;
  if (!a.Ui().ChooseFile("QVN RKT Location",
                         tramp ? "QVNRKT File (QVNTarnvale.exe QVNTarnvale*)|QVNTarnvale*|All files (*)|*"
                               : "QVN RKT File (WLBTarnvale.exe WLBTarnvale*)|WLBTarnvale*|All files (*)|*",
                         path))
    return;
  // The chosen path goes into both the text and the hint.
  a.Form.QVNRKTFile.text = a.Form.QVNRKTFile.hint = path;
}

void RegisterWindowCommands(Tavolux& a) {
  CommandRegistry& r = a.Commands;
  TMainForm& f = a.Form;
  for (int slot = 1; slot <= 3; ++slot)
    r.Add(Press(slot == 1 ? "DisplayFileBrowse1" : slot == 2 ? "DisplayFileBrowse2" : "DisplayFileBrowse3", "...",
                [&a, slot] { BrowseDisplayFile(a, slot); }));
  r.Add(Press("QVNRKTFileBrowse", "..", [&a] { BrowseMeetManager(a); }));
  r.Add(Check(a, "UseScoreboard", [&a] { UseScoreboardClick(a); }));
  r.Add(Check(a, "BuildExcel", [&a] { BuildExcelChange(a); }));
  r.Add(Check(a, "WebPosting", [&a] { a.Upload->WebPostingClick(); }));
  r.Add(Check(a, "Standby", [&a] { a.Upload->StandbyClick(); }));
  r.Add(Check(a, "ManualJudges", [&a] {
    for (Edit& judge : a.Form.Judge) judge.enabled = a.Form.ManualJudges.checked;
  }));
  // Close quits the Qt application's event loop.
  Command close = FormPress("Close", f.BtnClose.caption, [] { QCoreApplication::quit(); });
  // As the window's Close: refused while web posting runs (its owner says why).
  close.refusal = [&a] {
    // The signal passes canClose by reference, so a directly connected receiver can clear it. With
    // no receiver, Close goes ahead.
    bool canClose = true;
    emit a.closeRequested(canClose);
    return canClose ? std::string() : std::string("Disable web results posting before closing");
  };
  close.isEnabled = [&f] { return f.BtnClose.enabled; };
  r.Add(std::move(close));
  Command tabs = Value("OutputControl", "INDEX|CAPTION", [&a](const std::string& value) {
    // OutputControl=7 with fewer than eight tabs gives -1 and the error text. A valid index sets
    // the tab, runs its change handler, then refreshes the layout.
    int index = TabIndex(a.Form.OutputControl, value);
    if (index < 0) return "OutputControl: no tab \"" + value + "\"";
    a.Form.OutputControl.index = index;
    OutputControlChange(a);
    a.LayoutRefresh();
    return std::string();
  });
  r.Add(std::move(tabs));
  r.Add(Value("Key", "LETTER", [&a](const std::string& value) {
    // Exactly one character is needed, so "Key=" and "Key=OK" are refused.
    if (value.size() != 1) return std::string("Key: expected one letter");
    OperatorKey(a, value[0]);
    return std::string();
  }));

  // The board pages.
  r.Add(Value("SynchroTabs", "INDEX|CAPTION", [&a](const std::string& value) {
    int index = TabIndex(a.Form.SynchroTabs, value);
    if (index < 0) return "SynchroTabs: no tab \"" + value + "\"";
    a.Form.SynchroTabs.index = index;
    SynchroTabsChange(a);
    return std::string();
  }));
  Command next = FormPress("NextPageButton", f.NextPageButton.caption, [&a] { NextPageButtonClick(a); });
  next.isVisible = [&f] { return f.NextPageButton.visible; };
  r.Add(std::move(next));
  r.Add(FormPress("ClearScb", f.ScbControls.ClearScb.caption, [&a] { ClearScbClick(a); }));
  r.Add(Check(a, "FreezeScb", [&a] { FreezeScbChange(a); }));
  r.Add(Check(a, "ShowOfficial", [&a] { ShowOfficialChange(a); }));
  r.Add(Check(a, "ShowChamp", [&a] { ShowChampChange(a); }));
  r.Add(Check(a, "AutoSwitchTramp", [] {}));
  r.Add(Value("ChampLabel", "INDEX|TITLE", [&a](const std::string& value) {
    int index = TabIndex(a.Form.ChampLabel, value);
    if (index < 0) return "ChampLabel: no title \"" + value + "\"";
    a.Form.ChampLabel.index = index;
    ChampLabelChange(a);
    return std::string();
  }));
  r.Add(FormPress("TeamPresentation", f.TeamPresentation.caption, [&a] { TeamPresentationClick(a); }));
  // A sport's own buttons: the sport that has the command runs it.
  const auto sportButton = [&](const char* name, const Button& model) {
    // name is a string literal with static storage, so capturing the pointer is enough. The sport
    // modules decide which sport handles it.
    r.Add(FormPress(name, model.caption, [&a, name] { a.Modules.Command(name); }));
  };
  sportButton("SynStartStop", f.SynStartStop);
  sportButton("SynReset", f.SynReset);
  sportButton("ShowRequired", f.ShowRequired);
  sportButton("BuildStandings", f.BuildStandings);
  sportButton("ShowStandings", f.ShowStandings);
}

void RegisterMenuCommands(Tavolux& a) {
  CommandRegistry& r = a.Commands;
  TMainForm& f = a.Form;
  const auto sport = [&](const char* name, SportMode mode) {
    // The choice shows as checked while ResMode equals its mode.
    r.Add(Choice(name, "Sport", [&a, mode] { return a.State.ResMode == mode; }, [&a, mode] { SportSwitchClick(a, mode); }));
  };
  sport("Diving", SportMode::Diving);
  sport("Synchro", SportMode::Synchro);
  sport("Trampoline", SportMode::Trampoline);
  const auto language = [&](const char* name, int l) {
    // Clamping makes an out-of-range Language show as a held choice: 5 shows as "Both" and -1 as
    // "English".
    r.Add(Choice(name, "Language", [&a, l] { return std::clamp(a.State.Language, 0, 2) == l; },
                 [&a, l] { LanguageClick(a, l); }));
  };
  language("English", 0);
  language("French", 1);
  language("Both", 2);
  // The empty handlers mean the press only changes the box's state.
  r.Add(Check(a, "UseCountryMode", [] {}));
  r.Add(Check(a, "Masters_Mode", [] {}, "Masters Mode"));
  r.Add(Check(a, "UseFlash", [&a] { ApplyFlashOption(a); }));
  r.Add(Toggle(a, "SynAutoResultsMenu", SynAutoResultsMenuClick));
  r.Add(Toggle(a, "CreateStandingstxt1", CreateStandingstxt1Click));
  r.Add(Press("RestoreDefaults", "Restore Defaults", [&a] { RestoreDefaultsClick(a); }));
  r.Add(Press("ResetFontSizes", "Reset Font Sizes", [&a] { a.LayoutRefresh(); }, "F10"));
  r.Add(Press("OpenLogFolder", "Open Log Folder", [&a] { OpenLogFolderClick(a); }));
  r.Add(Press("ShowSpy1", "Show Spy", [&a] { ShowSpy1Click(a); }, "F12"));
  r.Add(Press("UploadSettings1", "Upload Settings...", [&a] { a.Upload->EditSettings(); }));
  // Registered here so the usage text keeps its order.
  a.Web.RegisterCommands(r);
  ScoreboardControls& scb = f.ScbControls;
  // Without windows the port is named: "SerialPortConnection1=/dev/ttyUSB0".
  Command serial = Value("SerialPortConnection1", "PORT", [&a](const std::string& port) {
    // "SerialPortConnection1=" is refused. A named port replaces only the port in a copy of the
    // current settings, which is then applied.
    if (port.empty()) return std::string("SerialPortConnection1: expected a port");
    SerialSettings settings = a.ScbLink.Settings();
    settings.port = port;
    a.ScbLink.SetSettings(settings);
    return std::string();
  });
  serial.caption = scb.SerialPortConnection1.caption;
  serial.captionNow = [&scb] { return scb.SerialPortConnection1.caption; };
  r.Add(std::move(serial));
  r.Add(FormPress("TurnScoreboardOn1", scb.TurnScoreboardOn1.caption, [&a] { a.ScbLink.TurnScoreboardOn1Click(); }));
  r.Add(FormPress("Help2", scb.Help2.caption, [&a] { a.ScbLink.Help2Click(); }));
  // Without windows the list stays as it is; the known names follow it.
  r.Add(Press("CompetitorList", "Competitor List", [&a] { a.Competitors.RebuildKnownCompetitors(); }));
  r.Add(Press("About1", "About Tavolux", [&a] { a.Message(AboutText()); }));
}

}  // namespace

void RegisterCommands(Tavolux& a) {
  RegisterWindowCommands(a);
  RegisterMenuCommands(a);
  RegisterSiteCommands(a);
  RegisterWelcomeCommands(a);
}

std::string Click(Tavolux& a, std::string_view click) {
  // A registered name returns its own answer, including an empty success.
  if (auto registered = a.Commands.Run(click)) return *registered;
  std::string_view name = click.substr(0, click.find('='));
  // Without '=', find gives npos and the substring is the whole text, so both sizes match and the
  // text is treated as a button name.
  if (name.size() == click.size()) return "unknown button or menu item: " + std::string(name);
  return "unknown drop-down, tab or check box: " + std::string(name);
}

std::vector<std::string> ClickNames(const Tavolux& app) { return app.Commands.UsageNames(); }
