#pragma once
// The remote display copies: other copies of the program whose display pages
// this one chooses through their Resolution.ini, and the commands they leave
// in ours. With them the countdown target, the sponsor pictures and the time
// sync, which a display copy's operator sets up from the same menus.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "core/activity_log.h"
#include "core/operator_ui.h"
#include "data/sponsor_list.h"
#include "displays/sponsor_form.h"

// A command between copies, as [Sponsor] Update carries it.
enum class RemotePage : int {
  Spectator = 0,
  Commentator = 1,
  Sponsors = 2,
  CommentatorFinals = 3,
  NumberBoard = 4,
  Countdown = 6,
  SynchroPage = 10,  // 10 to 13: the synchro tabs
  NextPage = 14,
};
// A number another copy wrote: what was never a page shows the finals page,
// below zero the spectator page.
RemotePage RemotePageFromNumber(int number);

struct RemoteCopiesHooks {
  // This copy's own Resolution.ini, where the other copies write.
  std::filesystem::path settingsFile;
  std::function<void(const std::string&)> message;
  std::function<void()> changed;
  // Sends a file to the results site (the sponsor pictures).
  TSponsorList::UploadFn upload;
  // Carrying out a received command: an output page of the operator window,
  // a synchro tab, the next page, and the window sent behind the displays.
  std::function<void(int tab)> showPage;
  std::function<void(int page)> showSynchroPage;
  std::function<void()> nextPage;
  std::function<void()> pageShown;
};

class RemoteCopies {
 public:
  RemoteCopies(OperatorUi& ui, TSpyForm& spy, TSponsorForm& sponsorForm, RemoteCopiesHooks hooks);

  // The Remote Control menu's commands and "Synchronize Time".
  void RegisterCommands(CommandRegistry& commands);

  // The Resolution.ini files of the remote display copies.
  std::array<std::string, 2> RemoteLocations;
  // The countdown target (the Countdown tab's hour and minute).
  int CountHour = 0, CountMinute = 0;
  int SponsorMode = 1;
  // The promo picture of the sponsor window.
  std::string SponsorFile;
  // The sponsor pictures of the results site.
  TSponsorList Sponsors;
  // The computer with the correct time, and the command that sets this
  // computer's clock from it.
  std::string TimeSource, TimeCommand;

  // The "Remote Control" menu: a page for the other copies.
  void RemoteControlClick(RemotePage page);
  // "Set Location" (1) and "Set Location 2": the other copy's program, chosen
  // in a file dialog that opens in the folder of the location set now.
  void SetLocationClick(int n);
  // A page chosen on this copy: both other copies follow, unless this copy is
  // carrying out a page it was sent.
  void PageChosenHere(RemotePage page);
  // A command another copy left in this copy's Resolution.ini.
  void SponsorsTimerTimer();
  void CarryOutRemoteCommand(RemotePage page, int hour, int minute);
  void LoadSponsorPicture();
  // "Set Sponsors": without windows the list is saved and sent as it stands.
  void SetSponsorsClick();
  // "Synchronize Time With Another Computer".
  void SynchronizeTimeClick();

 private:
  void Changed();

  OperatorUi& ui_;
  TSpyForm& spy_;
  TSponsorForm& sponsorForm_;
  RemoteCopiesHooks hooks_;
  // While a received command is carried out nothing is sent on, so two
  // copies that point at each other cannot page each other for ever.
  bool carryingOut_ = false;
};
