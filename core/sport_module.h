#pragma once
// A sport as the results poll and the operator window see it. Each sport
// folder has one; the composition root registers them.
#include <string>
#include <string_view>
#include <vector>

#include "core/live_values.h"
#include "core/sport_mode.h"

// How a sport's display files count as changed.
enum class ChangeRule {
  // One display file; any other modification time is a change (a file
  // restored from a backup is shown again).
  AnyDifference,
  // Up to three display files, each parsed as it is loaded; only a newer
  // time counts, so the most recently written file wins.
  NewerAcrossSlots,
};

// How "Post Final Results" sends a sport's final results to the site.
enum class FinalResultsPosting {
  // The live page marked final, under the file name of the chosen event.
  ResultsPage,
  // A PDF document the operator chooses, named by the chosen event.
  Document,
  // The meet manager's PDF of the chosen event, to its live folder.
  EventPdf,
};

// What the operator window offers while a sport is chosen.
struct SportLayout {
  // Milliseconds between the web timer's uploads of the live file.
  int webInterval = 5000;
  // The sport opens on the spectator tab.
  bool spectatorFirst = false;
  // "Use Flash Applet" can be ticked: the Flash site has this sport's live folders.
  bool flashSite = false;
  // The spectator window: the description right-aligned, round and difficulty shown.
  bool descriptionRight = false;
  bool roundAndDifficulty = true;
  // "Automatically switch between FIG Scb and Spectator".
  bool autoSwitch = false;
  // The scoreboard tab's caption.
  std::string scoreboardTab = "FINA Scoreboard";
  // The commentator, finals, number board and judges tabs.
  bool commentatorTabs = false;
  // The board pages after "Setup" and "&1 Order" ... "&4 Score".
  std::vector<std::string> morePages{"Unused", "Unused", "Unused"};
  bool nextPage = true;             // "&Next Page"
  bool scoreboardInterface = false; // "Use QVN PYO Scoreboard Interface"
  bool autoResults = false;         // the automatic results menu
  bool tvTemplate = true;           // "Build Excel Template (TV)"
  bool mastersPages = false;        // masters mode, without Flash
  // The spectator tab shows the sport's own window, not the screen window,
  // and whether it hides the video window.
  bool ownSpectatorWindow = false;
  bool spectatorHidesVideo = false;
  // The number board: its letter keys choose the page, the picture of its
  // pages on the setup tab, and its size as the setup's title gives it.
  bool boardLetterKeys = true;
  bool boardPicture = false;
  std::string boardSize;
  // "Import and Upload Start List": the event is chosen in the event dialog
  // or in the event grid; none: the sport uploads no start list.
  enum class StartList { None, EventDialog, EventGrid };
  StartList startList = StartList::None;
  // The timetable gives the event dialog its age groups; without Flash the
  // site's index page is built from it.
  bool timetableAgeGroups = false;
  bool timetableIndexPage = false;
  // A remote copy's "next page" turns the board page here too.
  bool remoteNextPage = false;
  // The operator window: the championship box, the team presentation
  // button and the sport's board page buttons.
  bool champBox = false;
  bool teamPresentation = false;
  bool boardPageButtons = false;
};

class SportModule {
 public:
  virtual ~SportModule() = default;

  virtual SportMode Mode() const = 0;
  virtual ChangeRule DisplayFileRule() const { return ChangeRule::AnyDifference; }
  // A slot's file was just loaded into the standings lines (NewerAcrossSlots).
  virtual void SlotLoaded(int slot) { (void)slot; }
  // The sport's part of a processing run: parse the standings lines, fill the
  // forms, send to the boards, write its files.
  virtual void Process() = 0;
  // Whether the poll copies the standings to the Output folder after Process.
  virtual bool PollWritesOutputCopies() const { return true; }
  // Puts the number board's page controls back to this sport's start.
  virtual void PanelReset() {}
  // Runs the pass again on the lines already loaded, after an option or the
  // board page changed.
  virtual void Rerun() {}
  // The operator chose another board page; redraw is false while nothing of
  // this sport is loaded.
  virtual void PageChanged(bool redraw) {
    if (redraw) Rerun();
  }
  // A letter key chose a board page (0: a key without a page). True when the
  // choice goes on to the remote display copies.
  virtual bool LetterKey(int page, bool redraw) {
    (void)page;
    if (redraw) Rerun();
    return false;
  }
  // "&Next Page".
  virtual void NextPage() {}
  // The spectator legends at each poll tick.
  virtual void Legends(int scrollCounter) { (void)scrollCounter; }
  // Every twelfth tick: the next page of each results grid, then the re-fit.
  virtual void PageGrids() {}
  // After a processing run every grid starts again at its first row.
  virtual void ResetPaging() {}

  virtual SportLayout Layout() const { return {}; }
  // Its name in messages ("diving").
  virtual std::string Name() const { return "this sport"; }
  // The code of an event's live folder, from the event as Resolution.ini
  // holds it ([Phase] Current: a name or a code).
  virtual std::string EventCode(const std::string& event) const { return event; }
  // Its folder on the results site.
  virtual std::string WebFolder() const { return "/" + Name() + "/Generic"; }
  // The last run as the live overlay and MQTT serve it.
  virtual LiveState Live() const { return {}; }
  // The last run as the live data files of the results site read it.
  virtual LiveValues Values() const { return {}; }
  virtual std::vector<PerformerScores> Scores() const { return {}; }

  // The page the upload channel sends as the live file, from the Flash
  // option and the "Output File" choice (1 Results.html, 2 Resultsb.html,
  // 3 Resultsc.html).
  virtual std::string LiveFileName(bool flash, int outputMode) const {
    if (flash) return "data.xml";
    return outputMode == 2 ? "Resultsb.html" : outputMode == 3 ? "Resultsc.html" : "Results.html";
  }
  // The sport's web build after a processing run; `slot` is the display file.
  virtual void BuildWeb(int slot) { (void)slot; }
  // The web results of one event again after its status changed (mode 1
  // running, 2 finished); `from` names the caller in the log. False when the
  // sport had nothing to build.
  virtual bool RebuildEventWeb(const std::string& code, int mode, const std::string& from) {
    (void)code, (void)mode, (void)from;
    return false;
  }
  // Web posting resumed after a pause: the live content is made again.
  virtual void PostingResumed() {}
  // A display file forced in by a double click: its live files at once.
  virtual void PublishSlot(int slot) { (void)slot; }
  virtual FinalResultsPosting FinalPosting() const { return FinalResultsPosting::ResultsPage; }
  // The operator posts the final results: the standings read as final.
  virtual void MarkFinal() {}

  // A Sports Timer press; true when the sport acted on it.
  virtual bool TimerPress(bool start, bool required) {
    (void)start, (void)required;
    return false;
  }
  // One of the sport's own buttons by name; false when it has none so named.
  virtual bool Command(std::string_view name) {
    (void)name;
    return false;
  }
  // Whether "Build Excel Template (TV)" draws the standings again.
  virtual bool RerunsOnTvOption() const { return false; }
  // Whether a frozen board still parses on every change.
  virtual bool ParsesWhileFrozen() const { return false; }
};
