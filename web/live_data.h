#pragma once
// The live data files of the results site in Flash mode: lastfour.xml (the
// last four performances and the next four), data.xml (the whole event) and
// admin.xml (the operator's message and the live event). Pure text builders:
// the inputs are Windows-1252, the outputs UTF-8 XML with CR LF line ends.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/country_table.h"
#include "core/live_values.h"
#include "web/event_file.h"

struct LiveDataInputs {
  int kind = 1;  // 0 start list, 1 live, 2 final results
  bool paused = false;
  std::string status = "w";
  int counter = 1;
  std::string timeOfDay;  // "yyyy-mm-dd-hh-nn-ss"
  LiveValues values;
  std::vector<PerformerScores> scores;
  // The competitor list row of a name, 0 when none.
  std::function<int(const std::string&)> identifier;
  // The spectator window's results grid (yet-to-dive marker and previous rank).
  const StringGrid* resultsGrid = nullptr;
  bool manualJudges = false;
  bool nationMode = true;
  // The nations on the operator window's Judges page; unless the judges are
  // entered by hand each box selects its item for the nation written.
  std::array<std::string, 11>* judgeBoxes = nullptr;
  // The boxes' items after "Judge n"; none given is a table without a file.
  const CountryTable* countries = nullptr;
};

// lastfour.xml; `summary` gets one line per entry for the current-athletes box.
std::string BuildLastFourXml(const EventFile& file, const LiveDataInputs& in, std::vector<std::string>& summary);
std::string BuildDataXml(const EventFile& file, const LiveDataInputs& in);

struct AdminEvent {
  int number = 0;    // the timetable row less one
  std::string type;  // lower case
};
// With `events` (trampoline) one tab-indented event element per live event;
// otherwise the message, the time and the live event number under the root.
std::string BuildAdminXml(const std::string& message, const std::string& timeOfDay, int liveEvent,
                          const std::vector<AdminEvent>* events);

// Escapes the XML specials and converts Windows-1252 to UTF-8.
std::string XmlText(const std::string& cp1252Text);
// "yyyy-mm-dd-hh-nn-ss" of the local time now.
std::string LiveTimeOfDay();
