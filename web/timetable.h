#pragma once
// The meet's timetable: the event grids it fills, the saved event statuses,
// and the schedule files built from it (config.xml for the Flash site,
// timetable.html and the synchro navigation page otherwise).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"
#include "core/sport_mode.h"
#include "data/event_select.h"
#include "data/hxg_file.h"

class IniFile;

// The status saved for an event code in [Phase]; "u" when there is none.
std::string EventPhaseStatus(const IniFile& resolution, std::string_view code);

// Columns of the hidden timetable grid: timetable columns 1-7, then the event file.
constexpr int TimeTableColumns = 8;

struct TimetableGrids {
  StringGrid& TimeTableGrid;
  TEventSelect& Select;
  TEventSelectTramp& SelectTramp;
};

// Fills the grids from a valid timetable (`IsTimetable`); false and the
// grids untouched otherwise.
bool FillEventGrids(const HxgFile& timetable, SportMode mode, TimetableGrids grids);
// Columns 5 and 6 of every event from [Phase], and the current event's row
// selected (none when it is not in the grid).
void ShowSavedStatuses(TEventSelect& select, const IniFile& resolution, std::string_view current);
// Forgets every saved status: [Phase] erased, every event shown as "u".
bool SetAllEventsNotStarted(IniFile& resolution, TEventSelect& select, std::string* error);

// The "Assign a Timetable" menu caption for a path and its validity.
std::string AssignTimetableCaption(const std::string& path, bool valid);

// The synchro age groups: all, and those with events, in display order.
struct SynchroGroupLists {
  std::vector<std::string> groups, inUse;
};
SynchroGroupLists ReadSynchroGroups(const HxgFile& timetable);

struct SiteSponsor {
  std::string image, x, y;
};
// [Sponsors] of Resolution.ini, the pictures by file name only.
std::vector<SiteSponsor> ReadSiteSponsors(const IniFile& resolution);

struct ConfigXmlInputs {
  const HxgFile& timetable;
  SportMode mode = SportMode::Diving;
  std::string webHost;
  bool nationMode = true;  // "Show Nation not Club"
  std::string timeZone = "-4";
  bool showLiveAB = false;
  std::vector<SiteSponsor> sponsors;
  std::function<std::string(const std::string& code)> status;
};
// The Flash site's configuration; `liveEvent` becomes the number of the
// diving event in progress (0 when none).
std::string BuildConfigXml(const ConfigXmlInputs& in, int& liveEvent);

struct TimetableHtmlInputs {
  const HxgFile& timetable;
  SportMode mode = SportMode::Diving;
  std::string title;  // the headings page's first line
  std::string styleHost, fontHost;
  std::filesystem::path resultsFolder;  // the synchro documents already posted
  std::string created;                  // the page's time stamp
};
std::string BuildTimetableHtml(const TimetableHtmlInputs& in);
// The synchro site's frame page with its tree of result documents; the
// tree's header links to `homePage` when there is one.
std::string BuildSynchroIndexHtml(const HxgFile& timetable, const std::string& homePage);
