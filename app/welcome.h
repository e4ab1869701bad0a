#pragma once
// A venue's first start: the folder a start from the menu works in, the
// welcome form that asks what a new working folder needs, and the demo it
// can start instead.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"

class Tavolux;

// Started from the menu: the folder of the last run with windows, unless it is
// gone or is the home folder itself; else HOME/Tavolux, created here. Empty
// with the reason in *error when neither can be used.
std::filesystem::path MenuWorkingFolder(const std::filesystem::path& home, const std::filesystem::path& configDir,
                                        std::string* error);
// Where the folder of the last run is kept: $XDG_CONFIG_HOME/tavolux, else
// $HOME/.config/tavolux. Empty without either variable.
std::filesystem::path ConfigFolder();
// Notes the folder for the next start from the menu; a failure only loses the note.
void RememberWorkingFolder(const std::filesystem::path& configDir, const std::filesystem::path& folder);

// A folder the program has never closed in has no settings file yet.
bool IsFirstStart(const std::filesystem::path& folder);
// What a run without windows tells the person at the terminal on a first
// start: what is missing (the sport, the display file: not given with --set)
// and how to set it; empty when nothing is.
std::string FirstStartAdvice(const std::filesystem::path& folder, bool sportGiven, bool displayFileGiven);

// The installed demo folder: beside the program (../share/tavolux/demo), else
// the source tree's for a build that is not installed.
std::filesystem::path DemoSource(const std::filesystem::path& programFolder);
// Copies the demo's files into `to`, keeping every file already there and the
// demo's settings file (the program writes its own). False with *error.
bool CopyDemo(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

// The welcome window, as data: the operator's first choices, in the order asked.
struct TWelcomeForm {
  TWelcomeForm() {
    Intro.text = "Welcome to Tavolux. These settings are kept in the working folder; all of them can be changed later.";
    Sport.captions = {"Diving", "Synchro", "Trampoline"};
  }
  bool visible = false;
  Label Intro;
  Label Folder;  // "Working folder: ..."
  TabControl Sport;
  Edit DisplayFile{"", "The standings file the meet manager rewrites after every score"};
  Button BrowseDisplayFile{"Browse..."};
  Edit SpectatorScreen{"", "The screen of the spectator window (empty: the operator's screen)"};
  CheckBox SpectatorFullScreen{"Spectator window full screen"};
  CheckBox WebPostingNow{"Set up web posting now (Upload Settings)"};
  Label Missing;  // what "Start" still needs, or why it could not act
  Button Start{"Start"};
  Button TryDemo{"Try the demo"};
  Button Later{"Decide later"};

  template <class F>
  static void visitControls(const TWelcomeForm& f, F&& v) {
    visitControls(const_cast<TWelcomeForm&>(f), v);
  }
  template <class F>
  static void visitControls(TWelcomeForm& f, F&& v) {
    v("WelcomeIntro", f.Intro);
    v("WelcomeFolder", f.Folder);
    v("WelcomeSport", f.Sport);
    v("WelcomeDisplayFile", f.DisplayFile);
    v("WelcomeBrowseDisplayFile", f.BrowseDisplayFile);
    v("WelcomeSpectatorScreen", f.SpectatorScreen);
    v("WelcomeSpectatorFullScreen", f.SpectatorFullScreen);
    v("WelcomeWebPostingNow", f.WebPostingNow);
    v("WelcomeMissing", f.Missing);
    v("WelcomeStart", f.Start);
    v("WelcomeTryDemo", f.TryDemo);
    v("WelcomeLater", f.Later);
  }
};

// The welcome over a new folder: its choices start from the settings as read.
void OpenWelcome(Tavolux& app);
// Registers the welcome's buttons (WelcomeStart, WelcomeTryDemo, WelcomeLater,
// WelcomeBrowseDisplayFile) and, with a value, its choices (WelcomeSport=2,
// WelcomeDisplayFile=PATH, WelcomeSpectatorScreen=NAME,
// WelcomeSpectatorFullScreen=1, WelcomeWebPostingNow=1); each is refused
// while the welcome window is closed.
void RegisterWelcomeCommands(Tavolux& app);
// The settings "Start" applies, as NAME=VALUE assignments.
std::vector<std::string> WelcomeSettings(const TWelcomeForm& form);
