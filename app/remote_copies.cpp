/*
 * Drives other copies of the program by handing page commands to SendRemoteCommand for the
 * Resolution.ini files in RemoteLocations, and carries out the commands they leave in this copy's
 * own settings file. The sponsors timer takes a waiting command, maps its number to a page and
 * passes it to the hooks, which change the operator window. The carrying-out flag keeps a page
 * shown that way from being sent straight back out. Commands for each page, the two locations and
 * the time sync are registered under fixed names and keys. The countdown target starts at the
 * current time and travels only with the countdown command.
 */
#include "app/remote_copies.h"

#include <QProcess>
#include <QTime>

#include <optional>

#include "core/text_ops.h"
#include "data/remote_control.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "platform/ini_file.h"

namespace fs = std::filesystem;

// Examples: -3 becomes Spectator, 12 the synchro page 12, while 5, 7, 8, 9 and anything above 14
// become CommentatorFinals; 0 to 4 and 6 pass through unchanged.
RemotePage RemotePageFromNumber(int number) {
  if (number < 0) return RemotePage::Spectator;
  if (number >= 10 && number <= 14) return static_cast<RemotePage>(number);
  if (number > 4 && number != 6) return RemotePage::CommentatorFinals;
  return static_cast<RemotePage>(number);
}

RemoteCopies::RemoteCopies(OperatorUi& ui, TSpyForm& spy, TSponsorForm& sponsorForm, RemoteCopiesHooks hooks)
    : Sponsors(ui, hooks.message, hooks.upload), ui_(ui), spy_(spy), sponsorForm_(sponsorForm), hooks_(std::move(hooks)) {
  // A new run proposes the current time as the countdown target.
  const QTime now = QTime::currentTime();
  CountHour = now.hour();
  CountMinute = now.minute();
}

void RemoteCopies::RegisterCommands(CommandRegistry& commands) {
  const struct {
    const char* name;
    const char* caption;
    const char* key;
    RemotePage page;
  } pages[] = {{"Countdown1", "Countdown", "F3", RemotePage::Countdown},
               {"NumberBoard1", "Number Board", "F4", RemotePage::NumberBoard},
               {"Spectator1", "Spectator", "F5", RemotePage::Spectator},
               {"Commentator1", "Commentator", "F6", RemotePage::Commentator},
               {"Sponsors1", "Sponsors", "F7", RemotePage::Sponsors},
               {"CommentatorFinals1", "Commentator-Finals", "F8", RemotePage::CommentatorFinals}};
  // Each page gets a named command with its caption and function key; pressing it sends that page
  // to the remote copies.
  for (const auto& p : pages)
    commands.Add(PressCommand(p.name, p.caption, [this, page = p.page] { RemoteControlClick(page); }, p.key));
  // Kept out of sight: the sponsor pictures of the site are set up once, before the event.
  Command sponsors = PressCommand("SetSponsors1", "Set Sponsors", [this] { SetSponsorsClick(); });
  sponsors.isVisible = [] { return false; };
  commands.Add(std::move(sponsors));
  for (int n = 1; n <= 2; ++n) {
    const std::string suffix = n == 1 ? "" : " 2";
    commands.Add(PressCommand("SetLocation" + std::to_string(n), "Set Location" + suffix,
                              [this, n] { SetLocationClick(n); }));
    // Clearing empties slot n-1 directly, with no dialog and no Changed call.
    commands.Add(PressCommand("ClearLocation" + std::to_string(n), "Clear Location" + suffix,
                              [this, n] { RemoteLocations[static_cast<std::size_t>(n - 1)].clear(); }));
  }
  commands.Add(PressCommand("SynchronizeTime1", "Synchronize Time With Another Computer",
                            [this] { SynchronizeTimeClick(); }));
}

void RemoteCopies::Changed() {
  if (hooks_.changed) hooks_.changed();
}

void RemoteCopies::RemoteControlClick(RemotePage page) {
  // The page commands go to the first copy; the board and the countdown to both.
  const bool both = page == RemotePage::NumberBoard || page == RemotePage::Countdown;
  // Only the countdown carries the target time; every other page is sent without hour and minute.
  std::optional<std::pair<int, int>> countdown;
  if (page == RemotePage::Countdown) countdown = std::pair{CountHour, CountMinute};
  SendRemoteCommand(RemoteLocations, both, static_cast<int>(page), countdown);
}

void RemoteCopies::SetLocationClick(int n) {
  // Any n other than 2 sets the first location.
  std::string& location = RemoteLocations[static_cast<std::size_t>(n == 2 ? 1 : 0)];
  // The dialog opens beside the copy driven now; the program is chosen, its settings file sits next to it.
  std::string path = !location.empty() && fileExists(location) ? (fs::path(location).parent_path() / "tavolux").string()
                                                                : std::string();
  if (!ui_.ChooseFile("Select Tavolux File", "Tavolux File (tavolux* Tavolux.exe)|tavolux*;Tavolux.exe", path) ||
      path.empty())
    return;
  // The stored location is the settings file beside the chosen program, not the program: choosing
  // /x/tavolux stores /x/Resolution.ini.
  location = (fs::absolute(path).parent_path() / "Resolution.ini").string();
  Changed();
}

void RemoteCopies::PageChosenHere(RemotePage page) {
  if (!carryingOut_) SendRemoteCommand(RemoteLocations, true, static_cast<int>(page));
}

void RemoteCopies::SponsorsTimerTimer() {
  QTime now = QTime::currentTime();
  // The received hour and minute matter only to a countdown command; every other page ignores
  // them.
  auto received = TakeRemoteCommand(hooks_.settingsFile, now.hour(), now.minute());
  if (received) CarryOutRemoteCommand(RemotePageFromNumber(received->command), received->hour, received->minute);
}

void RemoteCopies::CarryOutRemoteCommand(RemotePage page, int hour, int minute) {
  carryingOut_ = true;
  // The guard clears the flag on every return below, including the early ones for the next page
  // and the synchro tabs.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{carryingOut_};
  // A sponsors command reloads the picture and then still shows its page like any other.
  if (page == RemotePage::Sponsors) LoadSponsorPicture();
  if (page == RemotePage::NextPage) return hooks_.nextPage();
  const int number = static_cast<int>(page);
  // Numbers from 10 up become synchro tabs counted from 0, so 12 shows tab 2; these and the next
  // page skip the countdown target and pageShown.
  if (number >= static_cast<int>(RemotePage::SynchroPage)) return hooks_.showSynchroPage(number - 10);
  hooks_.showPage(number);
  if (page == RemotePage::Countdown) {
    CountHour = hour;
    CountMinute = minute;
  }
  hooks_.pageShown();
}

void RemoteCopies::LoadSponsorPicture() {
  TSponsorForm& f = sponsorForm_;
  // A picture that cannot be read leaves the window as it was.
  if (!SponsorFile.empty() && fileExists(SponsorFile)) {
    // A picture the interface cannot show returns before Changed, leaving the earlier image and
    // caption in place.
    if (!ui_.CanShowPicture(SponsorFile)) return;
    f.SponsorImage.file = SponsorFile;
    f.SponsorImage.visible = true;
    f.SponsorPanel.caption.clear();
  } else {
    f.SponsorImage.visible = false;
    f.SponsorPanel.caption = "file not found";
  }
  Changed();
}

void RemoteCopies::SetSponsorsClick() {
  IniFile ini(hooks_.settingsFile);
  Sponsors.Load(ini);
  Sponsors.Close(ini);
}

void RemoteCopies::SynchronizeTimeClick() {
  std::string source = TimeSource;
  // A cancelled dialog leaves TimeSource as it was; an accepted one is stored even when blank, and
  // only then checked.
  if (!ui_.AskText("Synchronize Time", "Location of Computer with the correct time", source, "Set Time")) return;
  TimeSource = source;
  if (Trim(TimeSource).empty()) {
    hooks_.message("No computer with the correct time is set. Type its name or address under \"Location of Computer "
                   "with the correct time\", or put it in Resolution.ini, [Settings] Sync, for example\r"
                   "Sync=timeserver.local");
    return;
  }
  // TimeCommand is converted from cp1252 and split with quoting rules into the program and its
  // arguments.
  QStringList args = QProcess::splitCommand(QString::fromStdString(cp1252::toUtf8(TimeCommand)));
  if (args.isEmpty()) {
    hooks_.message("No time source command is set up. Put one in Resolution.ini, [Settings] TimeCommand, for example\r"
                   "TimeCommand=sntp -S %1   or   TimeCommand=chronyc makestep\r(%1 stands for the computer with the "
                   "correct time).");
    return;
  }
  // An argument list, never a shell line: the time source is one argument.
  for (QString& arg : args) arg.replace(QStringLiteral("%1"), QString::fromStdString(cp1252::toUtf8(TimeSource)));
  QString program = args.takeFirst();
  // Not waited for: the clock is set in the background or stays as it is.
  if (!QProcess::startDetached(program, args))
    spy_.AddExtended(TimeStamp() + " could not start the time command " + program.toStdString());
}
