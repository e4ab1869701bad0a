#pragma once
// The names of an event: the short code that names its live folder and event
// file, the display names the timetable shows, the web page and PDF names.
// Pure text functions; choices are the zero-based indexes of the event
// dialogs' lists. Texts are Windows-1252 bytes.
#include <string>
#include <string_view>
#include <vector>

#include "core/sport_mode.h"

// --- the lists the dialogs show, in index order ---
// Sex letters "F", "M", "X".
const std::vector<std::string>& EventSexLetters();
// "1 M" ... "10 M Synchro".
const std::vector<std::string>& EventBoardTexts();
// "Prelims", "Semi-A", "Semi-B", "Semis", "Finals".
const std::vector<std::string>& EventTypeTexts();
// The 24 age groups: "D - Group" ... "F - Group Tier II".
const std::vector<std::string>& EventGroupTexts();
// The 24 masters categories: "Modified FINA 25-29" ... "Modified A 80+".
const std::vector<std::string>& MastersCategories();
// "Figures" ... "Mixed Duet".
const std::vector<std::string>& SynchroEventTexts();
// "Prelims" ... "Free Final B"; index 6 is "Figures".
const std::vector<std::string>& SynchroPhaseTexts();
// "Start Order", "Routine Results", "Combined Results".
const std::vector<std::string>& SynchroFileTypeTexts();
// The diving competitions of the web page names: "Prelims", "Semi", ... "Group F".
const std::vector<std::string>& DivingCompetitionTexts();

// Sex letter + board + group + phase codes, e.g. "F3af". An index outside its
// table adds nothing.
std::string BuildEventCode(int sex, int board, int phase, int group);

// The code of an event given by its name ("Womens 3M Group A Finals") or by
// its code ("F3af", "f10dp"); empty for a blank name.
std::string EventCodeFromName(std::string_view name);

// Display names ending in one blank, for an index given as decimal text;
// "Not Found" for a sport without the table or an index outside it.
std::string GroupName(std::string_view index, SportMode mode);
std::string BoardName(std::string_view index, SportMode mode);
std::string PhaseName(std::string_view index, SportMode mode);

// The choices of the "FileName" page of the event title dialog.
struct DivingPageChoice {
  int sex = 0;          // 0 women, 1 men, 2 mixed
  int board = 0;        // 0-5
  int competition = 0;  // index into DivingCompetitionTexts
  int event = 0;        // 0 prelims, 1 finals; for the group competitions
  int category = 0;     // masters category
};
// The diving web page name, e.g. "w1mprelims.html"; in masters mode from
// the category ("w3m5f.html").
std::string DivingPageFileName(const DivingPageChoice& choice, bool masters);

// The choices of the event editor dialog.
struct EventChoice {
  int sex = 0;
  int board = 0;
  int type = 4;
  int group = 4;
};
std::string BuildEventCode(const EventChoice& choice);
// Language 1 English, 2 French, 3 both, e.g. "Womens A - Group 3 M Finals".
std::string EventTitle(int language, const EventChoice& choice);

// A synchro document name, e.g. "12_&_under_duet_free_final_routine_results.pdf".
// File type 0 start order, 1 routine results, 2 combined results. The name
// stays inside its folder whatever the prefix holds.
std::string SynchroPdfFileName(std::string_view prefix, int event, int fileType, int phase);
// A name made from event texts as a file name: blanks and the characters a
// path or Windows would take as more than a name become "_", and so do
// leading dots.
std::string SafeFileName(std::string text);
