/*
 * Decides the working folder of a start from the menu, notes it for the next start, and drives the
 * welcome form. OpenWelcome fills the form from the current settings. The registered commands
 * route each button or value through WelcomeClick, which edits the form, applies its choices as
 * NAME=VALUE settings through SetByName, or copies the demo and starts its feed process. Start,
 * Try the demo and Later hide the form through Done when they succeed; a failure leaves the form
 * open with the reason in Missing.
 */
#include "app/welcome.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <QCoreApplication>
#include <QProcess>

#include "app/site_files.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "core/activity_log.h"
#include "core/sport_mode.h"
#include "core/text_ops.h"
#include "platform/file_age.h"
#include "platform/text_file.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLastFolderFile = "last-folder";
const char* const kSportNames[] = {"diving", "synchro", "trampoline"};

// With an error code, equivalent reports a missing path as an error instead of throwing; that case
// returns false and counts as different folders.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Hides the welcome, clears any earlier complaint and tells the windows to redraw.
void Done(Tavolux& app, TWelcomeForm& form) {
  form.visible = false;
  form.Missing.text.clear();
  emit app.changed();
}

// Applies the assignments in order and stops at the first refusal, returning it prefixed with the
// assignment that failed; the assignments before it stay applied.
std::string ApplyAll(Tavolux& app, const std::vector<std::string>& sets) {
  for (const std::string& s : sets) {
    std::string error = SetByName(app, s);
    if (!error.empty()) return s + ": " + error;
  }
  // The new display file is read at the next tick, on the new layout.
  app.Poll.LastFileAge = 0;
  app.LayoutRefresh();
  return {};
}

std::string StartDemo(Tavolux& app, TWelcomeForm& form) {
  const fs::path folder = app.WorkingFolder();
  const fs::path programs = QCoreApplication::applicationDirPath().toStdString();
  std::string error;
  if (!CopyDemo(DemoSource(programs), folder, &error)) return "The demo could not be copied: " + error;
  // The same index picks the feed's argument from kSportNames, so the clamp keeps it inside that
  // three-entry array.
  const int sport = std::clamp(form.Sport.index, 0, 2);
  error = ApplyAll(app, {"ResMode=" + std::to_string(sport), "DisplayFile=" + (folder / "Standing.txt").string(),
                         "Output=True"});
  if (!error.empty()) return error;
  // The feed stops with the program: it is our child, and it follows its parent.
  QString feed = QString::fromStdString((programs / "tavolux-demo-feed").string());
  // When the program folder holds no feed, the bare name is left to QProcess, which searches PATH.
  if (!fileExists(feed.toStdString())) feed = QStringLiteral("tavolux-demo-feed");
  // Parented to the app so Qt deletes it with the app; a failed start deletes it at once instead.
  auto* process = new QProcess(&app);
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->start(feed, {QString::fromLatin1(kSportNames[sport]), QString::fromStdString(folder.string())});
  // Waits up to 10 s for the start; the error text is taken before the process object is deleted.
  if (!process->waitForStarted(10000)) {
    std::string why = process->errorString().toStdString();
    delete process;
    return "The demo feed (tavolux-demo-feed) did not start: " + why;
  }
  // A feed that stops with the program says nothing; one killed with it would.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
    // terminate asks the feed to stop, and quitting then waits up to 3 s for it to exit.
    process->terminate();
    process->waitForFinished(3000);
  });
  app.SpyForm.AddExtended(TimeStamp() + " Demo: tavolux-demo-feed " + kSportNames[sport] + " rewrites " +
                          (folder / "Standing.txt").string());
  Done(app, form);
  return {};
}

}  // namespace

// An empty variable counts as unset. With neither variable, the empty path makes
// RememberWorkingFolder do nothing and MenuWorkingFolder skip the note.
fs::path ConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "tavolux";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "tavolux";
  return {};
}

fs::path MenuWorkingFolder(const fs::path& home, const fs::path& configDir, std::string* error) {
  if (!configDir.empty()) {
    // Only the note's first line is read. A relative path, a folder that is gone, or the home
    // folder itself all fall through to HOME/Tavolux.
    if (auto note = textfile::readLines(configDir / kLastFolderFile); note && !note->empty()) {
      const fs::path last = (*note)[0];
      std::error_code ec;
      if (last.is_absolute() && fs::is_directory(last, ec) && !SameFolder(last, home)) return last;
    }
  }
  if (home.empty()) {
    *error = "HOME is not set";
    return {};
  }
  const fs::path own = home / "Tavolux";
  std::error_code ec;
  // Creation errors are ignored here; the is_directory check that follows decides, so an existing
  // folder passes too.
  fs::create_directories(own, ec);
  if (!fs::is_directory(own, ec)) {
    *error = "cannot create " + own.string();
    return {};
  }
  return own;
}

void RememberWorkingFolder(const fs::path& configDir, const fs::path& folder) {
  if (configDir.empty()) return;
  std::error_code ec;
  fs::create_directories(configDir, ec);
  // Stored as an absolute path, so the note still points to the same folder from any later current
  // directory.
  textfile::writeLines(configDir / kLastFolderFile, {fs::absolute(folder, ec).string()});
}

bool IsFirstStart(const fs::path& folder) {
  std::error_code ec;
  // An error while checking also reads as a first start, since exists then returns false.
  return !fs::exists(folder / "Resolution.ini", ec);
}

std::string FirstStartAdvice(const fs::path& folder, bool sportGiven, bool displayFileGiven) {
  // Both given means no advice; the empty string tells the caller there is nothing to print.
  if (sportGiven && displayFileGiven) return {};
  std::string text = "First start in " + folder.string() + ": there is no Resolution.ini yet.\n";
  if (!sportGiven) text += "  Sport:        diving; --set ResMode=1 for synchro, 2 for trampoline\n";
  if (!displayFileGiven)
    text += "  Display file: " + (folder / "Standing.txt").string() +
            "; --set DisplayFile=PATH for the standings file the meet manager rewrites\n";
  text +=
      "  Web posting:  Upload.ini in the working folder (Upload > Upload Settings with windows)\n"
      "  A demo:       tavolux-demo-feed diving|synchro|trampoline FOLDER beside tavolux --working-dir FOLDER\n"
      "The settings are kept in Resolution.ini when the program stops; with windows the welcome window asks.\n";
  return text;
}

fs::path DemoSource(const fs::path& programFolder) {
  std::error_code ec;
  // lexically_normal folds the "..", so a program folder of /usr/bin gives /usr/share/tavolux/demo
  // without touching the disk.
  const fs::path installed = (programFolder / ".." / "share" / "tavolux" / "demo").lexically_normal();
  if (fs::is_directory(installed, ec)) return installed;
#ifdef TAVOLUX_SOURCE_DEMO
  return TAVOLUX_SOURCE_DEMO;
#else
  return installed;
#endif
}

bool CopyDemo(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    *error = "no demo folder at " + from.string();
    return false;
  }
  // Iteration errors land in ec; an error ends the loop and is reported after it.
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(from);
    // Lumaro's demo is a folder of its own; the settings file is the program's.
    if (*rel.begin() == "lumaro") {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Only the top-level Resolution.ini is skipped; one deeper down has a longer relative path and
    // is copied.
    if (rel == "Resolution.ini") continue;
    const fs::path target = to / rel;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (!fs::exists(target, ec) && !textfile::copyFile(it->path(), target, error)) {
      return false;
    }
    // A folder that could not be created, or a failed check, ends the copy with its message.
    if (ec) break;
  }
  if (ec) {
    *error = ec.message();
    return false;
  }
  return true;
}

std::vector<std::string> WelcomeSettings(const TWelcomeForm& form) {
  // ResMode comes first and is always sent. DisplayFile is sent only when filled in, while both
  // spectator settings always are; for example, sport 1 with no file gives three assignments.
  std::vector<std::string> sets = {"ResMode=" + std::to_string(std::clamp(form.Sport.index, 0, 2))};
  if (!form.DisplayFile.text.empty()) sets.push_back("DisplayFile=" + form.DisplayFile.text);
  sets.push_back("SpectatorScreen=" + form.SpectatorScreen.text);
  sets.push_back(std::string("SpectatorFullScreen=") + (form.SpectatorFullScreen.checked ? "1" : "0"));
  return sets;
}

void OpenWelcome(Tavolux& app) {
  if (!app.Welcome) app.Welcome = std::make_unique<TWelcomeForm>();
  TWelcomeForm& form = *app.Welcome;
  form.visible = true;
  form.Folder.text = "Working folder: " + app.WorkingFolder().string();
  // The tab index is derived from the current sport.
  form.Sport.index = SportNumber(app.State.ResMode);
  // The default display file is offered only when the meet manager already writes it.
  form.DisplayFile.text = fileExists(app.Form.DisplayFile.text) ? app.Form.DisplayFile.text : std::string();
  const ScreenChoice& spectator = app.Displays.Screens.Choice(ScreenSlot::Spectator);
  form.SpectatorScreen.text = spectator.screen;
  form.SpectatorFullScreen.checked = spectator.fullScreen;
  emit app.changed();
}

namespace {

std::optional<std::string> WelcomeClick(Tavolux& app, std::string_view name, const std::string* value) {
  static const std::string_view kButtons[] = {"WelcomeStart", "WelcomeTryDemo", "WelcomeLater", "WelcomeBrowseDisplayFile"};
  static const std::string_view kChoices[] = {"WelcomeSport", "WelcomeDisplayFile", "WelcomeSpectatorScreen",
                                              "WelcomeSpectatorFullScreen", "WelcomeWebPostingNow"};
  const auto listed = [name](const auto& names) { return std::find(std::begin(names), std::end(names), name) != std::end(names); };
  // A name with a value must be one of the choices, and a name without one must be a button;
  // anything else gives nullopt rather than an error text.
  if (value ? !listed(kChoices) : !listed(kButtons)) return std::nullopt;
  if (!app.Welcome || !app.Welcome->visible) return "the welcome window is not open";
  TWelcomeForm& form = *app.Welcome;
  std::string error;
  if (value) {
    // A choice made as the window's controls make it: a sport tab, a path, a tick.
    if (name == "WelcomeSport") {
      // A non-number becomes -1 through the default and is refused along with the allowed values.
      const int sport = StrToIntDef(*value, -1);
      if (sport < 0 || sport > 2) return "WelcomeSport: 0 diving, 1 synchro or 2 trampoline";
      form.Sport.index = sport;
    } else if (name == "WelcomeDisplayFile") {
      form.DisplayFile.text = *value;
    } else if (name == "WelcomeSpectatorScreen") {
      form.SpectatorScreen.text = *value;
    } else {
      // Only "0" or "1" is taken; both check boxes share this branch, and the name picks which one
      // is set.
      if (*value != "0" && *value != "1") return std::string(name) + ": 0 or 1";
      (name == "WelcomeWebPostingNow" ? form.WebPostingNow : form.SpectatorFullScreen).checked = *value == "1";
    }
    emit app.changed();
    return std::string();
  }
  if (name == "WelcomeBrowseDisplayFile") {
    // The chooser starts from the current choice, or else from the working folder; a cancelled
    // choice leaves the field as it was.
    std::string path = form.DisplayFile.text.empty() ? app.WorkingFolder().string() + "/" : form.DisplayFile.text;
    if (app.Ui().ChooseFile("The meet manager's display file", "Standings (*.txt)|*.txt|All files (*)|*", path))
      form.DisplayFile.text = path;
    emit app.changed();
  } else if (name == "WelcomeLater") {
    Done(app, form);
  } else if (name == "WelcomeTryDemo") {
    error = StartDemo(app, form);
  } else if (form.DisplayFile.text.empty()) {
    form.Missing.text = "Choose the meet manager's display file first (Browse...), or try the demo.";
    emit app.changed();
    return std::string();
  } else {
    error = ApplyAll(app, WelcomeSettings(form));
    // The files the live pages link to, so web posting finds its keep-alive file.
    std::string noSite;
    // Site files that could not be copied are only logged; Start still succeeds.
    if (error.empty() &&
        !CopyMissingSiteFiles(DemoSource(QCoreApplication::applicationDirPath().toStdString()), app.WorkingFolder(), &noSite))
      app.SpyForm.AddExtended(TimeStamp() + " The site's files were not copied: " + noSite);
    if (error.empty()) {
      // Upload settings open only after a successful Start, once the welcome is hidden.
      const bool web = form.WebPostingNow.checked;
      Done(app, form);
      if (web) app.Guarded("UploadSettings1", [&app] { app.Upload->EditSettings(); });
    }
  }
  // An error from the demo or from applying the settings stays on the open form.
  if (!error.empty()) {
    form.Missing.text = error;
    emit app.changed();
  }
  return error;
}

}  // namespace

void RegisterWelcomeCommands(Tavolux& app) {
  const auto open = [&app] {
    // Empty while the welcome is visible; otherwise, the reason the command is refused.
    return app.Welcome && app.Welcome->visible ? std::string() : std::string("the welcome window is not open");
  };
  for (const char* name : {"WelcomeStart", "WelcomeTryDemo", "WelcomeLater", "WelcomeBrowseDisplayFile"}) {
    Command c;
    c.name = name;
    c.caption = name;
    c.refusal = open;
    // Each name here is in WelcomeClick's button list, so the optional it returns always holds a
    // value.
    c.tryRun = [&app, name] { return *WelcomeClick(app, name, nullptr); };
    app.Commands.Add(std::move(c));
  }
  for (const char* name : {"WelcomeSport", "WelcomeDisplayFile", "WelcomeSpectatorScreen", "WelcomeSpectatorFullScreen",
                           "WelcomeWebPostingNow"}) {
    Command c;
    c.name = name;
    c.caption = name;
    c.kind = CommandKind::Value;
    c.refusal = open;
    // Each name here is in WelcomeClick's choice list, so with a value the optional always holds a
    // result.
    c.runValue = [&app, name](const std::string& value) { return *WelcomeClick(app, name, &value); };
    app.Commands.Add(std::move(c));
  }
}
