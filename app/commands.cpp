#include "app/commands.h"

#include <QCoreApplication>

#include <climits>
#include <functional>
#include <utility>

#include "app/command_line.h"
#include "app/live_overlay.h"
#include "app/settings_store.h"
#include "app/site_commands.h"
#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "platform/cp1252.h"

namespace {

using AppCommand = std::function<void(Tavolux&)>;

void Toggle(CheckBox& box) { box.checked = !box.checked; }

// Buttons and menu items: a press.
const std::vector<std::pair<const char*, AppCommand>>& Buttons() {
  static const std::vector<std::pair<const char*, AppCommand>> list = {
      {"NextPageButton", [](Tavolux& a) { a.NextPageButtonClick(); }},
      {"ClearScb", [](Tavolux& a) { a.ClearScbClick(); }},
      {"Close", [](Tavolux&) { QCoreApplication::quit(); }},
      {"CreateStandingstxt1", [](Tavolux& a) { a.CreateStandingstxt1Click(); }},
      {"ShowSpy1", [](Tavolux& a) { a.ShowSpy1Click(); }},
      {"RestoreDefaults", [](Tavolux& a) { RestoreDefaults(a); }},
      {"ResetFontSizes", [](Tavolux& a) { a.LayoutRefresh(); }},
      {"OpenLogFolder", [](Tavolux& a) { a.OpenLogFolderClick(); }},
      {"About1", [](Tavolux& a) { a.Message(AboutText()); }},
      {"Diving", [](Tavolux& a) { SportSwitchClick(a, SportMode::Diving); }},
      {"Synchro", [](Tavolux& a) { SportSwitchClick(a, SportMode::Synchro); }},
      {"Trampoline", [](Tavolux& a) { SportSwitchClick(a, SportMode::Trampoline); }},
      {"English", [](Tavolux& a) { LanguageClick(a, 0); }},
      {"French", [](Tavolux& a) { LanguageClick(a, 1); }},
      {"Both", [](Tavolux& a) { LanguageClick(a, 2); }},
      {"TurnScoreboardOn1", [](Tavolux& a) { a.ScbLink.TurnScoreboardOn1Click(); }},
      {"TeamPresentation", [](Tavolux& a) { a.TeamPresentationClick(); }},
      {"SynchronizeTime1", [](Tavolux& a) { a.SynchronizeTimeClick(); }},
      {"Spectator1", [](Tavolux& a) { a.RemoteControlClick(0); }},
      {"Commentator1", [](Tavolux& a) { a.RemoteControlClick(1); }},
      {"Sponsors1", [](Tavolux& a) { a.RemoteControlClick(2); }},
      {"CommentatorFinals1", [](Tavolux& a) { a.RemoteControlClick(3); }},
      {"NumberBoard1", [](Tavolux& a) { a.RemoteControlClick(4); }},
      {"Countdown1", [](Tavolux& a) { a.RemoteControlClick(6); }},
      {"SetLocation1", [](Tavolux& a) { a.SetLocationClick(1); }},
      {"SetLocation2", [](Tavolux& a) { a.SetLocationClick(2); }},
      {"ClearLocation1", [](Tavolux& a) { a.RemoteLocations[0].clear(); }},
      {"ClearLocation2", [](Tavolux& a) { a.RemoteLocations[1].clear(); }},
      {"SynStartStop", [](Tavolux& a) { a.Modules.Command("SynStartStop"); }},
      {"SynReset", [](Tavolux& a) { a.Modules.Command("SynReset"); }},
      {"ShowRequired", [](Tavolux& a) { a.Modules.Command("ShowRequired"); }},
      {"BuildStandings", [](Tavolux& a) { a.Modules.Command("BuildStandings"); }},
      {"ShowStandings", [](Tavolux& a) { a.Modules.Command("ShowStandings"); }},
      {"SynAutoResultsMenu", [](Tavolux& a) { a.SynAutoResultsMenuClick(); }},
      {"UploadSettings1", [](Tavolux& a) { a.Upload->EditSettings(); }},
      {"SetSponsors1", [](Tavolux& a) { a.SetSponsorsClick(); }},
      {"EventChoice", [](Tavolux& a) { a.EventChoiceBtnClick(); }},
      {"ImportandUploadStartList", [](Tavolux& a) { a.ImportandUploadStartListClick(); }},
      {"AssignaTimetable", [](Tavolux& a) { a.AssignaTimetableClick(); }},
      {"Timetable1", [](Tavolux& a) { a.UploadTimeTable(); }},
      {"SetalleventstoNotStarted1", [](Tavolux& a) { a.SetalleventstoNotStartedClick(); }},
      {"ImportCompetitorList1", [](Tavolux& a) { a.ImportCompetitorListClick(); }},
      {"CompetitorsList1", [](Tavolux& a) { a.CompetitorsList1Click(); }},
      {"Resultshtml1", [](Tavolux& a) { a.SetOutputMode(1); }},
      {"Resultsbhtml1", [](Tavolux& a) { a.SetOutputMode(2); }},
      {"Resultschtml1", [](Tavolux& a) { a.SetOutputMode(3); }},
      {"VideoScoreboardMode1", [](Tavolux& a) { a.ShowVideoMode(false); }},
      {"VideoScoreboardModeFullScreen1", [](Tavolux& a) { a.ShowVideoMode(true); }},
      {"HideVideoScreen1", [](Tavolux& a) { a.HideVideoScreenClick(); }},
      {"VideoScoreboardInterfaceSetup1", [](Tavolux& a) { a.VideoSetupDone(); }},
  };
  return list;
}

// Check boxes and check menu items: their handler after the new state is set.
const std::vector<std::pair<const char*, AppCommand>>& Checks() {
  static const std::vector<std::pair<const char*, AppCommand>> list = {
      {"BuildExcel", [](Tavolux& a) { a.BuildExcelChange(); }},
      {"UseScoreboard", [](Tavolux& a) { a.UseScoreboardClick(); }},
      {"FreezeScb", [](Tavolux& a) { a.FreezeScbChange(); }},
      {"ShowOfficial", [](Tavolux& a) { a.ShowOfficialChange(); }},
      {"UseCountryMode", [](Tavolux&) {}},
      {"ShowChamp", [](Tavolux& a) { a.ShowChampChange(); }},
      {"Masters_Mode", [](Tavolux&) {}},
      {"UseFlash", [](Tavolux& a) { ApplyFlashOption(a); }},
      {"WebPosting", [](Tavolux& a) { a.Upload->WebPostingClick(); }},
      {"Standby", [](Tavolux& a) { a.Upload->StandbyClick(); }},
      {"ManualJudges",
       [](Tavolux& a) {
         for (Edit& judge : a.Form.Judge) judge.enabled = a.Form.ManualJudges.checked;
       }},
  };
  return list;
}

CheckBox* CheckBoxNamed(Tavolux& a, std::string_view name) {
  CheckBox* found = nullptr;
  TMainForm::visitControls(a.Form, [&](std::string_view n, auto& c) {
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, CheckBox>)
      if (!found && cp1252::equalsIgnoreCase(n, name)) found = &c;
  });
  return found;
}

template <class List>
const AppCommand* Find(const List& list, std::string_view name) {
  for (const auto& [n, command] : list)
    if (cp1252::equalsIgnoreCase(n, name)) return &command;
  return nullptr;
}

// A tab by index or by caption (without its "&").
int TabIndex(const TabControl& tabs, std::string_view value) {
  int index = StrToIntDef(value, INT_MIN);
  if (index != INT_MIN) return index >= 0 && index < static_cast<int>(tabs.captions.size()) ? index : -1;
  for (std::size_t i = 0; i < tabs.captions.size(); ++i) {
    std::string caption = tabs.captions[i];
    std::erase(caption, '&');
    if (cp1252::equalsIgnoreCase(caption, value) && tabs.TabShown(static_cast<int>(i))) return static_cast<int>(i);
  }
  return -1;
}

std::string ChooseTab(Tavolux& a, std::string_view name, std::string_view value) {
  bool output = cp1252::equalsIgnoreCase(name, "OutputControl");
  TabControl& tabs = output ? a.Form.OutputControl : a.Form.SynchroTabs;
  int index = TabIndex(tabs, value);
  if (index < 0) return std::string(name) + ": no tab \"" + std::string(value) + "\"";
  tabs.index = index;
  a.Guarded(output ? "OutputControlChange" : "SynchroTabsChange", [&] {
    if (output) {
      OutputControlChange(a);
      a.LayoutRefresh();
    } else {
      a.SynchroTabsChange();
    }
  });
  return {};
}

}  // namespace

std::string Click(Tavolux& a, std::string_view click) {
  std::size_t eq = click.find('=');
  std::string_view name = click.substr(0, eq);
  const std::string typed(eq == std::string_view::npos ? std::string_view() : click.substr(eq + 1));
  if (auto registered = a.Commands.Run(click)) return *registered;
  if (auto site = SiteClick(a, name, eq == std::string_view::npos ? nullptr : &typed)) return *site;
  if (auto welcome = WelcomeClick(a, name, eq == std::string_view::npos ? nullptr : &typed)) return *welcome;
  if (eq == std::string_view::npos) {
    if (const AppCommand* press = Find(Buttons(), name)) {
      a.Guarded(std::string(name).c_str(), [&] { (*press)(a); });
      return {};
    }
    if (const AppCommand* check = Find(Checks(), name)) {
      // A click on a check box turns it over.
      CheckBox* box = CheckBoxNamed(a, name);
      if (box) Toggle(*box);
      a.Guarded(std::string(name).c_str(), [&] { (*check)(a); });
      return {};
    }
    return "unknown button or menu item: " + std::string(name);
  }
  std::string_view value = click.substr(eq + 1);
  if (cp1252::equalsIgnoreCase(name, "OutputControl") || cp1252::equalsIgnoreCase(name, "SynchroTabs"))
    return ChooseTab(a, name, value);
  if (cp1252::equalsIgnoreCase(name, "ChampLabel")) {
    int index = TabIndex(a.Form.ChampLabel, value);
    if (index < 0) return "ChampLabel: no title \"" + std::string(value) + "\"";
    a.Form.ChampLabel.index = index;
    a.Guarded("ChampLabelChange", [&] { a.ChampLabelChange(); });
    return {};
  }
  if (cp1252::equalsIgnoreCase(name, "EventChoice")) {
    a.LoadTimetable();
    if (!a.EventSelect.FindCode(value)) return "EventChoice: no event \"" + std::string(value) + "\" in the timetable";
    a.Guarded("EventChoiceBtnClick", [&] { a.EventChoiceBtnClick(std::string(value)); });
    return {};
  }
  if (cp1252::equalsIgnoreCase(name, "EventStatus")) {
    int index = TabIndex(a.Form.EventStatus, value);
    if (index < 0) return "EventStatus: expected 0-4 or one of u, w, p, f, b";
    a.Form.EventStatus.index = index;
    a.Guarded("EventStatusChange", [&] { a.EventStatusChange(); });
    return {};
  }
  if (cp1252::equalsIgnoreCase(name, "Key")) {
    if (value.size() != 1) return "Key: expected one letter";
    a.Guarded("FormKeyPress", [&] { OperatorKey(a, value[0]); });
    return {};
  }
  if (const AppCommand* check = Find(Checks(), name)) {
    CheckBox* box = CheckBoxNamed(a, name);
    if (value != "0" && value != "1") return std::string(name) + ": expected 0 or 1";
    bool want = value == "1";
    if (box->checked == want) return {};
    box->checked = want;
    a.Guarded(std::string(name).c_str(), [&] { (*check)(a); });
    return {};
  }
  return "unknown drop-down, tab or check box: " + std::string(name);
}

std::vector<std::string> ClickNames() {
  std::vector<std::string> names;
  for (const auto& [n, c] : Buttons()) names.push_back(n);
  for (const auto& [n, c] : Checks()) names.push_back(std::string(n) + "=0|1");
  for (std::string& n : SiteClickNames()) names.push_back(std::move(n));
  names.push_back("OutputControl=INDEX|CAPTION");
  names.push_back("SynchroTabs=INDEX|CAPTION");
  names.push_back("ChampLabel=INDEX|TITLE");
  names.push_back("EventChoice=CODE");
  names.push_back("EventStatus=INDEX|LETTER");
  names.push_back("Key=LETTER");
  return names;
}
