#pragma once
// The operator's site maintenance commands: the free-text message, the time
// zone, the headings page, placeholder pages, the blank site, posting of
// final results, the links menu and the "Settings" box.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Tavolux;

// Keeps the menu items in step with the stored settings, the sport and the
// Flash option.
void WireSiteCommands(Tavolux& app);

// `typed` stands for what the operator typed into the command's input box.
void MessageBoard1Click(Tavolux& app, const std::string* typed = nullptr);
void SetTimeZone1Click(Tavolux& app, const std::string* typed = nullptr);
void ShowLiveABClick(Tavolux& app);
void HeadingsPage3Click(Tavolux& app);
void HeadingsPage2Click(Tavolux& app);
void BlankFinalResults1Click(Tavolux& app);
void DefaultLiveResults1Click(Tavolux& app);
void GenerateDefaultResultsPageslocal1Click(Tavolux& app);
void BuildBlankSite1Click(Tavolux& app);
void FinalResults1Click(Tavolux& app);
void Settings1Click(Tavolux& app);

// The links menu: name, caption, tag of the address, hidden item.
struct LinkItem {
  const char* name;
  const char* caption;
  int tag;
  bool hidden;
};
const std::vector<LinkItem>& LinkItems();
void LinkClick(Tavolux& app, int tag);

// Registers the site commands into app.Commands; "NAME=VALUE" answers the
// input box of MessageBoard1 and SetTimeZone1.
void RegisterSiteCommands(Tavolux& app);
